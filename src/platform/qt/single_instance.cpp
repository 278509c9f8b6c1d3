// Single-instance family on a per-user local socket (the channel itself: platform/posix/
// instance_channel.h).
//
// ClaimSingleInstance takes the name and starts listening at once, so that a start racing this
// one finds the socket and waits for its answer; requests are answered from the event loop, once
// the main window exists. Until then, and after the main window is gone, connections are closed
// unanswered and the other start tries again.
//
// The listener is our own descriptor under a QSocketNotifier, not a QLocalServer: a failed
// accept (no descriptors left) must never close it. At most kMaxConnections connections are
// served at a time, each for at most kIdleMs; every peer's user id is checked.
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QByteArray>
#include <QLocalSocket>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/posix/instance_channel.h"
#include "platform/qt/qt_single_instance.h"
#include "platform/qt/qt_window.h"
#include "platform/single_instance.h"
#include "platform/window_host.h"

namespace tavrel {
namespace {

constexpr int kAnswerMs = 3000;        // one conversation, from the second start's side
constexpr int kWaitForOwnerMs = 5000;  // how long a second start waits for the owner to answer
constexpr int kRetryMs = 50;
constexpr int kIdleMs = 1000;  // a real peer sends its line at once
constexpr int kMaxConnections = 8;
constexpr int kAcceptPauseMs = 100;
constexpr unsigned kThisWeekCommand = 108;

class InstanceServer : public QObject {
  public:
    InstanceServer(int listenFd, std::string socketPath, QObject* parent)
        : QObject(parent),
          fd_(listenFd),
          path_(std::move(socketPath)),
          notifier_(listenFd, QSocketNotifier::Read, this) {
        connect(&notifier_, &QSocketNotifier::activated, this, &InstanceServer::Accept);
    }
    ~InstanceServer() override {
        ::close(fd_);
        ::unlink(path_.c_str());
    }
    void SetMainWindow(QWidget* mainWindow) { main_ = mainWindow; }
    int Connections() const { return connections_; }

  private:
    void Accept() {
        while (connections_ < kMaxConnections) {
            const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return;
                // Out of descriptors (or a peer that left before it was taken): the listener
                // stays; it looks again a little later rather than spinning.
                PauseAccepting();
                return;
            }
            uid_t uid = 0;
            if (!instance::PeerUid(fd, &uid) || uid != ::getuid()) {
                ::close(fd);
                continue;
            }
            Serve(fd);
        }
        // Full: the rest wait in the backlog until a connection ends.
        notifier_.setEnabled(false);
    }

    void PauseAccepting() {
        notifier_.setEnabled(false);
        QTimer::singleShot(kAcceptPauseMs, this, [this] { Resume(); });
    }

    void Resume() {
        if (connections_ < kMaxConnections) notifier_.setEnabled(true);
    }

    void Serve(int fd) {
        auto* socket = new QLocalSocket(this);
        if (!socket->setSocketDescriptor(fd)) {
            ::close(fd);
            delete socket;
            return;
        }
        ++connections_;
        connect(socket, &QObject::destroyed, this, [this] {
            --connections_;
            Resume();
        });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto received = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, this,
                [this, socket, received] { Read(socket, received.get()); });
        // A peer that never finishes its line is dropped.
        QTimer::singleShot(kIdleMs, socket, [socket] { Drop(socket); });
        if (socket->bytesAvailable() > 0) Read(socket, received.get());
    }

    static void Drop(QLocalSocket* socket) {
        socket->abort();
        socket->deleteLater();
    }

    void Read(QLocalSocket* socket, QByteArray* received) {
        if (socket->state() != QLocalSocket::ConnectedState) return;
        *received += socket->read(instance::kMaxLine + 2 - received->size());
        const instance::Request request =
            instance::ParseRequest(received->constData(), std::size_t(received->size()));
        if (request == instance::Request::kIncomplete) return;
        // Without a main window there is nobody to hand over to yet (or any more): the other
        // start asks again.
        if (request == instance::Request::kInvalid || !MainWindowShown()) {
            Drop(socket);
            return;
        }
        switch (request) {
            case instance::Request::kWhere:
                Answer(socket, Where());
                break;
            case instance::Request::kThisWeek: {
                Answer(socket, "ok");
                // After the answer, so the second start is not kept waiting on a dialog.
                QPointer<QWidget> main = main_;
                QTimer::singleShot(0, this, [main] {
                    if (main)
                        SendMessage(qt::HandleOf(main), kWmCommand, MakeWParam(kThisWeekCommand, 0),
                                    0);
                });
                break;
            }
            case instance::Request::kRaise:
                Answer(socket, "ok");
                SetForegroundWindow(qt::HandleOf(main_));
                break;
            default:
                Drop(socket);
        }
    }

    bool MainWindowShown() const { return main_ && main_->isVisible(); }

    QByteArray Where() const {
        QWidget* active = QApplication::activeWindow();
        if (!active) return "background";
        return active == main_.data() ? "main" : "own";
    }

    static void Answer(QLocalSocket* socket, const QByteArray& answer) {
        socket->write(answer + '\n');
        socket->flush();
        socket->disconnectFromServer();
    }

    int fd_;
    std::string path_;
    QSocketNotifier notifier_;
    QPointer<QWidget> main_;
    int connections_ = 0;
};

struct Channel {
    bool known = false;  // the folder has been looked for
    bool usable = false;
    std::string folder;
    int lockFd = -1;  // held for the life of the process once claimed
    InstanceServer* server = nullptr;
};

Channel& TheChannel() {
    static Channel channel;
    return channel;
}

// The folder, found once; a start that cannot have a safe one says so once.
bool Folder(std::string* folder) {
    Channel& c = TheChannel();
    if (!c.known) {
        c.known = true;
        std::string reason;
        c.usable = instance::ChannelFolder(&c.folder, &reason);
        if (!c.usable)
            std::fprintf(stderr,
                         "tavrel-33: no private folder for the single-instance channel (%s); "
                         "running without handing over to other starts\n",
                         reason.c_str());
    }
    *folder = c.folder;
    return c.usable;
}

InstanceClaim Claim() {
    Channel& c = TheChannel();
    if (c.server) return InstanceClaim::kClaimed;
    std::string folder;
    if (!Folder(&folder)) return InstanceClaim::kUnavailable;
    if (c.lockFd < 0) {
        switch (instance::ClaimName(folder, &c.lockFd)) {
            case instance::Claim::kClaimed:
                break;
            case instance::Claim::kTaken:
                return InstanceClaim::kTaken;
            case instance::Claim::kFailed:
                std::fprintf(stderr,
                             "tavrel-33: cannot take the single-instance lock in %s; running "
                             "without handing over to other starts\n",
                             folder.c_str());
                return InstanceClaim::kUnavailable;
        }
    }
    const std::string path = instance::SocketPath(folder);
    const int fd = instance::ListenOn(path);
    if (fd < 0) {
        std::fprintf(stderr,
                     "tavrel-33: cannot listen on %s; running without handing over to other "
                     "starts\n",
                     path.c_str());
        return InstanceClaim::kUnavailable;
    }
    c.server = new InstanceServer(fd, path, QCoreApplication::instance());
    return InstanceClaim::kClaimed;
}

// One request and its answer, from a second start.
std::string Ask(const char* request) {
    std::string folder;
    if (!Folder(&folder)) return {};
    return instance::Ask(instance::SocketPath(folder), request, ::getuid(), kAnswerMs);
}

}  // namespace

InstanceClaim ClaimSingleInstance(const char* /*className*/) {
    return Claim();
}

RunningReader FindRunningReader(const char* /*className*/, const char* /*title*/) {
    // The socket stands for the window class and title: one name per user.
    std::string folder;
    if (!Folder(&folder)) return RunningReader::kNone;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitForOwnerMs);
    for (;;) {
        const std::string where = Ask("where\n");
        if (where == "main") return RunningReader::kMainInForeground;
        if (where == "own") return RunningReader::kOwnWindowInFront;
        if (where == "background") return RunningReader::kInBackground;
        // Not answering: still starting, closing, or gone. Only an owner that is still there is
        // waited for.
        if (!instance::NameIsHeld(folder)) return RunningReader::kNone;
        if (std::chrono::steady_clock::now() >= deadline) {
            std::fprintf(stderr,
                         "tavrel-33: a reader holds the single-instance name but does not "
                         "answer\n");
            return RunningReader::kNone;
        }
        QThread::msleep(kRetryMs);
    }
}

bool SendCommandToRunningReader(unsigned command) {
    if (command != kThisWeekCommand) return false;  // the running reader takes no other
    return Ask("command 108\n") == "ok";
}

bool BringRunningReaderForward() {
    return Ask("raise\n") == "ok";
}

bool ListenForOtherStarts(WindowHandle mainWindow, const char* /*className*/) {
    if (Claim() != InstanceClaim::kClaimed) return false;
    TheChannel().server->SetMainWindow(qt::WidgetOf(mainWindow));
    return true;
}

namespace qt {
void StopListeningForOtherStarts() {
    Channel& c = TheChannel();
    delete c.server;  // removes the socket file
    c.server = nullptr;
    if (c.lockFd >= 0) ::close(c.lockFd);
    c.lockFd = -1;
    c.known = false;
}
int SingleInstanceConnections() {
    return TheChannel().server ? TheChannel().server->Connections() : 0;
}
}  // namespace qt

}  // namespace tavrel
