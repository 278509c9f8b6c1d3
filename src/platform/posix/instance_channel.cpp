/*
 * Lets one process per user hold a name and later starts talk to it, using a lock file and a
 * Unix-domain socket in a folder private to that user. ChannelFolder picks and checks the folder
 * from which both paths are built. The holder calls ClaimName first and ListenOn only once it has
 * the claim, because listening removes any socket already there. A later start sends one line with
 * Ask and reads one line back, and ParseRequest recognises such request lines. The lock, not the
 * socket file, shows whether a holder exists.
 */
#include "platform/posix/instance_channel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace tavrel::instance {
namespace {

// The user id keeps the names of different users apart when they share one temporary folder.
std::string BaseName() {
    return "tavrel-33-" + std::to_string(static_cast<unsigned long>(::getuid()));
}

bool FillAddress(const std::string& path, sockaddr_un* addr) {
    // The terminating NUL must fit as well, hence >=. A longer path is refused, since a shortened
    // one would name a different socket.
    if (path.size() >= sizeof addr->sun_path) return false;
    std::memset(addr, 0, sizeof *addr);
    addr->sun_family = AF_UNIX;
    std::memcpy(addr->sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Owns one descriptor and closes it on every return path. Copying is deleted because two owners
// would close the same number twice.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

  private:
    int fd_;
};

// Milliseconds left until `deadline`, at least 0.
int Remaining(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// True also on hangup or error, so that the caller's next send or recv meets the condition and
// reports it.
bool WaitFor(int fd, short events, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        // The time left is worked out anew each round, so repeated signals cannot stretch the wait
        // past the deadline.
        const int n = ::poll(&p, 1, Remaining(deadline));
        if (n > 0) return (p.revents & events) != 0 || (p.revents & (POLLHUP | POLLERR)) != 0;
        if (n == 0) return false;
        if (errno != EINTR) return false;
    }
}

}  // namespace

// "raise" without a newline is incomplete, with one it is kRaise, and with any byte after the
// newline it is invalid.
Request ParseRequest(const char* data, std::size_t size) {
    const std::string_view bytes(data, size);
    const std::size_t newline = bytes.find('\n');
    // More than kMaxLine bytes without a newline are rejected, so a caller collecting input knows
    // when to stop.
    if (newline == std::string_view::npos)
        return size > kMaxLine ? Request::kInvalid : Request::kIncomplete;
    // One line and nothing after it.
    if (newline + 1 != size) return Request::kInvalid;
    const std::string_view line = bytes.substr(0, newline);
    if (line == "where") return Request::kWhere;
    if (line == "command 108") return Request::kThisWeek;
    if (line == "raise") return Request::kRaise;
    return Request::kInvalid;
}

bool IsPrivateFolder(const std::string& path, uid_t uid, std::string* reason) {
    struct stat st {};
    // lstat looks at the link itself; stat would follow it and the symbolic link test below could
    // not succeed.
    if (::lstat(path.c_str(), &st) != 0) {
        *reason = path + ": " + std::strerror(errno);
        return false;
    }
    if (S_ISLNK(st.st_mode)) {
        *reason = path + " is a symbolic link";
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        *reason = path + " is not a folder";
        return false;
    }
    if (st.st_uid != uid) {
        *reason = path + " belongs to another user";
        return false;
    }
    // Any group or other permission bit fails the test: 0700 passes, while 0750 leaves 050 and is
    // refused.
    if ((st.st_mode & 077) != 0) {
        *reason = path + " is open to other users";
        return false;
    }
    return true;
}

bool ChannelFolder(std::string* folder, std::string* reason) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // A set runtime folder is final: if it fails the check, the result is false and the temporary
    // folder is not tried.
    if (runtime != nullptr && runtime[0] != 0) {
        *folder = runtime;
        return IsPrivateFolder(*folder, ::getuid(), reason);
    }
    const char* tmp = std::getenv("TMPDIR");
    // A relative TMPDIR is ignored, as it would depend on the working directory. Trailing slashes
    // are then cut, so "/var/tmp//" becomes "/var/tmp".
    std::string base = (tmp != nullptr && tmp[0] == '/') ? tmp : "/tmp";
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    *folder = base + "/" + BaseName();
    // mkdir does not follow a link that stands at the path, and an existing folder of someone
    // else's is refused below; in a sticky temporary folder nobody else can move ours away.
    if (::mkdir(folder->c_str(), 0700) != 0 && errno != EEXIST) {
        *reason = *folder + ": " + std::strerror(errno);
        return false;
    }
    return IsPrivateFolder(*folder, ::getuid(), reason);
}

std::string SocketPath(const std::string& folder) {
    return folder + "/" + BaseName();
}

namespace {
std::string LockPath(const std::string& folder) {
    return folder + "/" + BaseName() + ".lock";
}
}  // namespace

// On kClaimed the caller owns *lockFd and must keep it open, since closing it gives up the name;
// the system does so when the process ends. In the other cases *lockFd is left untouched.
Claim ClaimName(const std::string& folder, int* lockFd) {
    const int fd =
        ::open(LockPath(folder).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return Claim::kFailed;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // Saved first because close may overwrite errno.
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? Claim::kTaken : Claim::kFailed;
    }
    *lockFd = fd;
    return Claim::kClaimed;
}

bool NameIsHeld(const std::string& folder) {
    Fd fd(::open(LockPath(folder).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    // A lock file that cannot be opened, for example because none exists yet, counts as not held.
    if (fd.get() < 0) return false;
    // A shared lock is refused only while the owner holds its exclusive one; ours goes with fd.
    return ::flock(fd.get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

// Call it only while holding the claim, or the unlink takes away the holder's socket. The
// descriptor returned is non-blocking and the caller's to close; -1 means failure.
int ListenOn(const std::string& socketPath) {
    sockaddr_un addr;
    if (!FillAddress(socketPath, &addr)) return -1;
    ::unlink(socketPath.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // The order matters: nobody can connect before listen, and by then the mode is already 0600.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::chmod(socketPath.c_str(), 0600) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool PeerUid(int fd, uid_t* uid) {
    ucred cred{};
    socklen_t size = sizeof cred;
    if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0) return false;
    *uid = cred.uid;
    return true;
}

// One deadline covers sending and receiving together. Every failure returns an empty string, which
// looks the same as an empty answer line.
std::string Ask(const std::string& socketPath, const char* request, uid_t expectedUid,
                int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    sockaddr_un addr;
    if (!FillAddress(socketPath, &addr)) return {};
    Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (fd.get() < 0) return {};
    // A local connect completes at once or fails (EAGAIN: the owner's backlog is full).
    if (::connect(fd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return {};
    // Only our own user's reader is believed.
    uid_t peer = 0;
    if (!PeerUid(fd.get(), &peer) || peer != expectedUid) return {};
    const std::size_t length = std::strlen(request);
    std::size_t sent = 0;
    while (sent < length) {
        // May send just part of the request, hence the loop. MSG_NOSIGNAL turns a closed
        // connection into an error return instead of a SIGPIPE that would end the process.
        const ssize_t n = ::send(fd.get(), request + sent, length - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!WaitFor(fd.get(), POLLOUT, deadline)) return {};
        } else {
            return {};
        }
    }
    std::string answer;
    for (;;) {
        // The answer may arrive in pieces, so the whole text is searched after each one. Anything
        // behind the first newline is dropped.
        const std::size_t newline = answer.find('\n');
        if (newline != std::string::npos)
            return newline <= kMaxLine ? answer.substr(0, newline) : std::string();
        if (answer.size() > kMaxLine) return {};
        if (!WaitFor(fd.get(), POLLIN, deadline)) return {};
        char buffer[64];
        const ssize_t n = ::recv(fd.get(), buffer, sizeof buffer, 0);
        // A connection closed before the newline discards the partial answer, while EAGAIN and
        // EINTR go round to wait again.
        if (n > 0) {
            answer.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
            return {};
        }
    }
}

}  // namespace tavrel::instance
