#pragma once

#include <memory>
#include <string>

#include "framework/Event.h"
#include "framework/FolderItem.h"

class QLocalServer;

// One run of a program per folder, as the desktop starts an application
// once. The first run holds the lock of "<name>.lock" in the folder and
// listens at "<name>.socket" beside it; a later start finds the lock taken
// and asks that run to come forward. The lock is the kernel's: it goes with
// the run that held it, however that run ended, and no program it starts
// inherits it.
class SingleInstance {
 public:
  SingleInstance(const FolderItem& folder, const std::string& name);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // False while another live run holds the lock. A lock that cannot be had
  // at all (no folder, a file system without locks) keeps nobody out.
  bool First() const { return !heldElsewhere_; }
  // From a later start: asks the first run to come forward. Answers whether
  // it was heard.
  bool AskToComeForward() const;

  // In the first run: a later start of the same user asked.
  Event<void()> ComeForward;

 private:
  void Listen();

  FolderItem lockFile_;
  FolderItem socketFile_;
  int lockFd_ = -1;
  bool heldElsewhere_ = false;
  std::unique_ptr<QLocalServer> server_;
};
