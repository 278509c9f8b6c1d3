// Printing: the Print command lays the main view's article out afresh on the printer and prints
// it page by page with a header mark, a footer and page numbers.
//
// Owns for one command a print view (a TextView on the printer surface) that borrows the main
// view's text and copies its FontSpec; the main view itself is never touched. What outlives a
// print: the last set-up block the dialog gave back (for the rest of the run) and the registry
// values DevMode and PrintTop / PrintBottom / PrintLeft / PrintRight. Flow: page-setup dialog
// (margins and set-up block from the registry), printer surface, document, then RenderView fills
// one page after the other from startLine / nextLine until a render places no row.
#pragma once

#include <cstdint>

#include "dialogs/links.h"
#include "platform/handles.h"
#include "platform/printing.h"

namespace tavrel {

struct TextView;

inline constexpr const char16_t* kPrintDocumentName = u"Tavrel - 33 (Hebrew)";
// The footer's left text: the maker's host name, then the program.
inline constexpr auto kPrintFooterChars = JoinLiterals(kMakerHost, u" -- Tavrel - 33 (Hebrew)");
inline constexpr const char16_t* kPrintFooterText = kPrintFooterChars.data();
// Three letters in the 224 letter base with a quotation mark after the first, then a 0 unit.
inline constexpr char16_t kHeaderMark[5] = {0x00E3, 0x0022, 0x00F1, 0x00E1, 0};
// Shown (caption "Error Printing") when a job that had started could not be completed.
inline constexpr const char* kPrintFailedText = "The article could not be printed to the end.";
inline constexpr std::int32_t kDefaultPrintMargin = 1000;  // thousandths of an inch

// The Print command on the main view: page setup, then every page of the article. Returns 0
// (nothing else is reported; failures show their own message boxes). Without a view nothing
// happens.
int PrintArticle(TextView* view);

// Runs the modal page-setup dialog (platform/printing.h) from `setup`'s margins and set-up block.
// True when it ended with OK, with the margins chosen and a fresh set-up block in `setup`; false
// when it was cancelled or failed, with the reason in PageSetupError and nothing given back. OK
// does not end the dialog while its choices cannot print: the dialog says why and keeps every
// choice as the user left it.
bool PageSetupDialog(PageSetup* setup);
// The reason the last PageSetupDialog returned false: 0 when the user cancelled, else a
// common-dialog code (platform/printing.h).
std::uint32_t PageSetupError();

// The message for a page-setup error code (platform/printing.h), or null for 0 and unknown codes.
const char* PageSetupErrorText(std::uint32_t code);

// Forgets the set-up block kept from the last print of this run (tests call it between cases).
void ForgetLastSetupBlock();

}  // namespace tavrel
