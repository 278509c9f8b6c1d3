// Interface texts on Qt: the reader's own texts stay English in its tables and calls (the menu,
// the toolbar, the dialog layouts, the message boxes); they are translated here, at the point of
// display, through Qt's translators, chosen by the locale. Each text is looked up whole in a
// context that says where it is shown; a text without a translation is shown as it stands.
//
// The translations are translations/tavrel-33_<language>.ts, compiled by lrelease into the
// program. Under a right-to-left language the application's layout direction is right to left,
// so the menus and the dialogs read from the right; the text view and the toolbar keep their
// own left-to-right layout (platform/qt/window.cpp).
#pragma once

#include <QString>

#include <string_view>

namespace tavrel::qt {

// The contexts of the translation file.
inline constexpr char kMenuContext[] = "Menu";          // menu bar labels and items
inline constexpr char kToolbarContext[] = "Toolbar";    // button names and tooltips
inline constexpr char kDialogContext[] = "Dialog";      // dialog captions and control texts
inline constexpr char kMessageContext[] = "Message";    // message box texts and captions
inline constexpr char kPrintingContext[] = "Printing";  // the page-setup dialog's own texts

// `text` (UTF-8, or UTF-16 from a dialog layout) in the interface's language.
QString Translate(const char* context, std::string_view text);
QString Translate(const char* context, std::u16string_view text);

// Installs the reader's translation for the locale's languages and Qt's own (the standard
// buttons), and a right-to-left layout when the language is written so. Call once, after the
// application object is made. True when a translation of the reader was installed.
bool LoadTranslations();
// As LoadTranslations, for a given locale name ("he_IL"); for tests.
bool LoadTranslationsFor(const QString& localeName);
// Removes what LoadTranslations installed: the English texts and a left-to-right layout again.
void UnloadTranslations();

// Whether the installed translation of the reader has `text` in `context`. The English texts
// (nothing installed) have none.
bool HasTranslation(const char* context, std::string_view text);

}  // namespace tavrel::qt
