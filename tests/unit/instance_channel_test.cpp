// The single-instance channel without Qt: the request parser, the private folder, the claim and
// the second start's side of a conversation, against stand-in listeners on real sockets.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/posix/instance_channel.h"

namespace tavrel::instance {
namespace {

// Tests the channel from its smallest part upwards: bytes to a request, the folder that holds the
// socket, the claim on the name, then a question asked over a real socket. Parser cases are plain
// data run through one parameterized test. The other tests each get a fresh temporary folder,
// removed afterwards, so claims and sockets do not meet between tests. For conversations a
// listener thread plays the first instance while the test thread calls Ask as the second start.
struct ParseCase {
    const char* name;
    std::string bytes;
    Request expected;
};

class ParseRequestTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseRequestTest, TakesExactlyTheThreeLines) {
    const ParseCase& c = GetParam();
    // Pointer and size are passed, not a C string, so that the case with a NUL inside reaches the
    // parser whole.
    EXPECT_EQ(ParseRequest(c.bytes.data(), c.bytes.size()), c.expected);
}

// The limit is 32 bytes without a newline: 32 may still become a request, 33 may not. A newline
// must be the last byte, so anything after it is invalid. The explicit length 7 keeps the NUL and
// the newline behind it in the string. Names become part of the test names, so they must be unique
// and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseRequestTest,
    ::testing::Values(ParseCase{"Where", "where\n", Request::kWhere},
                      ParseCase{"ThisWeek", "command 108\n", Request::kThisWeek},
                      ParseCase{"Raise", "raise\n", Request::kRaise},
                      ParseCase{"Nothing", "", Request::kIncomplete},
                      ParseCase{"NoNewlineYet", "wher", Request::kIncomplete},
                      ParseCase{"LongestIncomplete", std::string(32, 'x'), Request::kIncomplete},
                      ParseCase{"TooLongWithoutNewline", std::string(33, 'x'), Request::kInvalid},
                      ParseCase{"OtherCommand", "command 109\n", Request::kInvalid},
                      ParseCase{"Capitals", "WHERE\n", Request::kInvalid},
                      ParseCase{"CarriageReturn", "where\r\n", Request::kInvalid},
                      ParseCase{"TwoLines", "where\nraise\n", Request::kInvalid},
                      ParseCase{"TrailingBytes", "raise\nx", Request::kInvalid},
                      ParseCase{"EmbeddedNul", std::string("where\0\n", 7), Request::kInvalid},
                      ParseCase{"EmptyLine", "\n", Request::kInvalid}),
    [](const auto& info) { return std::string(info.param.name); });

class TempFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable
        // array.
        char tmpl[] = "/tmp/tavrel-channel-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root_ = tmpl;
    }
    void TearDown() override {
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    std::string root_;
};

using PrivateFolderTest = TempFolder;

TEST_F(PrivateFolderTest, OnlyARealFolderOfOurOwnThatNobodyElseMayEnter) {
    std::string reason;
    const std::string own = root_ + "/own", open = root_ + "/open", link = root_ + "/link",
                      file = root_ + "/file";
    ASSERT_EQ(::mkdir(own.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(open.c_str(), 0700), 0);
    // chmod is not subject to the umask, which could have removed the group bit from mkdir's mode.
    // 0710 gives the group nothing but entry, and that is already too much.
    ASSERT_EQ(::chmod(open.c_str(), 0710), 0);
    // The link leads to the folder that passes, so it can be refused for nothing but being a link.
    ASSERT_EQ(::symlink(own.c_str(), link.c_str()), 0);
    std::FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);

    EXPECT_TRUE(IsPrivateFolder(own, ::getuid(), &reason)) << reason;
    EXPECT_FALSE(IsPrivateFolder(open, ::getuid(), &reason));
    EXPECT_NE(reason.find("open to other users"), std::string::npos) << reason;
    EXPECT_FALSE(IsPrivateFolder(link, ::getuid(), &reason));
    EXPECT_NE(reason.find("symbolic link"), std::string::npos) << reason;
    EXPECT_FALSE(IsPrivateFolder(file, ::getuid(), &reason));
    EXPECT_FALSE(IsPrivateFolder(root_ + "/missing", ::getuid(), &reason));
    // Asking on behalf of uid + 1 stands for a foreign owner without needing the rights to create
    // one.
    EXPECT_FALSE(IsPrivateFolder(own, ::getuid() + 1, &reason));
    EXPECT_NE(reason.find("another user"), std::string::npos) << reason;
}

TEST_F(PrivateFolderTest, WithoutARuntimeFolderOurOwnIsMadeUnderTheTemporaryFolder) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // Copied at once, because the pointer from getenv need not survive the unsetenv below.
    const std::string savedRuntime = runtime ? runtime : "";
    ::unsetenv("XDG_RUNTIME_DIR");
    ::setenv("TMPDIR", root_.c_str(), 1);
    std::string folder, reason;
    EXPECT_TRUE(ChannelFolder(&folder, &reason)) << reason;
    EXPECT_EQ(folder, root_ + "/tavrel-33-" + std::to_string(::getuid()));
    struct stat st {};
    ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Found again as it is; one that others may enter, or a link, is refused and left alone.
    EXPECT_TRUE(ChannelFolder(&folder, &reason)) << reason;
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    EXPECT_FALSE(ChannelFolder(&folder, &reason));
    ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
    // The mode is still 0755: a refused folder must not be quietly repaired.
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    ASSERT_EQ(::rmdir(folder.c_str()), 0);
    // The target is a private folder of the same user, yet a link in the expected place must be
    // refused.
    ASSERT_EQ(::symlink(root_.c_str(), folder.c_str()), 0);
    EXPECT_FALSE(ChannelFolder(&folder, &reason));
    ::unsetenv("TMPDIR");
    if (!savedRuntime.empty()) ::setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
}

using ClaimTest = TempFolder;

TEST_F(ClaimTest, OneHolderAtATimeAndTheNameIsFreeOnceItsHolderIsGone) {
    int first = -1, second = -1;
    EXPECT_FALSE(NameIsHeld(root_));
    ASSERT_EQ(ClaimName(root_, &first), Claim::kClaimed);
    EXPECT_TRUE(NameIsHeld(root_));
    EXPECT_EQ(ClaimName(root_, &second), Claim::kTaken);
    // A failed claim leaves the output descriptor untouched. Closing the first descriptor is what
    // frees the name, with no separate release call.
    EXPECT_EQ(second, -1);
    ::close(first);
    EXPECT_FALSE(NameIsHeld(root_));
    ASSERT_EQ(ClaimName(root_, &second), Claim::kClaimed);
    ::close(second);
}

// A stand-in listener: accepts one connection, reads the request and answers `answer`.
class StandIn {
  public:
    // The socket listens before the constructor returns, so Ask can connect even if the thread has
    // not reached accept yet.
    StandIn(const std::string& path, std::string answer) : fd_(ListenOn(path)) {
        if (fd_ < 0) return;
        thread_ = std::thread([this, answer] {
            int client = -1;
            // Failed accepts are retried 1 ms apart and given up after 2000, about two seconds, so
            // that the join in the destructor can come to an end.
            for (int i = 0; i < 2000 && client < 0; ++i) {
                client = ::accept(fd_, nullptr, nullptr);
                if (client < 0) ::usleep(1000);
            }
            if (client < 0) return;
            // The request is read but not checked. The asker may have gone by the time the answer
            // is sent; MSG_NOSIGNAL turns that into an error return where SIGPIPE would end the
            // test program.
            char buffer[64];
            ::recv(client, buffer, sizeof buffer, 0);
            ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
            ::close(client);
        });
    }
    ~StandIn() {
        // The thread uses fd_ in accept, so it is joined before the descriptor is closed.
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) ::close(fd_);
    }
    bool ok() const { return fd_ >= 0; }

  private:
    int fd_;
    std::thread thread_;
};

using AskTest = TempFolder;

TEST_F(AskTest, AnAnswerCountsOnlyFromOurOwnUser) {
    const std::string path = SocketPath(root_);
    {
        StandIn listener(path, "main\n");
        ASSERT_TRUE(listener.ok());
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        // The answer comes back without its newline.
        EXPECT_EQ(Ask(path, "where\n", ::getuid(), 2000), "main");
    }
    {
        // The same listener as seen by a start of another user: its answer is not believed.
        StandIn listener(path, "main\n");
        ASSERT_TRUE(listener.ok());
        EXPECT_EQ(Ask(path, "where\n", ::getuid() + 1, 2000), "");
    }
}

TEST_F(AskTest, NoListenerAStaleSocketOrASilentOneGiveNoAnswer) {
    const std::string path = SocketPath(root_);
    EXPECT_EQ(Ask(path, "where\n", ::getuid(), 500), "");
    // A socket file left by a listener that died.
    ::close(ListenOn(path));
    // The file still exists but nobody listens, so connecting fails.
    EXPECT_EQ(Ask(path, "where\n", ::getuid(), 500), "");
    {
        StandIn listener(path, "mai");  // no newline: never a full answer
        ASSERT_TRUE(listener.ok());
        EXPECT_EQ(Ask(path, "where\n", ::getuid(), 500), "");
    }
    {
        // A complete line this time, but 40 characters are too long for an answer.
        StandIn listener(path, std::string(40, 'x') + "\n");
        ASSERT_TRUE(listener.ok());
        EXPECT_EQ(Ask(path, "where\n", ::getuid(), 500), "");
    }
}

}  // namespace
}  // namespace tavrel::instance
