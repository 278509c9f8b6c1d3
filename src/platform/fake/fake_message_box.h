// Test controls of the fake message-box family: scripted answers and a record of what was shown.
#pragma once

#include <string>
#include <vector>

#include "platform/handles.h"

namespace tavrel::fake {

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

}  // namespace tavrel::fake
