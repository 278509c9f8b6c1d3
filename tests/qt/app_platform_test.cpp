// The Qt side of the single-instance channel, the shell and the window placement, with real
// sockets and widgets. The "second start" runs on a thread of its own while this thread serves
// the running reader's event loop, as two processes would.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLocalSocket>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include "platform/qt/dialog_host.h"
#include "platform/qt/qt_single_instance.h"
#include "platform/qt/qt_window.h"
#include "platform/shell.h"
#include "platform/single_instance.h"
#include "platform/window.h"
#include "platform/window_placement.h"
#include "url_handler_stub.h"

namespace tavrel {
namespace {

QString SocketPath() {
    return QDir(qEnvironmentVariable("XDG_RUNTIME_DIR"))
        .filePath(QStringLiteral("tavrel-33-%1").arg(::getuid()));
}

// Runs `work` on another thread and keeps this thread's event loop going until it is done.
template <typename F>
auto FromSecondStart(F work) {
    auto result = std::async(std::launch::async, work);
    while (result.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return result.get();
}

// What a raw peer gets back for one line sent on the channel (empty: closed unanswered).
QByteArray RawRequest(const QByteArray& line) {
    return FromSecondStart([line] {
        QLocalSocket socket;
        socket.connectToServer(SocketPath());
        if (!socket.waitForConnected(1000)) return QByteArray("no connection");
        socket.write(line);
        socket.waitForBytesWritten(1000);
        QByteArray answer;
        while (socket.waitForReadyRead(1500)) answer += socket.readAll();
        return answer;
    });
}

class SingleInstanceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        main_.setWindowTitle(QStringLiteral("Tavrel - 33"));
        main_.resize(200, 100);
        main_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main_));
        ASSERT_TRUE(ListenForOtherStarts(qt::HandleOf(&main_), "Tavrel - 33"));
    }
    void TearDown() override { qt::StopListeningForOtherStarts(); }

    QWidget main_;
};

TEST_F(SingleInstanceTest, TheSecondStartLearnsWhereTheRunningReadersWindowsStand) {
    main_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main_));
    EXPECT_EQ(FromSecondStart([] { return FindRunningReader("Tavrel - 33", "Tavrel - 33"); }),
              RunningReader::kMainInForeground);

    QWidget dialog(&main_, Qt::Dialog);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // A dialog counts as active while its owner is, before its own activation has arrived.
    QTRY_COMPARE(QApplication::activeWindow(), &dialog);
    EXPECT_EQ(FromSecondStart([] { return FindRunningReader("Tavrel - 33", "Tavrel - 33"); }),
              RunningReader::kOwnWindowInFront);
}

TEST_F(SingleInstanceTest, RaiseBringsTheMainWindowForwardAndOnlyThisWeekIsHandedOver) {
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_TRUE(FromSecondStart([] { return BringRunningReaderForward(); }));
    QTRY_COMPARE(QApplication::activeWindow(), &main_);
    // No other command goes through, and the request never leaves the second start.
    EXPECT_FALSE(FromSecondStart([] { return SendCommandToRunningReader(Command{109}); }));
}

TEST_F(SingleInstanceTest, AnythingButTheThreeRequestsIsRefusedUnanswered) {
    const QByteArray where = RawRequest("where\n");
    EXPECT_TRUE(where == "main\n" || where == "own\n" || where == "background\n")
        << where.toStdString();
    const QByteArray refused[] = {
        "command 109\n", "command 108 now\n",         "WHERE\n",
        "raise",         QByteArray(200, 'x') + '\n', QByteArray("where\0\n", 7)};
    for (const QByteArray& line : refused)
        EXPECT_EQ(RawRequest(line), QByteArray()) << line.toStdString();
}

TEST_F(SingleInstanceTest, HeldConnectionsNeitherStopTheListenerNorKeepOtherStartsOut) {
    // Far more idle connections than the reader serves at once, each never sending a line.
    std::vector<int> held;
    const QByteArray path = SocketPath().toLocal8Bit();
    for (int i = 0; i < 200; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, path.constData(), sizeof addr.sun_path - 1);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(fd);  // the backlog is full: the rest are refused by the kernel
            continue;
        }
        held.push_back(fd);
    }
    QTest::qWait(200);
    EXPECT_LE(qt::SingleInstanceConnections(), 8);
    // The idle ones time out, so a real start gets its answer within its wait.
    EXPECT_NE(FromSecondStart([] { return FindRunningReader("Tavrel - 33", "Tavrel - 33"); }),
              RunningReader::kNone);
    EXPECT_TRUE(QFile::exists(SocketPath()));
    for (int fd : held) ::close(fd);
}

TEST(SingleInstance, NobodyListeningOrAStaleSocketMeansNoRunningReader) {
    EXPECT_EQ(FindRunningReader("Tavrel - 33", "Tavrel - 33"), RunningReader::kNone);
    // A socket file left by a reader that died: bound once, never listened on, never removed.
    const QByteArray path = SocketPath().toLocal8Bit();
    ::unlink(path.constData());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.constData(), sizeof addr.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(SocketPath()));
    EXPECT_EQ(FindRunningReader("Tavrel - 33", "Tavrel - 33"), RunningReader::kNone);
    // The next reader takes the name over; it answers once its main window is shown.
    QWidget main;
    ASSERT_TRUE(ListenForOtherStarts(qt::HandleOf(&main), "Tavrel - 33"));
    EXPECT_EQ(RawRequest("where\n"), QByteArray());
    main.show();
    EXPECT_NE(FromSecondStart([] { return FindRunningReader("Tavrel - 33", "Tavrel - 33"); }),
              RunningReader::kNone);
    qt::StopListeningForOtherStarts();
}

TEST(Shell, AddressesReachTheHandlerByteForByte) {
    qt_test::UrlHandlerStub handler;
    // Escapes of unreserved characters, escaped delimiters and a query, each as it was built.
    const std::vector<std::string> addresses = {
        "https://www.korvane.example/cgi-bin/upgrade?p=windows/Korvane/Tavrel+%2D+33&v=1.84a",
        "http://example.com/a%2Fb%7E%41?q=%2d%2D&r=a+b#%2E",
        "https://www.korvane.example",
    };
    for (const std::string& address : addresses)
        EXPECT_TRUE(OpenAddress(address.c_str())) << address;
    EXPECT_EQ(handler.Addresses(addresses.size()), addresses);
}

TEST(Shell, OnlyWebAddressesAreHandedOn) {
    qt_test::UrlHandlerStub handler;
    // Each of these would reach a handler other than the browser (or none); none may be opened.
    const char* refused[] = {nullptr,
                             "",
                             "file:///etc/passwd",
                             "javascript:alert(1)",
                             "ftp://example.com/x",
                             "mailto:someone@example.com",
                             "/usr/bin/xterm",
                             "http://",
                             "https:///path"};
    for (const char* address : refused)
        EXPECT_FALSE(OpenAddress(address)) << (address ? address : "(null)");
    EXPECT_TRUE(OpenAddress("https://example.com/last"));
    EXPECT_EQ(handler.Addresses(), std::vector<std::string>{"https://example.com/last"})
        << "none of the refused addresses reached the handler";
    EXPECT_EQ(PlatformId(), 2);
}

TEST(WindowPlacementQt, ShowStatesAndTheRestoredRectangleRoundTrip) {
    QWidget window;
    const WindowHandle h = qt::HandleOf(&window);
    ShowWindowState(h, kSwShowNormal);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Once framed, the outer rectangle asked for is the outer rectangle got, frame included.
    MoveWindowOuter(h, 40, 30, 420, 310, true);
    Rect outer;
    ASSERT_TRUE(GetWindowOuterRect(h, &outer));
    EXPECT_EQ(outer.right - outer.left, 420);
    EXPECT_EQ(outer.bottom - outer.top, 310);
    WindowPlacement placement;
    ASSERT_TRUE(GetWindowPlacement(h, &placement));
    EXPECT_EQ(placement.showCmd, kSwShowNormal);
    EXPECT_EQ(placement.normalPosition.right - placement.normalPosition.left, 420);

    ShowWindowState(h, kSwShowMaximized);
    QTRY_VERIFY(window.isMaximized());
    ASSERT_TRUE(GetWindowPlacement(h, &placement));
    EXPECT_EQ(placement.showCmd, kSwShowMaximized);
    // The restored size is kept, whatever the state.
    EXPECT_EQ(placement.normalPosition.right - placement.normalPosition.left, 420);
    EXPECT_EQ(placement.normalPosition.bottom - placement.normalPosition.top, 310);

    ShowWindowState(h, kSwShowMinimized);
    QTRY_VERIFY(window.isMinimized());
    ASSERT_TRUE(GetWindowPlacement(h, &placement));
    EXPECT_EQ(placement.showCmd, kSwShowMinimized);
    EXPECT_FALSE(GetWindowPlacement(nullptr, &placement));
}

// A dialog layout as a later dialog family registers it: a HostDialog around the handlers.
int RunTestDialog(const dlgres::DialogLayout& layout, WindowHandle owner,
                  const DialogHandlers& handlers, void* context) {
    qt::HostDialog dialog(layout, qt::WidgetOf(owner), handlers);
    // The handler answers Enter by ending the dialog with what its context holds.
    QTimer::singleShot(0, &dialog, [&] { dialog.Ok(); });
    return qt::RunModal(dialog, context);
}

int g_testAnswer = 0;

TEST(DialogHost, ARegisteredLayoutRunsModallyAndReturnsWhatCloseDialogGave) {
    constexpr dlgres::DialogLayout kTest = {9001, u"Test", nullptr, 0, 40, 20, nullptr, 0};
    EXPECT_EQ(RunDialog(kTest, nullptr, {}), -1) << "no runner registered yet";
    qt::RegisterDialogRunner(kTest.id, RunTestDialog);
    DialogHandlers handlers;
    handlers.opened = [](WindowHandle, void* context) {
        g_testAnswer = *static_cast<int*>(context);
        return false;
    };
    handlers.ok = [](WindowHandle dialog) { CloseDialog(dialog, g_testAnswer); };
    for (int answer : {47, 0x12345678})
        EXPECT_EQ(RunDialog(kTest, nullptr, handlers, &answer), answer);
}

}  // namespace
}  // namespace tavrel
