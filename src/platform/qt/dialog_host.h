// Modal dialogs on Qt (Qt side only): the one host every reader dialog is built on.
//
// RunDialog(layout, owner, handlers, context) runs the runner of the layout's id: it builds the
// HostDialog for that layout around the reader's handlers and hands it to RunModal, which
// returns the answer given to CloseDialog. The reader's dialogs are named below, each runner in
// its dialog class's own source; a test may register a runner for a layout of its own. A layout
// without a runner fails with -1. The classes only turn Qt's events into the handlers' typed
// calls (through the HostDialog members below) and draw.
#pragma once

#include <QDialog>
#include <QRect>

class QScrollBar;

#include "platform/dialog.h"
#include "platform/dialog_units.h"
#include "resources/dialog_layout.h"

namespace tavrel::qt {

using DialogRunner = int (*)(const dlgres::DialogLayout& layout, WindowHandle owner,
                             const DialogHandlers& handlers, void* context);
void RegisterDialogRunner(int dialogId, DialogRunner runner);

// The reader's dialogs: About and Choose Font (built from their layouts), Choose Section, Search.
int RunLayoutDialog(const dlgres::DialogLayout& layout, WindowHandle owner,
                    const DialogHandlers& handlers, void* context);
int RunChooserDialog(const dlgres::DialogLayout& layout, WindowHandle owner,
                     const DialogHandlers& handlers, void* context);
int RunSearchDialog(const dlgres::DialogLayout& layout, WindowHandle owner,
                    const DialogHandlers& handlers, void* context);

// What CloseDialog stored for `dialog` (0 when it was closed otherwise).
int DialogResult(const QDialog* dialog);

// The dialog base units of `font`: the average width of the 52 Latin letters, rounded, and the
// font's height, as the system takes them from a dialog font.
DialogBaseUnits BaseUnitsOf(const QFont& font);
// The layout's font: its face and size, else the application's font.
QFont LayoutFont(const dlgres::DialogLayout& layout);

// A reader dialog: the layout's caption, font and size, the handlers it forwards to.
class HostDialog : public QDialog {
  public:
    HostDialog(const dlgres::DialogLayout& layout, QWidget* owner, const DialogHandlers& handlers,
               Qt::WindowFlags flags = Qt::Dialog);

    // The handlers' calls, each followed by a repaint. Input stops reaching them once the dialog
    // has ended; nothing reaches them once it has gone.
    void Ok();
    void Cancel();
    void UseControl(int id);
    bool Key(KeyPress key);
    void Typed(char16_t ch);
    bool Click(Point at);
    void Resized(int width, int height);
    void Scrolled(Scroll action, int position);
    void Draw(int id, SurfaceHandle surface, Rect box);
    // False when no handler listens (the control then shows the arrow).
    bool Hover(int id);

    DialogBaseUnits units() const { return units_; }
    // A rectangle of the layout, in pixels.
    QRect Place(int x, int y, int width, int height) const;

    // The control with the layout id `id` (every control carries it as its "tavrelId"), or null.
    QWidget* Control(int id) const;
    // What the controls services (platform/dialog.h) reach: a control's measuring surface (id
    // kDialogClient: the client area's) and the dialog's own scroll bar; none by default.
    virtual SurfaceHandle ControlSurface(int) { return nullptr; }
    virtual QScrollBar* ScrollBar() const { return nullptr; }

    // Centred on the owner's window, frames included (on the screen without an owner).
    void Centre();
    // Called with `opened`'s answer (the text control takes the keyboard), before the dialog shows.
    virtual void Initialised(bool) {}
    // Once ended, input no longer reaches the handlers.
    void done(int result) override;

  private:
    friend int RunModal(HostDialog& dialog, void* context);
    bool live() const { return !ended_ && !gone_; }
    DialogHandlers handlers_;
    bool ended_ = false, gone_ = false;
    DialogBaseUnits units_{};
};

// Runs `dialog` modally: centre on the owner, `opened` with `context`, run, read the answer,
// `closed`, in that order; the answer.
int RunModal(HostDialog& dialog, void* context);

}  // namespace tavrel::qt
