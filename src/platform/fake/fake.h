// Everything a unit test can steer in the fake platform, one section per family, and Reset, which
// puts all of it back to its defaults at once (a test fixture calls it in SetUp and TearDown).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "platform/dialog.h"
#include "platform/dialog_units.h"
#include "platform/fake/fake_accessibility.h"
#include "platform/file_dialog.h"
#include "platform/fonts.h"
#include "platform/handles.h"
#include "platform/printing.h"
#include "platform/records.h"
#include "platform/registry.h"
#include "platform/result_list_controls.h"
#include "platform/search_dialog_controls.h"
#include "platform/single_instance.h"
#include "platform/surface.h"
#include "platform/window.h"
#include "platform/window_placement.h"
#include "resources/dialog_layout.h"

namespace tavrel::fake {

// Every family of the fake back to its defaults: no windows, dialogs, registry values, clipboard
// contents, print jobs or scripted failures; the default metrics, clock and time zone. The records
// stay as installed (they are the test's volume, which no run changes; ClearRecords empties them).
void Reset();

// ==== memory =====================================================================================
// Test controls of the fake memory family: make allocations fail on purpose.

// The next `skip` allocations succeed, then the following `count` fail (count < 0: all fail).
void FailAllocations(int skip, int count = 1);
// Every allocation of at least `size` bytes fails (0 turns the rule off).
void FailAllocationsOfAtLeast(std::size_t size);
// The reserve held now (0: none), and how often one was given back since the last reset.
std::size_t HeldReserve();
int ReserveReleases();
// Back to allocations that always succeed (and no reserve).
void ResetAllocations();
// Allocations asked for since the last reset (successful or not).
int AllocationCount();

// ==== notes ======================================================================================
// The notes file NotesFilePath names; empty (the default, and after Reset): notes are off.
void SetNotesFilePath(const std::string& path);

// ==== records ====================================================================================
// Test controls of the fake records family.

// Replaces the whole record set. The fake keeps its own copy of the bytes.
void SetRecords(const RecordTable& table);
// Adds or replaces one record (an empty vector makes a record of size 0).
void PutRecord(std::uint16_t id, std::vector<std::uint8_t> bytes);
void RemoveRecord(std::uint16_t id);
void ClearRecords();

// ==== registry ===================================================================================
// Test controls of the fake registry family: an in-memory store a test fills and inspects.

struct RegistryValue {
    std::uint32_t type = 0;
    std::vector<std::uint8_t> bytes;
};

// Sets one value under any key path (creating the key), as if edited by hand. Not counted as a
// write of the program.
void SetRegistryValue(const char16_t* keyPath, const char16_t* name, std::uint32_t type,
                      std::vector<std::uint8_t> bytes);
void SetRegistryDword(const char16_t* keyPath, const char16_t* name, std::uint32_t value);
// REG_SZ holding `text` and its terminator.
void SetRegistryString(const char16_t* keyPath, const char16_t* name, const std::u16string& text);
void SetRegistryBinary(const char16_t* keyPath, const char16_t* name,
                       std::vector<std::uint8_t> bytes);
// Creates an empty key.
void CreateRegistryKey(const char16_t* keyPath);

// The stored value, when there is one.
bool GetRegistryValue(const char16_t* keyPath, const char16_t* name, RegistryValue* out);
bool HasRegistryValue(const char16_t* keyPath, const char16_t* name);

// The names the program wrote through WriteRegistryValue (last words not counted), in order, as
// "key path\name" (a queued batch write is listed when it is queued).
const std::vector<std::u16string>& RegistryWrites();
// Batches stored by EndRegistryBatch since the last reset.
int RegistryBatchCount();
// The name OpenRegistryStore and failed writes give for the fake store.
inline constexpr const char* kRegistryStoreName = "fake/registry.reg";
// Makes every later write fail (the store is left unchanged), for `reason` (a full disk).
void FailRegistryWrites(bool fail, const std::string& reason = "No space left on device");
// What OpenRegistryStore reports, and why. kUnreadable also makes every open fail; both it and
// kLocked make every write fail.
void SetRegistryStoreState(RegistryStoreState state, const std::string& reason);
// OpenRegistryStore and OpenRegistryKey calls since the last reset (opens that failed by
// FailRegistryOpens are not counted).
int RegistryStoreOpenCount();
int RegistryKeyOpenCount();
// Makes every later open fail, as an unreadable store would.
void FailRegistryOpens(bool fail);
// Empties the store and forgets the recorded writes and failure settings.
void ResetRegistry();
// The background writer: held, it stores nothing until released (or until a write of the
// calling thread, or WaitForRegistryWriter, waits for it); unheld (the default) it stores each
// hand-over at once. The count is of the writes it ran.
void HoldRegistryWriter(bool hold);
int BackgroundRegistryWrites();
// The names (case-folded) in the last words handed over and not yet written.
std::vector<std::u16string> RegistryLastWordNames();

// ==== clock ======================================================================================
// Test controls of the fake clock family.

// Sets the date GetLocalDate returns until the next call or reset.
void SetLocalDate(std::int32_t year, std::int32_t month, std::int32_t day);
// Back to the fixed default date, Monday 1 January 2001.
void ResetClock();

// ==== time zone ==================================================================================
// Test controls of the fake time-zone family.

// Sets the standard-time name GetStandardTimeName returns (kept to 31 units, as the system does).
void SetStandardTimeName(std::u16string name);
// Back to the default name, "GMT Standard Time".
void ResetTimeZone();

// ==== shell ======================================================================================
// Test controls of the fake shell family: addresses opened and the platform id.

void SetPlatformId(int id);  // 2 unless a test says otherwise
const std::vector<std::string>& OpenedAddresses();
void FailOpenAddress(bool fail);
void ResetShell();

// ==== timer ======================================================================================
// Test controls of the fake timer family: the clock starts at 1000 ms and moves only here.

// Moves the clock on by `ms`, firing every tick that falls due on the way, in time order.
void AdvanceTime(std::uint64_t ms);
int RunningTimerCount();
void ResetTimers();

// ==== message box ================================================================================
// Test controls of the fake message-box family: scripted answers and a record of what was shown.

struct ShownMessage {
    WindowHandle owner;
    std::string text;
    std::string caption;  // "Error" when the caller passed the default (null)
    bool defaultCaption;
    unsigned style;
};

// Answers to give, in order; when they run out the box answers IDOK (or IDYES for Yes/No sets).
void QueueMessageBoxAnswers(std::vector<int> answers);
const std::vector<ShownMessage>& ShownMessages();
void ResetMessageBoxes();

// ==== message loop ===============================================================================
// Test controls of the fake message-loop family.

bool QuitPosted();
int QuitExitCode();
// Runs the tasks PostTask queued (also those they post), in order; returns how many ran.
int RunPostedTasks();
void ResetMessageLoop();

// ==== clipboard ==================================================================================
// Test controls of the fake clipboard family: contents by kind, scripted busy answers and a record
// of the calls made.

// The bytes the clipboard holds for `kind`, exactly as set (a UTF-16 text with its 0 unit).
void SetClipboardBytes(ClipKind kind, std::vector<std::uint8_t> bytes);
void SetClipboardText(const std::u16string& text);  // Unicode text, a 0 unit added
bool ClipboardHas(ClipKind kind);
std::vector<std::uint8_t> ClipboardBytes(ClipKind kind);  // empty when absent
// Unicode text up to its first 0 unit; the RTF up to its first 0 byte.
std::u16string ClipboardText();
std::string ClipboardRtf();
// The kinds the clipboard holds, in the order they were set.
std::vector<ClipKind> ClipboardKinds();

// The next `count` clipboard calls answer Busy (< 0: all of them).
void MakeClipboardBusy(int count);
// Calls in order: "put text", "put rtf", "read text", "read rtf", "clear"; " busy" added to one
// that answered Busy.
const std::vector<std::string>& ClipboardCalls();

void ResetClipboard();

// ==== appearance ===
// Whether DesktopIsDark answers yes (Reset: no).
void SetDesktopDark(bool dark);
// The same, then the main window's `paletteChanged`, as a theme switch on the desktop.
void SetDesktopDarkAndTell(WindowHandle window, bool dark);

// ==== surface ====================================================================================
// Test controls of the fake surface and fonts families: fixed metrics and a record of draw calls.
//
// Metrics: every character advances the same width (SetCharWidth, default 8 px), whatever the
// font; a font's tmHeight is |height|, or 16 for height 0; tmMaxCharWidth is SetMaxCharWidth's
// value (default 8). So a test can say "a width that fits seven characters" as 7 * 8 = 56.

// A surface with the given LOGPIXELSY (and LOGPIXELSX) and drawable size.
SurfaceHandle CreateSurface(std::int32_t dpi = 96, std::int32_t width = 800,
                            std::int32_t height = 600);
void DestroySurface(SurfaceHandle dc);

void SetCharWidth(std::int32_t px);
void SetMaxCharWidth(std::int32_t px);
// Pens and brushes that cannot be made (CreatePen / CreateSolidBrush give null).
void FailPenAndBrushCreation(bool fail);
// Back to the default metrics, working pens and brushes, and the default face list.
void ResetSurfaceFake();

enum class DrawKind { Text, Fill, Rectangle, RoundRect, Bitmap };

struct DrawCall {
    DrawKind kind;
    Rect box;               // the text box, the filled box, the shape's bounds or the bitmap's box
    std::u16string text;    // Text: the characters, in the order given
    std::int32_t textLeft;  // Text: where the first character lands (after the alignment)
    unsigned format;        // Text: the kDt flags
    ColorRef textColour;    // Text and Bitmap
    ColorRef bkColour;      // Text and Bitmap
    BkMode bkMode;          // Text
    FontHandle font;        // Text: the selected font
    std::int32_t fontHeight;  // Text: tmHeight of that font
    ColorRef penColour;       // Rectangle, RoundRect
    bool penNull;
    ColorRef brushColour;  // Rectangle, RoundRect, Fill
    bool brushHollow;
    std::int32_t ellipseWidth, ellipseHeight;  // RoundRect
    BitmapHandle bitmap;                       // Bitmap
};

const std::vector<DrawCall>& DrawCalls(SurfaceHandle dc);
void ClearDrawCalls(SurfaceHandle dc);
// Text calls only, in order.
std::vector<DrawCall> TextCalls(SurfaceHandle dc);

struct FontInfo {
    std::u16string face;
    std::int32_t height;
    std::int32_t weight;
};
FontInfo FontInfoOf(FontHandle font);
int LiveFontCount();  // fonts created and not yet released
int FontsCreated();   // since the last reset
void SetFontFaces(std::vector<FontFace> faces);

// ==== printing ===================================================================================
// Test controls of the fake printing family: scripted page-setup answers, a fake printer with a
// settable resolution and page size, and the recorded jobs with their pages and draw calls.
//
// The printer surface is a fake surface (above: fixed character widths) of the set
// resolution and printable size. Each page records the draw calls made between its start and its
// end; a page that was begun and never ended stays in the record with `ended` false.

// What the next page-setup dialog does.
struct PageSetupAnswer {
    bool ok = true;
    std::uint32_t error = 0;          // with ok false: what PageSetupError reports (0 = cancelled)
    bool keepMargins = true;          // give back the margins it was opened with
    PrintMargins margins{};           // ... or these
    bool noBlock = false;             // give back no set-up block
    std::vector<std::uint8_t> block;  // the block to give back; empty: the one it was opened
                                      // with, or kDefaultSetupBlock when it got none
    std::u16string problem;           // with ok: the first OK is refused with this reason
};
inline const std::vector<std::uint8_t> kDefaultSetupBlock = {'F', 'a', 'k', 'e', 0};

// Answers in order; when they run out the dialog answers with a default PageSetupAnswer (OK).
void QueuePageSetupAnswers(std::vector<PageSetupAnswer> answers);

// What each dialog was opened with.
struct PageSetupCall {
    WindowHandle owner;
    PrintMargins margins;
    bool hadBlock;
    std::vector<std::uint8_t> block;
};
const std::vector<PageSetupCall>& PageSetupCalls();
// Answers the open page-setup dialog as its queued answer says, through the reader's handlers
// (OK, again after a refusal; or Cancel). RunDialog does it when the test queued nothing else.
void AnswerPageSetup(WindowHandle dialog);
// The reasons the page-setup dialogs showed for refusing OK, in order.
const std::vector<std::u16string>& PageSetupProblemsShown();

// The printer: resolution (LOGPIXELSX and LOGPIXELSY) and printable size in pixels.
void SetPrinter(std::int32_t dpi, std::int32_t width, std::int32_t height);
// Steps that fail: CreatePrinterSurface, StartPrintDocument, and StartPrintPage / EndPrintPage
// from their n-th call in a job on (1 = the first; 0 = never).
void FailPrinterCreation(bool fail);
void FailStartDocument(bool fail);
// EndPrintDocument reports that the document could not be completed (a full disk).
void FailEndDocument(bool fail);
// What GetPrintOutputProblem gives once StartPrintDocument or EndPrintDocument failed: a file
// that could not be written and why (an empty file: a printer's failure, no such reason).
void SetPrintOutputProblem(const std::string& file, const std::string& reason);
void FailStartPageFrom(int n);
void FailEndPageFrom(int n);

struct PrintedPage {
    std::vector<DrawCall> calls;
    bool ended = false;
};
struct PrintJob {
    std::vector<std::uint8_t> setup;  // the block the surface was made from
    std::u16string documentName;
    bool documentStarted = false;
    bool documentEnded = false;
    bool aborted = false;
    bool deleted = false;
    std::vector<PrintedPage> pages;
    // Pages that were ended (what a printer would print).
    int EndedPages() const;
};
// Every printer surface made since the reset, in order.
const std::vector<PrintJob>& PrintJobs();
// Printer surfaces made and not yet deleted.
int LivePrinterSurfaces();

// Back to OK answers, a 600 DPI printer of 8.5 x 11 inches less a quarter inch on every side
// (4800 x 6300 pixels), nothing failing and no jobs.
void ResetPrinting();

// ==== window =====================================================================================
// Test controls of the fake window family: windows with a settable client size, a recorded scroll
// bar, menu check marks and a recorded toolbar.
//
// The fake runs everything synchronously and calls the main window's handlers as the program's
// window does: OpenMainWindow calls `created` before it returns, DestroyWindow `destroyed`, and
// the input below one handler each. Windows stay allocated until ResetWindowHost, so a test may
// still look at a destroyed one.

// What the non-client part adds to the client size in a main window's outer rectangle (kept in
// the fake window-placement family, so GetWindowOuterRect answers it).
inline constexpr int kFrameWidth = 16;   // left + right border
inline constexpr int kFrameHeight = 60;  // caption, menu bar and bottom border
inline constexpr int kDefaultToolbarHeight = 28;

struct ScrollBarState {
    int minimum = 0, maximum = 0, position = 0;
    bool redraw = false;
    int updates = 0;  // SetVerticalScrollInfo calls
};

struct ToolbarRecord {
    WindowHandle parent = nullptr;
    int controlId = 0, bitmapId = 0;
    std::vector<ToolbarButton> buttons;
    Rect rect;  // in the parent's client area, as last moved
    int moves = 0;
    bool destroyed = false;
};

// Client size given to the next main window (default 640 x 480).
void SetNextClientSize(int width, int height);
// The next OpenMainWindow fails (returns null without calling `created`).
void FailNextWindowCreation();

// Sets the client size and, on a main window, calls `resized` with it and then `paint`, as a
// resize by the user does (0 by 0, a minimised window, is not painted).
void ResizeClient(WindowHandle window, int width, int height);

// The main window's input, as the user gives it. Press: an accelerator bound by RunEventLoop (or
// SetAccelerators) with exactly these modifiers goes to `command`; any other key to `key`, and F1
// then to `help` as well. Gives what the handler answered (false for Key::None). Pressed in a
// dialog of RunDialog, the key goes to PressInDialog.
bool Press(WindowHandle window, Key key, Modifiers modifiers = Modifiers::None);
void Wheel(WindowHandle window, int delta, Modifiers modifiers = Modifiers::None);
void ScrollBar(WindowHandle window, Scroll action, int position = 0);
// A left click: down with `modifiers` held, then up at the same point.
void Click(WindowHandle window, int x, int y, Modifiers modifiers = Modifiers::None);
// A left-button drag: down at (fromX, fromY), moved through the halfway point to (toX, toY), up.
void Drag(WindowHandle window, int fromX, int fromY, int toX, int toY,
          Modifiers modifiers = Modifiers::None);
// The mouse's back or forward button over the client area.
void PressMouseButton(WindowHandle window, MouseButton button);
// A command from the menu or the toolbar; what `command` answered.
bool Choose(WindowHandle window, Command command);
// The close box.
void Close(WindowHandle window);
// The window is uncovered and asks for `paint`.
void Expose(WindowHandle window);
// Binds accelerators for Press without running the loop.
void SetAccelerators(const Accelerator* accelerators, int count);

// The last main window made by OpenMainWindow (null before the first).
WindowHandle LastMainWindow();
const MainWindowClass* WindowClassOf(WindowHandle window);
bool IsWindowDestroyed(WindowHandle window);

const ScrollBarState& ScrollBarOf(WindowHandle window);
// The toolbar made for `parent`, or null.
const ToolbarRecord* ToolbarOf(WindowHandle parent);
// UpdateWindow calls on the window.
int UpdateCount(WindowHandle window);
// A dialog control's surface (the window's one surface), counted until it is given back: what
// the dialog families hand out for measuring.
SurfaceHandle TakeControlSurface(WindowHandle window);
void GiveBackControlSurface(SurfaceHandle surface);
// Control surfaces handed out and not yet given back.
int SurfacesHeld();

// Accelerators the last RunEventLoop was given.
const std::vector<Accelerator>& LoopAccelerators();
// Actions RunEventLoop performs in order (each as if an event arrived) until the quit message
// is posted or they run out; it then returns the quit code (0 when none was posted).
void QueueLoopAction(std::function<void()> action);
bool MessageLoopRan();

// Makes `child` a window whose parent is `parent` (for GetParent), e.g. a dialog of the reader.
WindowHandle MakeChildWindow(WindowHandle parent);

// The window's one surface (what WindowSurface hands out), made on first use.
SurfaceHandle SurfaceOf(WindowHandle window);

void ResetWindowHost();

// ==== window placement ===========================================================================
// Test controls of the fake window-placement family: per-window state a test sets and inspects.

struct WindowMove {
    std::int32_t x, y, width, height;
    bool repaint;
};

// Gives a window (any non-null handle a test makes up) its placement and outer rectangle.
void SetWindowPlacementState(WindowHandle window, int showCmd, Rect normalPosition, Rect outerRect);
// The frame size GetWindowFrameSize answers (4 by 4 until set).
void SetWindowFrameSize(std::int32_t cx, std::int32_t cy);
// Every MoveWindowOuter call on the window, in order.
std::vector<WindowMove> WindowMoves(WindowHandle window);
// The show states passed to ShowWindowState on the window, in order.
std::vector<int> WindowShowStates(WindowHandle window);
void ResetWindowPlacements();

// ==== single instance ============================================================================
// Test controls of the fake single-instance family: a scripted running reader.

// The running reader FindRunningReader reports; while one runs, the name is taken.
void SetRunningReader(RunningReader answer);
// The answers of the next ClaimSingleInstance calls, ahead of the rule above.
void ScriptClaims(std::vector<InstanceClaim> answers);
int ClaimCount();
const std::vector<unsigned>& CommandsSentToRunningReader();
int BringForwardRequests();
// The window the reader started listening for, or null.
WindowHandle ListeningWindow();
void ResetSingleInstance();

// ==== dialogs ====================================================================================
// RunDialog makes a dialog window over its owner, sized from the layout in kDialogBaseUnits, with
// the layout's lists, link button and search box; calls `opened`; runs the action the test queued
// for the layout (WhileDialogOpen) with the open dialog; closes a dialog the action left open as
// the close box does (the cancel handler); then `closed`, and answers what CloseDialog gave (0
// without it). The drivers below call the dialog's handlers as the Qt side does; once the dialog
// has ended, input reaches none of them. Press (above) gives a dialog its keys too.

inline constexpr DialogBaseUnits kDialogBaseUnits{8, 16};

struct DialogRun {
    int layoutId;
    WindowHandle owner;
    WindowHandle dialog;
    void* context;
    bool textFocused;  // what `opened` answered
    int answer;
};
// Actions for the next dialogs of `layoutId`, in order (each for one showing).
void WhileDialogOpen(int layoutId, std::function<void(WindowHandle dialog)> action);
// Every RunDialog since the reset, in order.
const std::vector<DialogRun>& DialogRuns();
// CloseDialog was called for the dialog (or it is no dialog of RunDialog's).
bool DialogEnded(WindowHandle dialog);
// The client size of the next dialog (instead of the layout's).
void SetNextDialogClientSize(int width, int height);
// The font the layout's link buttons start with (null: none).
void SetDialogControlFont(FontHandle font);

void PressOk(WindowHandle dialog);      // Enter or OK
void PressCancel(WindowHandle dialog);  // Esc, the close box or Cancel
// A key in an open dialog (what Press gives a dialog): Enter and Esc as above, any other to the
// dialog's key handler; what it answered.
bool PressInDialog(WindowHandle dialog, KeyPress key);
void Type(WindowHandle dialog, char16_t ch);
bool ClickAt(WindowHandle dialog, Point at);
void UseControl(WindowHandle dialog, int id);
// The list area becomes width x height (the client is a scroll bar wider), then `resized`.
void ResizeDialog(WindowHandle dialog, int width, int height);
void ScrollDialog(WindowHandle dialog, Scroll action, int position = 0);
void DrawControl(WindowHandle dialog, int id, SurfaceHandle surface, Rect box);

// Choose Font: the lists (the layout's sorted ones in case-blind order), buttons, texts, fonts.
std::vector<std::u16string> ListEntries(WindowHandle dialog, int id);
// Selects an entry as a click would: the list takes the focus, then its selection changes.
void ClickListEntry(WindowHandle dialog, int id, int index);
// Clicks an automatic radio button: it becomes checked, `others` unchecked, then the handler.
void ClickRadio(WindowHandle dialog, int id, std::vector<int> others);
bool IsControlChecked(WindowHandle dialog, int id);
std::u16string ControlText(WindowHandle dialog, int id);
// The user types `text` into a text box of an open dialog (ControlText reads it back).
void EnterText(WindowHandle dialog, int id, const std::u16string& text);
// The file dialog: answers in order (an empty one, or none left, is Cancel), and what it was
// asked.
struct FileAskRecord {
    WindowHandle owner;
    FileAsk kind;
    std::u16string caption;
    std::string suggested;
};
void AnswerFileDialog(const std::string& path);
const std::vector<FileAskRecord>& FileAsks();
int FocusedControl(WindowHandle dialog);

// About: the mouse moving over the link button (without a hover handler: the arrow), its size
// and the cursor shown (its font is GetControlFont's).
void HoverOver(WindowHandle dialog, int id);
Size ControlSize(WindowHandle dialog, int id);
bool HandCursorShown(WindowHandle dialog, int id);
// The next CreateFontFrom fails.
void FailNextFontFrom();
bool IsUnderlined(FontHandle font);
// SM_CXEDGE and SM_CYEDGE (2 each in the fake).
inline constexpr std::int32_t kEdge = 2;

// Search: the box as a record of the font and the state it was last told to show.
struct SearchBoxRecord {
    SearchPicture picture{};  // as handed with SetSearchPicture
    std::u16string fontFace;
    int fontHeight = 0;
    int fontSets = 0;
    std::u16string text;  // as last shown
    int selStart = 0, selEnd = 0;
    int shows = 0;
};
// Null for a window that is no search box.
const SearchBoxRecord* SearchBoxRecordOf(WindowHandle box);
// Answer of GetDialogBaseUnits (default kDialogBaseUnits).
void SetSearchDialogBaseUnits(int bx, int by);
void SetScrollLock(bool on);

// ---- result list -------------------------------------------------------------------------------
// A dialog's result list and summary, as last handed over.

struct ResultListRecord {
    int listId = 0;
    std::vector<ResultRow> rows;
    int selected = -1;
    bool focused = false;  // SelectResultRow gave the list the keyboard
    std::u16string fontFace;
    int fontHeight = 0;
    std::u16string summary;
};
// Null for a dialog that was handed no rows, font or summary.
const ResultListRecord* ResultListOf(WindowHandle dialog);
// Selects a row as the list's keys or a click do; false (nothing changes) for a heading or a row
// that is not there.
bool PickResultRow(WindowHandle dialog, int row);
void ResetResultLists();

// ---- chooser -----------------------------------------------------------------------------------

// Choose Section: what GetVerticalScrollBarWidth answers.
inline constexpr int kScrollBarWidth = 17;

// Runs, scripts and controls of every dialog back to none.
void ResetDialogs();

}  // namespace tavrel::fake
