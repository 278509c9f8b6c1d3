// The Qt printing family's test seam (Qt side only).
//
// The page-setup dialog is a QDialog of ours with named children: "destination" (a QComboBox of
// the installed printers and "Print to PDF file"), "file" (QLineEdit, the PDF file name), "paper"
// (QComboBox, QPageSize::PageSizeId as item data) and "marginLeft", "marginTop", "marginRight",
// "marginBottom" (QSpinBox, thousandths of an inch).
#pragma once

#include <functional>

class QDialog;

namespace tavrel::qt {

// For tests only; the program never sets it. When set, PageSetupDialog hands the built dialog to
// the hook instead of running it; the hook sets the widgets and ends it with accept() or reject().
// An empty function restores the modal dialog.
void SetPageSetupHook(std::function<void(QDialog*)> hook);

}  // namespace tavrel::qt
