// Modal dialogs on Qt (Qt side only): the one host every reader dialog is built on.
//
// DialogBoxParam(id, owner, proc, param) runs the runner registered for dialog `id`
// (resources/dialog_layout.h): it builds the HostDialog for that layout around the reader's
// dialog procedure and hands it to RunModal, which returns the value given to EndDialog. A dialog
// without a runner fails as the platform's call does, with -1. The dialog families register their
// runners once, before the message loop starts (from their own Qt source, through a static
// registration object).
#pragma once

#include <QDialog>
#include <QRect>

#include <cstdint>

#include "platform/dialog_units.h"
#include "platform/window_host.h"
#include "resources/dialog_layout.h"

namespace tavrel::qt {

using DialogRunner = std::intptr_t (*)(int dialogId, WindowHandle owner, DialogProc proc,
                                       LParam param);
void RegisterDialogRunner(int dialogId, DialogRunner runner);

// What EndDialog stored for `dialog` (0 when it was closed otherwise).
std::intptr_t DialogResult(const QDialog* dialog);

// The dialog base units of `font`: the average width of the 52 Latin letters, rounded, and the
// font's height, as the system takes them from a dialog font.
DialogBaseUnits BaseUnitsOf(const QFont& font);
// The layout's font: its face and size, else the application's font.
QFont LayoutFont(const dlgres::DialogLayout& layout);

// A reader dialog: the layout's caption, font and size, the procedure it forwards to.
class HostDialog : public QDialog {
  public:
    HostDialog(const dlgres::DialogLayout& layout, QWidget* owner, DialogProc proc,
               Qt::WindowFlags flags = Qt::Dialog);

    // Sends `message` to the procedure; 0 once the dialog has gone.
    virtual std::intptr_t Send(unsigned message, WParam wParam, LParam lParam);
    void Command(int id, unsigned code = 0) { Send(kWmCommand, MakeWParam(id, code), 0); }

    DialogBaseUnits units() const { return units_; }
    // A rectangle of the layout, in pixels.
    QRect Place(int x, int y, int width, int height) const;

    // Centred on the owner's window, frames included (on the screen without an owner).
    void Centre();
    // Called with the procedure's answer to WM_INITDIALOG, before the dialog shows.
    virtual void Initialised(std::intptr_t) {}
    // The procedure hears nothing more.
    void Detach() { proc_ = nullptr; }
    // Once ended, commands no longer reach the procedure.
    void done(int result) override;

  private:
    DialogProc proc_;
    bool ended_ = false;
    DialogBaseUnits units_{};
};

// Runs `dialog` modally: centre on the owner, WM_INITDIALOG with `param`, run, read the result,
// WM_DESTROY, in that order; the result.
std::intptr_t RunModal(HostDialog& dialog, LParam param);

}  // namespace tavrel::qt
