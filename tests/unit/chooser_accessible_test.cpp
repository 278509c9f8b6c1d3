// The index list as a screen reader's tree, through the Choose Section dialog on the fake
// platform and the test volume (four articles, then a collapsed group holding articles 5 and 6).
#include <functional>
#include <string>

#include "app/commands.h"
#include "app_fixture.h"
#include "chooser/choose_dialog.h"
#include "platform/fake/fake_accessibility.h"
#include "platform/message_box.h"
#include "resources/chooser_images.h"
#include "resources/menu.h"

namespace tavrel {
namespace {

class ChooserTreeTest : public testing::AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        fake::ResetAccessibility();
        // The three slots take images 201, 202 and 203, in that order.
        for (int k = 0; k < 3; ++k) g_app.chooserImages[k] = LoadChooserImage(201 + k);
    }
    void TearDown() override {
        // The comma puts both steps in the loop body, and b is a reference, so each global slot is
        // cleared as well and no deleted handle stays behind.
        for (BitmapHandle& b : g_app.chooserImages) DeleteBitmap(b), b = nullptr;
        fake::ResetAccessibility();
        AppTest::TearDown();
    }
    // Runs the chooser; `whileOpen` gets the tree's source once the dialog has opened.
    void Choose(std::function<void(const AccessibleTreeSource&)> whileOpen) {
        // The size and the callback must be set before the command is sent: fake::Choose runs the
        // whole dialog, callback included, and returns only after it has closed.
        fake::SetNextDialogClientSize(300, 200);
        fake::WhileDialogOpen(kChooseDialogId, [this, whileOpen](WindowHandle dialog) {
            // Kept in the fixture because the handle is needed again after closing, to check that
            // the tree is gone.
            dialog_ = dialog;
            const AccessibleTreeSource* source = fake::AccessibleTreeOf(dialog_);
            EXPECT_NE(source, nullptr);
            if (source) whileOpen(*source);
        });
        fake::Choose(window_, kCmdChooseArticle);
        EXPECT_EQ(fake::AccessibleTreeOf(dialog_), nullptr) << "forgotten when it closes";
    }
    static std::u16string Name(const AccessibleTreeSource& s, int i) {
        AccessibleTreeItem item{};
        EXPECT_TRUE(s.item(i, &item));
        // Copied into a string of its own, so the result does not depend on the local item.
        return std::u16string(item.name);
    }
    WindowHandle dialog_ = nullptr;
};

TEST_F(ChooserTreeTest, EntriesInReadingOrderWithTheGroupClosedAndTheCurrentArticleSelected) {
    ASSERT_NE(Open(3), nullptr);
    Choose([](const AccessibleTreeSource& s) {
        // Four articles and the group heading; articles 5 and 6 don't count while the group is
        // closed.
        ASSERT_EQ(s.count(), 5);
        EXPECT_EQ(Name(s, 0), u"פתח דבר");
        EXPECT_EQ(Name(s, 4), u"מאמרים נוספים");
        for (int i = 0; i < 5; ++i) {
            AccessibleTreeItem item{};
            ASSERT_TRUE(s.item(i, &item));
            EXPECT_EQ(item.group, i == 4) << i;
            EXPECT_FALSE(item.expanded) << i;
            EXPECT_EQ(item.selected, i == 2) << i;  // article 3
            EXPECT_TRUE(item.shown) << i;
            Rect box;
            EXPECT_TRUE(s.itemRect(i, &box)) << i;
        }
        AccessibleTreeItem none{};
        // Valid indexes run from 0 to count() - 1, so 5 is the first one refused.
        EXPECT_FALSE(s.item(5, &none));
    });
    // The dialog closed without a choice being made in the test, and the article stays the same.
    EXPECT_EQ(g_app.Lesson, 3);
}

TEST_F(ChooserTreeTest, ActingOnTheGroupOpensItAndOnAnArticleChoosesIt) {
    ASSERT_NE(Open(3), nullptr);
    Choose([this](const AccessibleTreeSource& s) {
        // Read before acting, since a changed number is what shows that the tree is no longer the
        // one seen earlier.
        const std::uint32_t before = s.generation();
        s.activate(4);
        EXPECT_NE(s.generation(), before);
        // The five entries plus articles 5 and 6. They come in after the heading, so the group
        // keeps index 4 and its first article takes index 5.
        ASSERT_EQ(s.count(), 7);
        AccessibleTreeItem group{}, inside{};
        ASSERT_TRUE(s.item(4, &group));
        ASSERT_TRUE(s.item(5, &inside));
        EXPECT_TRUE(group.expanded);
        EXPECT_EQ(std::u16string(inside.name), u"מאמר חמישי");
        EXPECT_GT(inside.level, group.level);
        // Index 5 exists only since the group was opened, so the order of the two activations
        // matters.
        s.activate(5);
        EXPECT_TRUE(fake::DialogEnded(dialog_));
        EXPECT_EQ(g_chooser.choice, 5);
    });
    EXPECT_EQ(fake::DialogRuns().back().answer, kIdOk);
}

}  // namespace
}  // namespace tavrel
