// Single-instance family on a per-user local socket.
//
// The running reader listens on "tavrel-33-<uid>" in $XDG_RUNTIME_DIR (the temporary folder when
// that is unset), a socket only its own user may open (UserAccessOption), and checks every peer's
// user id as well. A connection carries one request line and gets one answer line:
//
//   "where\n"        -> "main\n" (its main window is the active window), "own\n" (another of its
//                       windows, a dialog, is active) or "background\n" (none is)
//   "command 108\n"  -> "ok\n"; This Week is sent to the main window once the answer is out
//   "raise\n"        -> "ok\n"; the main window is raised and activated
//
// Anything else, or a line longer than kMaxLine, closes the connection unanswered. A socket file
// left behind by a reader that crashed is removed when nothing answers on it.
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "platform/qt/qt_single_instance.h"
#include "platform/qt/qt_window.h"
#include "platform/single_instance.h"
#include "platform/window_host.h"

namespace tavrel {
namespace {

constexpr int kMaxLine = 32;
constexpr int kConnectMs = 1000;
constexpr int kAnswerMs = 3000;
constexpr unsigned kThisWeekCommand = 108;

QString ServerName() {
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty() || !QDir(dir).exists()) dir = QDir::tempPath();
    return QDir(dir).filePath(
        QStringLiteral("tavrel-33-%1").arg(static_cast<qulonglong>(::getuid())));
}

// One request, one answer, from the second start's side. Empty on any failure.
QByteArray Ask(const QByteArray& request) {
    QLocalSocket socket;
    socket.connectToServer(ServerName());
    if (!socket.waitForConnected(kConnectMs)) return {};
    socket.write(request);
    if (!socket.waitForBytesWritten(kConnectMs)) return {};
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(kAnswerMs)) return {};
    }
    return socket.readLine(kMaxLine + 1).trimmed();
}

bool PeerIsOurUser(QLocalSocket* socket) {
    ucred cred{};
    socklen_t size = sizeof cred;
    const auto fd = static_cast<int>(socket->socketDescriptor());
    if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0) return false;
    return cred.uid == ::getuid();
}

class InstanceServer : public QLocalServer {
  public:
    InstanceServer(QWidget* mainWindow, QObject* parent) : QLocalServer(parent), main_(mainWindow) {
        setSocketOptions(QLocalServer::UserAccessOption);
        connect(this, &QLocalServer::newConnection, this, &InstanceServer::Accept);
    }
    void SetMainWindow(QWidget* mainWindow) { main_ = mainWindow; }

  private:
    void Accept() {
        while (QLocalSocket* socket = nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            if (!PeerIsOurUser(socket)) {
                socket->abort();
                continue;
            }
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
            // A peer that never finishes its line is dropped.
            QTimer::singleShot(kAnswerMs, socket, [socket] { socket->abort(); });
        }
    }

    void Read(QLocalSocket* socket) {
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > kMaxLine) socket->abort();
            return;
        }
        const QByteArray line = socket->readLine(kMaxLine + 1);
        if (!line.endsWith('\n')) {
            socket->abort();
            return;
        }
        const QByteArray request = line.chopped(1);
        if (request == "where") {
            Answer(socket, Where());
        } else if (request == "command 108") {
            Answer(socket, "ok");
            // After the answer, so the second start is not kept waiting on a dialog.
            QPointer<QWidget> main = main_;
            QTimer::singleShot(0, this, [main] {
                if (main)
                    SendMessage(qt::HandleOf(main), kWmCommand, MakeWParam(kThisWeekCommand, 0), 0);
            });
        } else if (request == "raise") {
            Answer(socket, "ok");
            if (main_) SetForegroundWindow(qt::HandleOf(main_));
        } else {
            socket->abort();
        }
    }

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

    QPointer<QWidget> main_;
};

InstanceServer* g_server = nullptr;

}  // namespace

RunningReader FindRunningReader(const char* /*className*/, const char* /*title*/) {
    // The socket stands for the window class and title: one name per user.
    const QByteArray where = Ask("where\n");
    if (where == "main") return RunningReader::kMainInForeground;
    if (where == "own") return RunningReader::kOwnWindowInFront;
    if (where == "background") return RunningReader::kInBackground;
    return RunningReader::kNone;
}

bool SendCommandToRunningReader(unsigned command) {
    if (command != kThisWeekCommand) return false;  // the running reader takes no other
    return Ask("command 108\n") == "ok";
}

bool BringRunningReaderForward() {
    return Ask("raise\n") == "ok";
}

bool ListenForOtherStarts(WindowHandle mainWindow, const char* /*className*/) {
    if (g_server) {
        g_server->SetMainWindow(qt::WidgetOf(mainWindow));
        if (g_server->isListening()) return true;
    } else {
        g_server = new InstanceServer(qt::WidgetOf(mainWindow), QCoreApplication::instance());
    }
    const QString name = ServerName();
    if (g_server->listen(name)) return true;
    if (g_server->serverError() == QAbstractSocket::AddressInUseError) {
        // Someone holds the name: a live reader answers; a dead one left its socket file behind.
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(kConnectMs)) return false;
        QLocalServer::removeServer(name);
        if (g_server->listen(name)) return true;
    }
    return false;
}

namespace qt {
void StopListeningForOtherStarts() {
    delete g_server;  // closing the server removes its socket file
    g_server = nullptr;
}
}  // namespace qt

}  // namespace tavrel
