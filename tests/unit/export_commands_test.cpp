// The menu's Copy and Append on the main window of the fake platform.
#include <gtest/gtest.h>

#include <string>

#include "export/rtf_writer.h"
#include "platform/fake/fake.h"
#include "resources/menu.h"
#include "unit/app_fixture.h"

namespace tavrel {
namespace {

// Commands 40007 and 40009 reach the clipboard through the main window's command handler.
class ClipboardCommandTest : public testing::AppTest {
  protected:
    void TearDown() override {
        AppTest::TearDown();
        fake::ResetClipboard();
    }
};

TEST_F(ClipboardCommandTest, CopyAndAppendCommands) {
    fake::ResetClipboard();
    ASSERT_NE(Open(1), nullptr);
    const std::uint32_t flags = g_app.Flags;
    Choose(kCmdCopy);
    const std::string one = fake::ClipboardRtf();
    const std::u16string plainOne = fake::ClipboardText();
    ASSERT_FALSE(plainOne.empty());
    EXPECT_EQ(one.rfind(kRtfHeader, 0), 0u);
    Choose(kCmdAppend);
    const std::string two = fake::ClipboardRtf();
    EXPECT_EQ(two.rfind(one.substr(0, one.size() - 3) + kRtfSeparator, 0), 0u);
    EXPECT_EQ(g_app.Flags, flags);
    // The plain form beside it: the article twice, the second right behind the first.
    EXPECT_EQ(fake::ClipboardText(), plainOne + plainOne);
}

}  // namespace
}  // namespace tavrel
