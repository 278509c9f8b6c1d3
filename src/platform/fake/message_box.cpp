// Fake message-box family.
#include <deque>

#include "platform/fake/fake.h"
#include "platform/message_box.h"

namespace tavrel {
namespace {
std::deque<int>& Answers() {
    static std::deque<int> a;
    return a;
}
std::vector<fake::ShownMessage>& Shown() {
    static std::vector<fake::ShownMessage> s;
    return s;
}
}  // namespace

int ShowMessageBox(WindowHandle owner, std::string_view text, const char* caption, unsigned style) {
    // A null caption is recorded as "Error" plus a flag, so a test can tell it from an explicit
    // "Error".
    Shown().push_back(
        {owner, std::string(text), caption ? caption : "Error", caption == nullptr, style});
    // A queued answer is returned as it is, even when the style has no such button.
    if (!Answers().empty()) {
        int a = Answers().front();
        Answers().pop_front();
        return a;
    }
    // The low four bits of the style choose the button set. Without a queued answer, yes/no sets
    // give Yes and others OK.
    unsigned buttons = style & 0xF;
    return (buttons == kMbYesNo || buttons == kMbYesNoCancel) ? kIdYes : kIdOk;
}

namespace fake {
void QueueMessageBoxAnswers(std::vector<int> answers) {
    Answers().assign(answers.begin(), answers.end());
}
const std::vector<ShownMessage>& ShownMessages() {
    return Shown();
}
void ResetMessageBoxes() {
    Answers().clear();
    Shown().clear();
}
}  // namespace fake
}  // namespace tavrel
