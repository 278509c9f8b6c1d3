// The Search Results list on Qt (Qt side only): made by the layout dialog for a ResultList
// control; the family functions (platform/result_list_controls.h) fill and drive it.
#pragma once

#include <QWidget>

namespace tavrel::qt {

class HostDialog;

// The list for control `id` of `dialog`: Enter, Space and a double click on a row are the
// dialog's ok handler.
QWidget* MakeResultList(HostDialog* dialog, int id);

}  // namespace tavrel::qt
