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
// served at a time, each for at most kIdleMs; every peer's user id is checked. Each connection is
// a plain descriptor under a notifier too: one short line in, one short word out, for which Qt
// Network (and the libraries it loads at start) would be a lot to carry.
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include <QApplication>
#include <QByteArray>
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
#include "platform/qt/main_window.h"
#include "platform/qt/qt_single_instance.h"
#include "platform/qt/qt_window.h"
#include "platform/single_instance.h"

namespace tavrel {
namespace {

constexpr int kAnswerMs = 3000;        // one conversation, from the second start's side
constexpr int kWaitForOwnerMs = 5000;  // how long a second start waits for the owner to answer
constexpr int kRetryMs = 50;
constexpr int kIdleMs = 1000;  // a real peer sends its line at once
constexpr int kMaxConnections = 8;
constexpr int kAcceptPauseMs = 100;
constexpr Command kThisWeekCommand{108};

// One accepted connection: reads one request line (at most kMaxLine bytes and its end), then
// is answered or dropped; a peer that has not finished its line within kIdleMs is dropped.
class Connection : public QObject {
    Q_OBJECT

  public:
    Connection(int fd, QObject* parent)
        : QObject(parent), fd_(fd), notifier_(fd, QSocketNotifier::Read, this) {
        connect(&notifier_, &QSocketNotifier::activated, this, &Connection::ReadAvailable);
        QTimer::singleShot(kIdleMs, this, &Connection::Drop);
    }
    ~Connection() override { ::close(fd_); }

    void ReadAvailable() {
        if (done_) return;
        char buffer[instance::kMaxLine + 2];
        for (;;) {
            const std::size_t room = sizeof buffer - received_.size();
            if (room == 0) break;
            const ssize_t n = ::read(fd_, buffer, room);
            if (n > 0) {
                received_.append(buffer, std::size_t(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            Drop();  // the peer left, or the connection failed
            return;
        }
        const instance::Request request =
            instance::ParseRequest(received_.data(), received_.size());
        if (request == instance::Request::kIncomplete) return;
        done_ = true;
        notifier_.setEnabled(false);
        emit Line(request);
    }

    // The answer is a word and a newline, which a fresh socket's buffer always takes whole.
    void Answer(const QByteArray& answer) {
        const QByteArray line = answer + '\n';
        ssize_t n;
        do n = ::send(fd_, line.constData(), std::size_t(line.size()), MSG_NOSIGNAL);
        while (n < 0 && errno == EINTR);
        ::shutdown(fd_, SHUT_RDWR);
        Drop();
    }

    void Drop() {
        done_ = true;
        notifier_.setEnabled(false);
        deleteLater();
    }

  signals:
    void Line(instance::Request request);

  private:
    int fd_;
    QSocketNotifier notifier_;
    std::string received_;
    bool done_ = false;
};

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
        auto* connection = new Connection(fd, this);
        ++connections_;
        connect(connection, &QObject::destroyed, this, [this] {
            --connections_;
            Resume();
        });
        connect(connection, &Connection::Line, this,
                [this, connection](instance::Request request) { Handle(connection, request); });
        connection->ReadAvailable();
    }

    void Handle(Connection* connection, instance::Request request) {
        // Without a main window there is nobody to hand over to yet (or any more): the other
        // start asks again.
        if (request == instance::Request::kInvalid || !MainWindowShown()) {
            connection->Drop();
            return;
        }
        switch (request) {
            case instance::Request::kWhere:
                connection->Answer(Where());
                break;
            case instance::Request::kThisWeek: {
                connection->Answer("ok");
                // After the answer, so the second start is not kept waiting on a dialog.
                QPointer<QWidget> main = main_;
                QTimer::singleShot(0, this, [main] {
                    if (auto* window = qobject_cast<qt::MainWindow*>(main.data()))
                        window->DeliverCommand(kThisWeekCommand);
                });
                break;
            }
            case instance::Request::kRaise:
                connection->Answer("ok");
                if (main_) {
                    if (main_->isMinimized())
                        main_->setWindowState(main_->windowState() & ~Qt::WindowMinimized);
                    main_->show();
                    main_->raise();
                    main_->activateWindow();
                }
                break;
            default:
                connection->Drop();
        }
    }

    bool MainWindowShown() const { return main_ && main_->isVisible(); }

    QByteArray Where() const {
        QWidget* active = QApplication::activeWindow();
        if (!active) return "background";
        return active == main_.data() ? "main" : "own";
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

bool SendCommandToRunningReader(Command command) {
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

#include "single_instance.moc"
