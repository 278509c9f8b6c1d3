// Test side of the fake chooser controls.
#pragma once

#include "platform/chooser_controls.h"

namespace tavrel::fake {

// What GetVerticalScrollBarWidth answers.
inline constexpr int kScrollBarWidth = 17;

// The reader's list events the dialog would call now (all null when none are set).
ChooserEvents ChooserEventsOf(WindowHandle dialog);
void ResetChooserControls();

}  // namespace tavrel::fake
