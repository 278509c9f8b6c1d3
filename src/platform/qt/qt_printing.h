// The Qt printing family's test seam (Qt side only).
//
// The page-setup dialog is the program's HostDialog, filled by the printing module with named
// children: "destination" (a QComboBox of
// the installed printers and "Print to PDF file"), "file" (QLineEdit, the PDF file name), "paper"
// (QComboBox, QPageSize::PageSizeId as item data) and "marginLeft", "marginTop", "marginRight",
// "marginBottom" (QSpinBox, thousandths of an inch).
#pragma once

#include <functional>

class QDialog;

namespace tavrel::qt {

// For tests only; the program never sets it. When set, the page-setup dialog, filled, is handed
// to the hook instead of running; the hook sets the widgets and presses OK (accept()) or Cancel
// (reject()), which reach the reader's handlers as the buttons do. A dialog the hook leaves open
// ends as cancelled. An empty function restores the modal dialog.
void SetPageSetupHook(std::function<void(QDialog*)> hook);

}  // namespace tavrel::qt
