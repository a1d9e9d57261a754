#include "framework/internal/URLOpener.h"

#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>

extern char** environ;

namespace {

// A process's descriptor turns readable once the process has ended, so
// the event loop hears of it without a signal handler or a wait.
class OpenerWatch : public QSocketNotifier {
 public:
  OpenerWatch(int pidfd, pid_t pid, std::function<void(bool)> ended)
      : QSocketNotifier(pidfd, QSocketNotifier::Read, QCoreApplication::instance()),
        pid_(pid),
        ended_(std::move(ended)) {
    connect(this, &QSocketNotifier::activated, this, [this] { Ended(); });
  }
  ~OpenerWatch() override { ::close(static_cast<int>(socket())); }

 private:
  void Ended() {
    int status = 0;
    const pid_t got = ::waitpid(pid_, &status, WNOHANG);
    if (got == 0) return;
    setEnabled(false);
    deleteLater();
    // A status nobody can read (the child reaped elsewhere) is no failure
    // to tell.
    const bool opened = got != pid_ || (WIFEXITED(status) && WEXITSTATUS(status) == 0);
    auto ended = std::move(ended_);
    if (ended) ended(opened);
  }

  pid_t pid_;
  std::function<void(bool)> ended_;
};

}  // namespace

bool RunURLOpener(const std::string& program, const std::string& url,
                  std::function<void(bool opened)> ended) {
  std::string programArg = program, urlArg = url;
  char* argv[] = {programArg.data(), urlArg.data(), nullptr};
  pid_t pid = 0;
  if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  // Without process descriptors (Linux before 5.3) the opener goes
  // unwatched, and whether it succeeded stays unknown.
  if (pidfd < 0) return true;
  new OpenerWatch(pidfd, pid, std::move(ended));
  return true;
}
