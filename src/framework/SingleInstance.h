#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/Event.h"
#include "framework/FolderItem.h"

class QSocketNotifier;
class Timer;

// One run of a program per folder, as the desktop starts an application
// once. The first run holds the lock of "<name>.lock" in the folder and
// listens at "<name>.socket" beside it; a later start finds the lock taken
// and asks that run to come forward. The lock is the kernel's: it goes with
// the run that held it, however that run ended, and no program it starts
// inherits it.
class SingleInstance {
 public:
  SingleInstance(const FolderItem& folder, const std::string& name);
  virtual ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // False while another live run holds the lock. A lock that cannot be had
  // at all (no folder, a file system without locks, a link in the lock's
  // place) keeps nobody out.
  bool First() const { return !heldElsewhere_; }

  // What a later start hears from the run that holds the lock.
  enum class Answer {
    kCameForward,   // it brought its windows forward
    kNoAnswer,      // it hung up unanswered: it was quitting and has ended,
                    // or the caller was not its user
    kNotListening,  // it takes no call now: it has not begun to listen,
                    // has ended, or has more calls waiting than it queues
    kUnreachable,   // it cannot be asked at all: its socket's path does
                    // not fit an address, or no socket can be made
    kCalledOff,     // the caller stopped waiting
  };
  // From a later start: asks the first run to come forward and waits for
  // its answer. A run that is quitting gives none, so its caller waits
  // until it has ended. The wait is called off once `stop`, a descriptor
  // (or -1), has something to read; nothing else here waits.
  Answer AskToComeForward(int stop = -1) const;
  // From a later start: takes the lock if it is free, as the first run
  // now; false while another run holds it.
  bool TakeOver();

  // In the first run: while it quits, calls are taken but not answered,
  // so their callers wait for its end; when the quit is called off, they
  // are answered and the run comes forward. Past kMostHeld calls, the rest
  // wait in the system's queue.
  void SetQuitting(bool quitting);
  static constexpr size_t kMostHeld = 16;
  // A run out of descriptors or memory takes no call for this long; the
  // calls wait in the queue meanwhile.
  static constexpr int kRestMs = 500;

  // In the first run: a later start of the same user asked.
  Event<void()> ComeForward;

 protected:
  // The user that the process at the other end of a call runs as; nullopt
  // when the system cannot tell.
  virtual std::optional<uid_t> CallerUser(int socket) const;
  // Takes the next call from the listening socket: accept4's result.
  virtual int AcceptCall(int listening);

 private:
  void Listen();
  void TakeCalls();
  // Takes no call until the rest is over.
  void Rest();

  FolderItem lockFile_;
  FolderItem socketFile_;
  int lockFd_ = -1;
  int listenFd_ = -1;
  bool heldElsewhere_ = false;
  bool quitting_ = false;
  std::vector<int> held_;
  std::unique_ptr<QSocketNotifier> notifier_;
  // Made on the first rest only.
  std::unique_ptr<Timer> rest_;
};
