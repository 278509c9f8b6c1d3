// The single-instance channel without Qt: where it lives, how a start claims it, the requests and
// answers it carries, and the second start's side of a conversation.
//
// One name per user. The start that takes the lock file first ("tavrel-33-<uid>.lock", flock,
// held until the process ends) owns the name and listens on the socket beside it
// ("tavrel-33-<uid>"); every other start talks to that socket. Taking a flock is atomic and the
// kernel drops it when its holder dies, so neither a race of starts nor a crash leaves two owners
// or none. Both files sit in $XDG_RUNTIME_DIR or, without it, in a folder of our own under the
// temporary folder; either must be a real folder owned by this user that nobody else may enter.
//
// A connection carries one request line and gets one answer line (at most kMaxLine bytes each):
//
//   "where\n"        -> "main\n" (the main window is the active window), "own\n" (another of the
//                       reader's windows is) or "background\n" (none is)
//   "command 108\n"  -> "ok\n" (This Week)
//   "raise\n"        -> "ok\n"
//
// Anything else is refused: the connection is closed unanswered.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace tavrel::instance {

inline constexpr std::size_t kMaxLine = 32;

enum class Request { kIncomplete, kInvalid, kWhere, kThisWeek, kRaise };

// The request in the bytes a connection has sent so far: kIncomplete while no newline has come
// and the line may still fit, kInvalid for anything but exactly one known line.
Request ParseRequest(const char* data, std::size_t size);

// The folder the channel lives in, made (0700) when it is our own folder under the temporary
// folder. False, with the reason, when no safe folder can be had.
bool ChannelFolder(std::string* folder, std::string* reason);

// True when `path` is a folder (not a link) owned by `uid` with no access for group or others.
bool IsPrivateFolder(const std::string& path, uid_t uid, std::string* reason);

std::string SocketPath(const std::string& folder);

enum class Claim { kClaimed, kTaken, kFailed };
// Takes the name: the lock's descriptor goes to *lockFd (kept open for the life of the process).
Claim ClaimName(const std::string& folder, int* lockFd);
// True when some process holds the name.
bool NameIsHeld(const std::string& folder);

// The owner's listening socket at SocketPath (any file left there is removed first); -1 on
// failure. Non-blocking, close-on-exec, readable and writable by the owner only.
int ListenOn(const std::string& socketPath);

// The peer's user id on a connected local socket; false when it cannot be learnt.
bool PeerUid(int fd, uid_t* uid);

// One request and its answer line (without the newline), from the second start's side. Empty
// when nobody listens, the listener is not `expectedUid`, or no full answer came within
// `timeoutMs`.
std::string Ask(const std::string& socketPath, const char* request, uid_t expectedUid,
                int timeoutMs);

}  // namespace tavrel::instance
