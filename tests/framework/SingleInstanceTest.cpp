// One run per folder: the lock, the call to come forward, and a lock that
// dies with its run.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "framework/Application.h"
#include "framework/SingleInstance.h"
#include "framework/Window.h"
#include "support/LocalHttpServer.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(Folder().Path());
    fs::create_directories(Folder().Path());
  }
  static FolderItem Folder() { return FolderItem(TestHome() / "once"); }
  static std::string LockPath() { return (Folder().Path() / "game.lock").string(); }
  static std::string SocketPath() { return (Folder().Path() / "game.socket").string(); }
};

// Another process that takes the lock, says so on a pipe and then waits on
// its standard input; its pid, or -1.
pid_t HolderProcess(const std::string& lockPath, int& stdinWrite) {
  int ready[2], input[2];
  if (pipe(ready) != 0 || pipe(input) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    int fd = open(lockPath.c_str(), O_RDWR | O_CREAT, 0600);
    char ok = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 ? '1' : '0';
    [[maybe_unused]] ssize_t n = write(ready[1], &ok, 1);
    char byte;
    while (read(input[0], &byte, 1) > 0) {
    }
    _exit(0);
  }
  close(ready[1]);
  close(input[0]);
  char ok = '0';
  if (read(ready[0], &ok, 1) != 1 || ok != '1') pid = -1;
  close(ready[0]);
  stdinWrite = input[1];
  return pid;
}

}  // namespace

TEST_F(SingleInstanceTest, TheFirstRunHoldsTheLockAndALaterStartCallsItForward) {
  SingleInstance first(Folder(), "game");
  int calls = 0;
  first.ComeForward.Bind([&] { ++calls; });
  ASSERT_TRUE(first.First());
  {
    SingleInstance later(Folder(), "game");
    EXPECT_FALSE(later.First());
    EXPECT_TRUE(later.AskToComeForward());
    EXPECT_TRUE(ServeEventsUntil([&] { return calls == 1; }));
    ServePendingEvents();
    EXPECT_EQ(calls, 1);
    // Another name is another program.
    SingleInstance other(Folder(), "other");
    EXPECT_TRUE(other.First());
  }
  // The later start let go of nothing the first run holds.
  SingleInstance again(Folder(), "game");
  EXPECT_FALSE(again.First());
  EXPECT_TRUE(again.AskToComeForward());
  EXPECT_TRUE(ServeEventsUntil([&] { return calls == 2; }));
}

TEST_F(SingleInstanceTest, TheLockEndsWithItsRunHoweverItEnds) {
  {
    SingleInstance ended(Folder(), "game");
    ASSERT_TRUE(ended.First());
  }
  EXPECT_FALSE(fs::exists(SocketPath()));
  EXPECT_TRUE(fs::exists(LockPath()));  // kept: only its lock counts

  // A run killed outright, which also left its socket behind.
  int input = -1;
  pid_t holder = HolderProcess(LockPath(), input);
  ASSERT_GT(holder, 0);
  int stale = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, SocketPath().c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(stale);
  EXPECT_FALSE(SingleInstance(Folder(), "game").First());
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  close(input);

  SingleInstance next(Folder(), "game");
  EXPECT_TRUE(next.First());
  int calls = 0;
  next.ComeForward.Bind([&] { ++calls; });
  EXPECT_TRUE(SingleInstance(Folder(), "game").AskToComeForward());
  EXPECT_TRUE(ServeEventsUntil([&] { return calls == 1; }));
}

TEST_F(SingleInstanceTest, AProgramTheRunStartsDoesNotInheritTheLock) {
  int input[2], started[2];
  ASSERT_EQ(pipe(input), 0);
  ASSERT_EQ(pipe2(started, O_CLOEXEC), 0);
  pid_t child = -1;
  {
    SingleInstance run(Folder(), "game");
    ASSERT_TRUE(run.First());
    child = fork();
    if (child == 0) {
      dup2(input[0], 0);
      close(input[1]);
      execl("/bin/sh", "sh", "-c", "read line", static_cast<char*>(nullptr));
      _exit(127);
    }
    ASSERT_GT(child, 0);
    // The end of the pipe closes with the program's start.
    close(started[1]);
    char byte;
    EXPECT_EQ(read(started[0], &byte, 1), 0);
    close(started[0]);
  }
  // The run has ended; the program it started goes on.
  EXPECT_TRUE(SingleInstance(Folder(), "game").First());
  close(input[0]);
  close(input[1]);
  waitpid(child, nullptr, 0);
}

TEST_F(SingleInstanceTest, WithoutAPlaceForTheLockNobodyIsKeptOut) {
  FolderItem missing(TestHome() / "no" / "such" / "folder");
  SingleInstance a(missing, "game");
  SingleInstance b(missing, "game");
  EXPECT_TRUE(a.First());
  EXPECT_TRUE(b.First());
  EXPECT_FALSE(b.AskToComeForward());
  EXPECT_FALSE(fs::exists(missing.Path()));
}

// The application: a later start ends at once, opening nothing and closing
// nothing, so it touches none of the program's files.
TEST_F(SingleInstanceTest, ALaterStartOfTheApplicationEndsAtOnce) {
  SingleInstance running(Folder(), "game");
  int calls = 0;
  running.ComeForward.Bind([&] { ++calls; });
  Application later;
  int opened = 0, closed = 0;
  later.Open.Bind([&] { ++opened; });
  later.Close.Bind([&] { ++closed; });
  later.StartOnce(Folder(), "game");
  EXPECT_EQ(later.Run(), 0);
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(ServeEventsUntil([&] { return calls == 1; }));
}

// The running application's shown windows come forward, out of the dock too.
TEST_F(SingleInstanceTest, TheRunningApplicationsWindowsComeForward) {
  Application app;
  app.StartOnce(Folder(), "game");
  Window window;
  window.Show();
  window.Minimize();
  ASSERT_TRUE(window.IsMinimized());
  Window hidden;
  EXPECT_TRUE(SingleInstance(Folder(), "game").AskToComeForward());
  EXPECT_TRUE(ServeEventsUntil([&] { return !window.IsMinimized(); }));
  EXPECT_TRUE(window.Visible());
  EXPECT_FALSE(hidden.Visible());  // a hidden window stays hidden
}
