// Test side of the fake chooser controls.
#pragma once

namespace tavrel::fake {

// What GetVerticalScrollBarWidth answers.
inline constexpr int kScrollBarWidth = 17;

}  // namespace tavrel::fake
