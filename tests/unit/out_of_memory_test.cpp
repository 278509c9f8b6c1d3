// Running out of memory outside CheckedAlloc: the reserve, the new handler and the terminate
// handler all end in CheckedAlloc's shutdown, the message first, then the settings written.
#include <gtest/gtest.h>

#include <cstdio>
#include <exception>
#include <new>

#include "app/out_of_memory.h"
#include "platform/fake/fake.h"
#include "platform/memory.h"
#include "platform/message_box.h"
#include "settings/settings_hooks.h"

namespace tavrel {
namespace {

int g_saves = 0;
std::size_t g_messagesAtSave = 0;

void RecordSave() {
    ++g_saves;
    g_messagesAtSave = fake::ShownMessages().size();
}

class OutOfMemoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fake::ResetAllocations();
        fake::ResetMessageBoxes();
        fake::ResetMessageLoop();
        oom_detail::Reset();
        g_saves = 0;
        g_messagesAtSave = 0;
        SetShutdownHook(&RecordSave);
        HoldMemoryReserve(kMemoryReserve);
    }
    void TearDown() override {
        SetShutdownHook(nullptr);
        std::set_new_handler(nullptr);
        oom_detail::Reset();
    }

    static void ExpectTheMessageThenTheSave() {
        ASSERT_EQ(fake::ShownMessages().size(), 1u);
        const fake::ShownMessage& m = fake::ShownMessages()[0];
        EXPECT_EQ(m.owner, nullptr);
        EXPECT_EQ(m.text, "There is not enough memory, aborting");
        EXPECT_EQ(m.caption, "Error");
        EXPECT_EQ(m.style, kMbIconError);
        EXPECT_EQ(g_saves, 1);
        EXPECT_EQ(g_messagesAtSave, 1u) << "the settings were written before the message";
    }
};

TEST_F(OutOfMemoryTest, TheFirstFailedNewGivesBackTheReserveAndShutsDownFromTheLoop) {
    // The allocation is retried with the reserve given back; the operation that asked goes on.
    EXPECT_NO_THROW(oom_detail::OnNewFailure());
    EXPECT_EQ(fake::HeldReserve(), 0u);
    EXPECT_TRUE(fake::ShownMessages().empty());
    EXPECT_EQ(g_saves, 0);
    // A second failure before the loop turns: nothing left to give, so it is a bad_alloc, and
    // the shutdown is still posted once.
    EXPECT_THROW(oom_detail::OnNewFailure(), std::bad_alloc);
    EXPECT_EQ(fake::RunPostedTasks(), 1);
    ExpectTheMessageThenTheSave();
    // Whatever fails after, the shutdown does not run again.
    ShutDownForLackOfMemory();
    EXPECT_EQ(g_saves, 1);
}

TEST_F(OutOfMemoryTest, ARequestLargerThanTheReserveEndsInBadAllocNotALoop) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer refuses the size itself";
#else
    std::set_new_handler(&oom_detail::OnNewFailure);
    volatile std::size_t huge = std::size_t(1) << 62;
    char* volatile kept = nullptr;
    EXPECT_THROW(kept = new char[huge], std::bad_alloc);
    delete[] kept;
    EXPECT_EQ(fake::ReserveReleases(), 1);
#endif
}

TEST_F(OutOfMemoryTest, TheShutdownGivesBackTheReserveBeforeItShowsAnything) {
    ShutDownForLackOfMemory();
    EXPECT_EQ(fake::ReserveReleases(), 1);
    ExpectTheMessageThenTheSave();
}

// A throw that escapes a function that may not throw: std::terminate with the exception.
[[gnu::noinline]] void Throw(bool outOfMemory) {
    if (outOfMemory) throw std::bad_alloc();
    throw 1;
}
void ThrowThroughNoexcept(bool outOfMemory) noexcept {
    Throw(outOfMemory);
}

void SaveAndSay() {
    RecordSave();
    std::fprintf(stderr, "saved; %zu message box(es)\n", g_messagesAtSave);
}

TEST_F(OutOfMemoryTest, AnUncaughtBadAllocShutsDownAndEndsWithZeroNotAbort) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SetShutdownHook(&SaveAndSay);
            std::set_terminate(&oom_detail::OnTerminate);
            ThrowThroughNoexcept(true);
        },
        ::testing::ExitedWithCode(0),
        "There is not enough memory, aborting\n.*saved; 0 message box");
    // Anything else still ends in abort, as before.
    EXPECT_DEATH(
        {
            std::set_terminate(&oom_detail::OnTerminate);
            ThrowThroughNoexcept(false);
        },
        "");
}

}  // namespace
}  // namespace tavrel
