// Test controls of the fake accessibility family: the source each window was given.
#pragma once

#include "platform/accessibility.h"

namespace tavrel::fake {

const AccessibleViewSource* AccessibleSourceOf(WindowHandle window);
const AccessibleTreeSource* AccessibleTreeOf(WindowHandle dialog);
void ResetAccessibility();

}  // namespace tavrel::fake
