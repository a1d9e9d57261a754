#include "framework/SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <utility>

#include "framework/Timer.h"

namespace {

// The one byte of an answer.
constexpr char kCameForward = '+';

// False when the path does not fit a socket's address.
bool SocketAddress(const FolderItem& file, sockaddr_un& address) {
  if (!file.IsValid()) return false;
  const std::string path = file.Path().string();
  if (path.size() >= sizeof address.sun_path) return false;
  address = {};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

void Reply(int caller) {
  // A caller that has gone meanwhile is no fault of ours.
  [[maybe_unused]] ssize_t n = ::send(caller, &kCameForward, 1, MSG_NOSIGNAL);
  ::close(caller);
}

// Never waits: a start that waited here could not be called off.
int TakeLock(int fd) {
  int result;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  return result;
}

}  // namespace

SingleInstance::SingleInstance(const FolderItem& folder, const std::string& name)
    : lockFile_(folder.Child(name + ".lock")), socketFile_(folder.Child(name + ".socket")) {
  if (!lockFile_.IsValid()) return;
  // A link there is not followed: its target would be made or locked.
  lockFd_ = ::open(lockFile_.Path().c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lockFd_ < 0) return;
  if (TakeLock(lockFd_) != 0) {
    // Kept open while held elsewhere, to wait on if that run ends.
    heldElsewhere_ = errno == EWOULDBLOCK;
    if (!heldElsewhere_) {
      ::close(lockFd_);
      lockFd_ = -1;
    }
    return;
  }
  Listen();
}

SingleInstance::~SingleInstance() {
  // The lock goes before the socket, so a start that called meanwhile finds
  // it free once its call ends. The socket file stays: removed before the
  // lock goes, a start in between would find nobody to ask; removed after,
  // it might be the next run's.
  if (lockFd_ >= 0) ::close(lockFd_);
  notifier_.reset();
  if (listenFd_ >= 0) ::close(listenFd_);
  for (int caller : held_) ::close(caller);
}

void SingleInstance::Listen() {
  sockaddr_un address;
  if (!SocketAddress(socketFile_, address)) return;
  // Only the lock's holder gets here, so a socket left there is a dead
  // run's.
  ::unlink(address.sun_path);
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  // The file takes the socket's own mode: this user's alone, from the start.
  if (::fchmod(fd, 0600) != 0 ||
      ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, SOMAXCONN) != 0) {
    // Without a place to listen the run still holds the lock; later starts
    // then say that it runs.
    ::close(fd);
    return;
  }
  listenFd_ = fd;
  notifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { TakeCalls(); });
}

void SingleInstance::TakeCalls() {
  for (;;) {
    if (quitting_ && held_.size() >= kMostHeld) {
      // The rest wait in the system's queue: for the end of the run, or to
      // be answered should the quit be called off.
      notifier_->setEnabled(false);
      return;
    }
    int caller = AcceptCall(listenFd_);
    if (caller < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      // The call that could not be taken keeps the socket readable: taken
      // again at once, it would keep the event loop busy.
      if (errno != EAGAIN && errno != EWOULDBLOCK) Rest();
      return;
    }
    // Only a start of the same user may call the program forward.
    const std::optional<uid_t> user = CallerUser(caller);
    if (!user || *user != ::getuid()) {
      ::close(caller);
    } else if (quitting_) {
      held_.push_back(caller);  // closed by the end of this run
    } else {
      Reply(caller);
      ComeForward();
    }
  }
}

int SingleInstance::AcceptCall(int listening) {
  return ::accept4(listening, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
}

void SingleInstance::Rest() {
  notifier_->setEnabled(false);
  if (!rest_) {
    rest_ = std::make_unique<Timer>();
    rest_->SetPeriod(kRestMs);
    rest_->Action.Bind([this] { notifier_->setEnabled(true); });
  }
  rest_->SetMode(Timer::kModeSingle);
}

void SingleInstance::SetQuitting(bool quitting) {
  quitting_ = quitting;
  if (quitting_) return;
  // Calls left in the queue at the cap are taken now, unless resting.
  const bool resting = rest_ && rest_->Mode() != Timer::kModeOff;
  if (notifier_ && !resting) notifier_->setEnabled(true);
  if (held_.empty()) return;
  for (int caller : std::exchange(held_, {})) Reply(caller);
  ComeForward();
}

std::optional<uid_t> SingleInstance::CallerUser(int socket) const {
  ucred peer{};
  socklen_t size = sizeof peer;
  if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return std::nullopt;
  return peer.uid;
}

SingleInstance::Answer SingleInstance::AskToComeForward(int stop) const {
  sockaddr_un address;
  if (!SocketAddress(socketFile_, address)) return Answer::kUnreachable;
  // Not blocking: a connect that waits for room in a full queue would go
  // on through every signal.
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return Answer::kUnreachable;
  int connected;
  do {
    connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  } while (connected != 0 && errno == EINTR);
  if (connected != 0) {
    // No socket yet, one nobody listens at, or a queue that is full.
    const bool notYet = errno == ENOENT || errno == ECONNREFUSED || errno == EAGAIN;
    ::close(fd);
    return notYet ? Answer::kNotListening : Answer::kUnreachable;
  }
  // A run that is quitting, or no longer serves its calls, answers only by
  // its end, however long that takes.
  pollfd waits[2] = {{fd, POLLIN, 0}, {stop, POLLIN, 0}};
  Answer answer = Answer::kUnreachable;
  for (;;) {
    if (::poll(waits, stop >= 0 ? 2 : 1, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (waits[0].revents != 0) {
      char byte = 0;
      ssize_t n;
      do {
        n = ::read(fd, &byte, 1);
      } while (n < 0 && errno == EINTR);
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
      answer = n == 1 && byte == kCameForward ? Answer::kCameForward : Answer::kNoAnswer;
      break;
    }
    if (waits[1].revents != 0) {
      answer = Answer::kCalledOff;
      break;
    }
  }
  ::close(fd);
  return answer;
}

bool SingleInstance::TakeOver() {
  if (lockFd_ >= 0 && TakeLock(lockFd_) != 0) {
    if (errno == EWOULDBLOCK) return false;
    ::close(lockFd_);
    lockFd_ = -1;
  }
  heldElsewhere_ = false;
  if (lockFd_ >= 0) Listen();
  return true;
}
