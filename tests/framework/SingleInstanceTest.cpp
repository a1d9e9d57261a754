// One run per folder: the lock, the call to come forward and its answer, a
// run that quits while a later start calls, and a lock that dies with its
// run.
//
// A later start waits for the running one's answer, so a call is made on a
// thread of its own while this thread's loop serves it, or the running side
// is served on a thread of its own while this one waits as the application.
// A start asks again on the virtual clock, and a test's timers act
// meanwhile. Every test here has a time bound of its own: a wait that does
// not end ends the program.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <sstream>
#include <thread>

#include "framework/Application.h"
#include "framework/Clock.h"
#include "framework/SingleInstance.h"
#include "framework/Timer.h"
#include "framework/Window.h"
#include "support/LocalHttpServer.h"
#include "support/TestSupport.h"

// Answers by name in a failure's message.
static void PrintTo(SingleInstance::Answer answer, std::ostream* os) {
  static const char* const kNames[] = {"came forward", "no answer", "not listening", "unreachable",
                                       "called off"};
  *os << kNames[static_cast<int>(answer)];
}

namespace {

namespace fs = std::filesystem;
using Answer = SingleInstance::Answer;

// Ends the program when a test outlives its bound: a start whose wait does
// not end would otherwise hang the test run for minutes, CTest's or the
// shuffled and thread-checked runs, which have no bound of their own.
class TimeBound {
 public:
  explicit TimeBound(std::chrono::seconds bound)
      : name_(::testing::UnitTest::GetInstance()->current_test_info()->name()),
        thread_([this, bound] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (ended_.wait_for(lock, bound, [this] { return done_; })) return;
          // Standard output: a test may be capturing standard error.
          printf("%s did not end within %lld s: a wait does not end\n", name_.c_str(),
                 static_cast<long long>(bound.count()));
          fflush(stdout);
          std::abort();
        }) {}
  ~TimeBound() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    ended_.notify_one();
    thread_.join();
  }
  TimeBound(const TimeBound&) = delete;
  TimeBound& operator=(const TimeBound&) = delete;

 private:
  std::string name_;
  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  std::thread thread_;
};

class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override { FreshFolder(); }
  static void FreshFolder() {
    fs::remove_all(Folder().Path());
    fs::create_directories(Folder().Path());
  }
  // Each test takes well under a second; a loaded machine and the thread
  // checker make that several.
  TimeBound bound_{std::chrono::seconds(60)};
  static FolderItem Folder() { return FolderItem(TestHome() / "once"); }
  static std::string LockPath() { return (Folder().Path() / "game.lock").string(); }
  static std::string SocketPath() { return (Folder().Path() / "game.socket").string(); }
  // A folder in which "game.socket" makes a path of `length` bytes.
  static FolderItem FolderForSocketPath(size_t length) {
    const size_t base = Folder().Path().string().size() + 1 + std::strlen("/game.socket");
    fs::path folder = Folder().Path() / std::string(length - base, 'd');
    fs::create_directories(folder);
    return FolderItem(folder);
  }
};

// A run that counts the calls it takes and may see them as another user's.
class ProbeRun : public SingleInstance {
 public:
  using SingleInstance::SingleInstance;
  // Unset: the caller's user as the system tells it.
  std::optional<std::optional<uid_t>> callerUser;
  // Runs as each call is taken, before it is answered or held.
  std::function<void()> onCall;
  mutable std::atomic<int> taken{0};
  // While set, taking a call fails with this error, as when the process
  // is out of descriptors.
  std::atomic<int> acceptError{0};
  std::atomic<int> accepts{0};

 protected:
  std::optional<uid_t> CallerUser(int socket) const override {
    ++taken;
    if (onCall) onCall();
    return callerUser ? *callerUser : SingleInstance::CallerUser(socket);
  }
  int AcceptCall(int listening) override {
    ++accepts;
    if (const int error = acceptError) {
      errno = error;
      return -1;
    }
    return SingleInstance::AcceptCall(listening);
  }
};

// A later start's call on a thread of its own. A call still unanswered
// when it goes is called off, so a failing test ends.
class Call {
 public:
  explicit Call(const SingleInstance& later) {
    if (pipe2(stop_, O_CLOEXEC) != 0) stop_[0] = stop_[1] = -1;
    answer_ = std::async(std::launch::async,
                         [&later, stop = stop_[0]] { return later.AskToComeForward(stop); });
  }
  ~Call() {
    char byte = 0;
    if (stop_[1] >= 0) {
      [[maybe_unused]] ssize_t n = write(stop_[1], &byte, 1);
    }
    if (answer_.valid()) answer_.wait();
    for (int fd : stop_) {
      if (fd >= 0) close(fd);
    }
  }
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;

  bool Answered() const {
    return answer_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  }
  // Serves this thread's events until the answer has come; nullopt when
  // none came within the bound.
  std::optional<Answer> Heard() {
    if (!ServeEventsUntil([this] { return Answered(); })) return std::nullopt;
    return answer_.get();
  }

 private:
  int stop_[2] = {-1, -1};
  std::future<Answer> answer_;
};

// A first run served on a thread of its own, so that the application may
// wait on this one. The thread is a plain one, joined at the end, so that
// a thread checker sees everything it did come before what follows.
class RunOnAThread {
 public:
  // Runs on the run's thread as it takes each call (numbered from 1), before
  // the call is answered or held: it may see the caller as a stranger, or
  // end the run.
  using Script = std::function<void(ProbeRun& run, QEventLoop& loop, int call)>;

  RunOnAThread(const FolderItem& folder, bool quitting, Script script = nullptr) {
    if (pipe2(end_, O_CLOEXEC) != 0) end_[0] = end_[1] = -1;
    std::future<bool> holds = holds_.get_future();
    thread_ = std::thread([this, folder, quitting, script] {
      QEventLoop loop;  // gives this thread its event dispatcher
      QSocketNotifier ended(end_[0], QSocketNotifier::Read);
      QObject::connect(&ended, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
      // A failing test does not wait on this run for ever.
      QTimer bound;
      bound.setSingleShot(true);
      QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
      bound.start(20000);
      ProbeRun run(folder, "game");
      run.ComeForward.Bind([this] { ++cameForward_; });
      run.SetQuitting(quitting);
      run.onCall = [&] {
        if (script) script(run, loop, run.taken);
      };
      holds_.set_value(run.First());
      loop.exec();
      taken_ = run.taken.load();
    });
    first_ = holds.get();
  }
  ~RunOnAThread() {
    End();
    for (int fd : end_) {
      if (fd >= 0) close(fd);
    }
  }
  RunOnAThread(const RunOnAThread&) = delete;
  RunOnAThread& operator=(const RunOnAThread&) = delete;

  bool Holds() const { return first_; }
  // Ends the run, if it has not ended itself, and its thread.
  void End() {
    if (!thread_.joinable()) return;
    char byte = 0;
    [[maybe_unused]] ssize_t n = write(end_[1], &byte, 1);
    thread_.join();
  }
  // Once it has ended.
  int CameForward() const { return cameForward_; }
  int Taken() const { return taken_; }

  // Scripts.
  static void EndsTheRun(ProbeRun&, QEventLoop& loop, int) { loop.quit(); }
  static void SendsAQuitSignal(ProbeRun&, QEventLoop&, int) { kill(getpid(), SIGTERM); }

 private:
  int end_[2] = {-1, -1};
  std::promise<bool> holds_;
  bool first_ = false;
  std::atomic<int> cameForward_{0};
  std::atomic<int> taken_{0};
  std::thread thread_;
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

// A later start of the application in `folder`, counting what it opened
// and closed; with `quitOnOpen`, a start that opens quits at once.
struct LaterStart {
  explicit LaterStart(const FolderItem& folder, bool quitOnOpen = false) {
    app.Open.Bind([this, quitOnOpen] {
      ++opened;
      if (quitOnOpen) app.Quit();
    });
    app.Close.Bind([this] { ++closed; });
    app.StartOnce(folder, "game");
  }
  Application app;
  int opened = 0, closed = 0;
};

// A run caught between taking the lock and listening, as a start that won
// the lock a moment earlier is: it holds the lock, and nothing listens
// until Listen. It then answers every call, on a thread of its own, as the
// run would. Free lets the lock go, as a run that ends before it listens.
class HeldRun {
 public:
  explicit HeldRun(const FolderItem& folder)
      : lockPath_(folder.Child("game.lock").Path().string()),
        socketPath_(folder.Child("game.socket").Path().string()) {
    lock_ = open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    holds_ = lock_ >= 0 && flock(lock_, LOCK_EX | LOCK_NB) == 0;
    if (pipe2(end_, O_CLOEXEC) != 0) end_[0] = end_[1] = -1;
  }
  ~HeldRun() {
    if (answering_.joinable()) {
      char byte = 0;
      [[maybe_unused]] ssize_t n = write(end_[1], &byte, 1);
      answering_.join();
    }
    for (int fd : {lock_, listening_, queued_, end_[0], end_[1]}) {
      if (fd >= 0) close(fd);
    }
  }
  HeldRun(const HeldRun&) = delete;
  HeldRun& operator=(const HeldRun&) = delete;

  bool Holds() const { return holds_; }
  void Listen() {
    if (!Bind(SOMAXCONN)) return;
    answering_ = std::thread([this] {
      pollfd waits[2] = {{listening_, POLLIN, 0}, {end_[0], POLLIN, 0}};
      while (poll(waits, 2, -1) > 0 && waits[1].revents == 0) {
        int caller = accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC);
        if (caller < 0) continue;
        ++answered_;  // counted before the caller can hear it
        [[maybe_unused]] ssize_t n = send(caller, "+", 1, MSG_NOSIGNAL);
        close(caller);
      }
    });
  }
  // Listens, but its queue is full with one call it never takes.
  void ListenWithAFullQueue() {
    if (!Bind(0)) return;
    queued_ = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const sockaddr_un address = Address();
    if (connect(queued_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
      ADD_FAILURE() << "the queued call did not connect: " << std::strerror(errno);
    }
  }
  void Free() {
    close(lock_);
    lock_ = -1;
  }
  int Answered() const { return answered_; }

 private:
  sockaddr_un Address() const {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath_.c_str(), sizeof address.sun_path - 1);
    return address;
  }
  bool Bind(int queue) {
    unlink(socketPath_.c_str());
    listening_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = Address();
    const bool ok =
        bind(listening_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        listen(listening_, queue) == 0;
    if (!ok) ADD_FAILURE() << "the held run could not listen: " << std::strerror(errno);
    return ok;
  }

  std::string lockPath_, socketPath_;
  int lock_ = -1, listening_ = -1, queued_ = -1;
  int end_[2] = {-1, -1};
  bool holds_ = false;
  std::atomic<int> answered_{0};
  std::thread answering_;
};

// Runs `act` once, `ms` from now on the program's clock: during a start's
// waits, which move the virtual clock on.
struct After {
  After(int ms, std::function<void()> act) {
    timer.SetPeriod(ms);
    timer.Action.Bind(std::move(act));
    timer.SetMode(Timer::kModeSingle);
  }
  Timer timer;
};

// Every file below the folder: its kind, size, time of change and content.
std::string FilesIn(const FolderItem& folder) {
  std::ostringstream all;
  for (const auto& entry : fs::recursive_directory_iterator(folder.Path())) {
    const fs::file_status status = entry.symlink_status();
    all << entry.path().string() << ' ' << static_cast<int>(status.type());
    if (fs::is_regular_file(status)) {
      std::ifstream in(entry.path(), std::ios::binary);
      all << ' ' << entry.file_size() << ' ' << entry.last_write_time().time_since_epoch().count()
          << ' ' << std::string(std::istreambuf_iterator<char>(in), {});
    }
    all << '\n';
  }
  return all.str();
}

// A call of a later start, made and read on this thread: for a run served
// here that does not answer while it quits.
class QueuedCall {
 public:
  explicit QueuedCall(const std::string& socketPath) {
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    connected_ = connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  }
  ~QueuedCall() { close(fd_); }
  QueuedCall(const QueuedCall&) = delete;
  QueuedCall& operator=(const QueuedCall&) = delete;

  bool Connected() const { return connected_; }
  // Whether the run has answered or hung up.
  bool Ended() const {
    pollfd wait = {fd_, POLLIN, 0};
    return poll(&wait, 1, 0) > 0;
  }
  // Once ended: what the run said, "" for a hang-up.
  std::string Heard() const {
    char byte = 0;
    return read(fd_, &byte, 1) == 1 ? std::string(1, byte) : std::string();
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
};

}  // namespace

TEST_F(SingleInstanceTest, TheFirstRunHoldsTheLockAndALaterStartCallsItForward) {
  SingleInstance first(Folder(), "game");
  int calls = 0;
  first.ComeForward.Bind([&] { ++calls; });
  ASSERT_TRUE(first.First());
  // Nobody else may call: the socket is this user's alone.
  EXPECT_EQ(fs::status(SocketPath()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  {
    SingleInstance later(Folder(), "game");
    EXPECT_FALSE(later.First());
    EXPECT_EQ(Call(later).Heard(), Answer::kCameForward);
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
  EXPECT_EQ(Call(again).Heard(), Answer::kCameForward);
  EXPECT_TRUE(ServeEventsUntil([&] { return calls == 2; }));
}

TEST_F(SingleInstanceTest, TheLockEndsWithItsRunHoweverItEnds) {
  {
    SingleInstance ended(Folder(), "game");
    ASSERT_TRUE(ended.First());
  }
  EXPECT_TRUE(fs::exists(LockPath()));  // kept: only its lock counts

  // A run killed outright, which also left its socket behind.
  int input = -1;
  pid_t holder = HolderProcess(LockPath(), input);
  ASSERT_GT(holder, 0);
  fs::remove(SocketPath());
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
  SingleInstance later(Folder(), "game");
  EXPECT_EQ(Call(later).Heard(), Answer::kCameForward);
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
  EXPECT_EQ(b.AskToComeForward(), Answer::kNotListening);
  EXPECT_FALSE(fs::exists(missing.Path()));
}

// A link in the lock's place is not followed: neither is its target made
// nor is a file there locked, so nobody is kept out.
TEST_F(SingleInstanceTest, ALinkInTheLocksPlaceIsNotFollowed) {
  const fs::path dangling = TestHome() / "made-through-the-link";
  const fs::path existing = TestHome() / "a-file-of-its-own";
  std::ofstream(existing) << "kept";
  for (const fs::path& target : {dangling, existing}) {
    SCOPED_TRACE(target.string());
    fs::remove(LockPath());
    fs::create_symlink(target, LockPath());
    SingleInstance a(Folder(), "game");
    SingleInstance b(Folder(), "game");
    EXPECT_TRUE(a.First());
    EXPECT_TRUE(b.First());
    EXPECT_TRUE(fs::is_symlink(LockPath()));
  }
  EXPECT_FALSE(fs::exists(dangling));
  EXPECT_EQ(fs::file_size(existing), 4u);
  int fd = open(existing.c_str(), O_RDONLY);
  EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);  // nobody locked it
  close(fd);
}

// The socket's path may take the whole address, 107 bytes; a longer one
// cannot be called at all.
TEST_F(SingleInstanceTest, TheSocketsPathMayFillTheAddress) {
  const struct {
    size_t length;
    Answer heard;
  } rows[] = {{107, Answer::kCameForward}, {108, Answer::kUnreachable}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.length);
    const FolderItem folder = FolderForSocketPath(row.length);
    ASSERT_EQ(folder.Child("game.socket").Path().string().size(), row.length);
    SingleInstance first(folder, "game");
    ASSERT_TRUE(first.First());
    SingleInstance later(folder, "game");
    ASSERT_FALSE(later.First());
    EXPECT_EQ(Call(later).Heard(), row.heard);
  }
}

// Through a seam for the caller's credentials: another user's start, or
// one the system cannot name, is turned away unanswered.
TEST_F(SingleInstanceTest, OnlyAStartOfTheSameUserCallsTheRunForward) {
  ProbeRun first(Folder(), "game");
  ASSERT_TRUE(first.First());
  int calls = 0;
  first.ComeForward.Bind([&] { ++calls; });
  SingleInstance later(Folder(), "game");
  const std::optional<uid_t> strangers[] = {getuid() + 1, std::nullopt};
  for (const std::optional<uid_t>& user : strangers) {
    first.callerUser = user;
    EXPECT_EQ(Call(later).Heard(), Answer::kNoAnswer);
    ServePendingEvents();
    EXPECT_EQ(calls, 0);
  }
  first.callerUser.reset();
  EXPECT_EQ(Call(later).Heard(), Answer::kCameForward);
  EXPECT_TRUE(ServeEventsUntil([&] { return calls == 1; }));
  EXPECT_EQ(first.taken, 3);
}

// A run that quits takes its calls but does not answer them: their callers
// wait until it has ended, and one of them then takes its place. A quit
// that is called off answers them after all.
TEST_F(SingleInstanceTest, ACallToAQuittingRunWaitsForItsEnd) {
  for (bool calledOff : {false, true}) {
    SCOPED_TRACE(calledOff ? "the quit is called off" : "the run ends");
    auto first = std::make_unique<ProbeRun>(Folder(), "game");
    ASSERT_TRUE(first->First());
    int calls = 0;
    first->ComeForward.Bind([&] { ++calls; });
    first->SetQuitting(true);
    SingleInstance later(Folder(), "game");
    Call call(later);
    ASSERT_TRUE(ServeEventsUntil([&] { return first->taken == 1; }));
    ServePendingEvents();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(call.Answered());
    if (calledOff) {
      first->SetQuitting(false);
      EXPECT_EQ(calls, 1);
      EXPECT_EQ(call.Heard(), Answer::kCameForward);
      continue;
    }
    first.reset();
    EXPECT_EQ(call.Heard(), Answer::kNoAnswer);
    EXPECT_TRUE(later.TakeOver());
    EXPECT_TRUE(later.First());
    // ... and is called forward itself.
    int laterCalls = 0;
    later.ComeForward.Bind([&] { ++laterCalls; });
    SingleInstance third(Folder(), "game");
    EXPECT_FALSE(third.First());
    EXPECT_EQ(Call(third).Heard(), Answer::kCameForward);
    EXPECT_TRUE(ServeEventsUntil([&] { return laterCalls == 1; }));
  }
}

// A quitting run holds a few calls; the rest wait in the system's queue,
// and all of them hear the same as the held ones: the end of the run, or
// the answer when the quit is called off.
TEST_F(SingleInstanceTest, AQuittingRunHoldsAFewCallsAndQueuesTheRest) {
  for (bool calledOff : {false, true}) {
    SCOPED_TRACE(calledOff ? "the quit is called off" : "the run ends");
    auto first = std::make_unique<ProbeRun>(Folder(), "game");
    ASSERT_TRUE(first->First());
    first->SetQuitting(true);
    std::vector<std::unique_ptr<QueuedCall>> calls;
    for (size_t i = 0; i < SingleInstance::kMostHeld + 3; ++i) {
      calls.push_back(std::make_unique<QueuedCall>(SocketPath()));
      ASSERT_TRUE(calls.back()->Connected());
    }
    ASSERT_TRUE(ServeEventsUntil(
        [&] { return first->taken >= static_cast<int>(SingleInstance::kMostHeld); }));
    ServePendingEvents();
    EXPECT_EQ(first->taken, SingleInstance::kMostHeld);
    if (calledOff) {
      first->SetQuitting(false);
    } else {
      first.reset();
    }
    for (auto& call : calls) {
      ASSERT_TRUE(ServeEventsUntil([&] { return call->Ended(); }));
      EXPECT_EQ(call->Heard(), calledOff ? "+" : "");
    }
  }
}

// A run out of descriptors cannot take a call, which stays readable: it
// rests a while instead of trying again at once, then answers.
TEST_F(SingleInstanceTest, ARunOutOfDescriptorsRestsThenAnswers) {
  for (int error : {EMFILE, ENFILE, ENOBUFS}) {
    SCOPED_TRACE(std::strerror(error));
    ProbeRun first(Folder(), "game");
    ASSERT_TRUE(first.First());
    int cameForward = 0;
    first.ComeForward.Bind([&] { ++cameForward; });
    first.acceptError = error;
    QueuedCall call(SocketPath());
    ASSERT_TRUE(call.Connected());
    ASSERT_TRUE(ServeEventsUntil([&] { return first.accepts > 0; }));
    ServePendingEvents();
    EXPECT_EQ(first.accepts, 1);
    first.acceptError = 0;
    Clock::Advance(SingleInstance::kRestMs - 1);
    ServePendingEvents();
    EXPECT_FALSE(call.Ended());
    Clock::Advance(1);
    ASSERT_TRUE(ServeEventsUntil([&] { return call.Ended(); }));
    EXPECT_EQ(call.Heard(), "+");
    EXPECT_EQ(cameForward, 1);
  }
}

// The application: a later start ends, opening nothing and closing
// nothing, so it touches none of the program's files.
TEST_F(SingleInstanceTest, ALaterStartOfTheApplicationEndsOnceItWasHeard) {
  RunOnAThread running(Folder(), false);
  ASSERT_TRUE(running.Holds());
  LaterStart later(Folder());
  EXPECT_EQ(later.app.Run(), 0);
  EXPECT_EQ(later.opened, 0);
  EXPECT_EQ(later.closed, 0);
  running.End();
  EXPECT_EQ(running.CameForward(), 1);
}

// A start made while the running one quits waits until that run has ended,
// then opens as the first run.
TEST_F(SingleInstanceTest, ALaterStartWaitsForAQuittingRunThenOpens) {
  RunOnAThread quitting(Folder(), true, RunOnAThread::EndsTheRun);
  ASSERT_TRUE(quitting.Holds());
  LaterStart later(Folder(), true);
  EXPECT_EQ(later.app.Run(), 0);
  EXPECT_EQ(later.opened, 1);
  EXPECT_EQ(later.closed, 1);
  EXPECT_EQ(quitting.CameForward(), 0);
  EXPECT_FALSE(SingleInstance(Folder(), "game").First());  // it holds the lock now
}

// Two starts called while the game quit: once it has ended, one of them
// takes its place, and the other asks that one in turn (a stranger's call
// turned away stands for the quitting run's end here). Should that one
// quit too, its end is waited for in turn.
TEST_F(SingleInstanceTest, ALaterStartAsksTheOneThatTookTheQuittingRunsPlace) {
  const uid_t stranger = getuid() + 1;
  const struct {
    const char* what;
    RunOnAThread::Script script;
    int opened, cameForward;
  } rows[] = {
      {"the run in its place answers",
       [stranger](ProbeRun& run, QEventLoop&, int call) {
         if (call == 1) run.callerUser = std::optional<uid_t>(stranger);
         if (call == 2) run.callerUser.reset();
       },
       0, 1},
      {"it quits too",
       [stranger](ProbeRun& run, QEventLoop& loop, int call) {
         run.callerUser = std::optional<uid_t>(stranger);
         if (call == 2) {
           run.callerUser.reset();
           run.SetQuitting(true);
           loop.quit();
         }
       },
       1, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    RunOnAThread inItsPlace(Folder(), false, row.script);
    ASSERT_TRUE(inItsPlace.Holds());
    int opened = 0;
    {
      LaterStart later(Folder(), true);
      EXPECT_EQ(later.app.Run(), 0);
      opened = later.opened;
    }
    inItsPlace.End();
    EXPECT_EQ(opened, row.opened);
    EXPECT_EQ(inItsPlace.CameForward(), row.cameForward);
    EXPECT_EQ(inItsPlace.Taken(), 2);
  }
}

// Two first starts at once: the one that lost the lock finds the winner not
// listening yet and asks again until it listens, or until the lock is free
// should the winner end first.
TEST_F(SingleInstanceTest, AStartAsksAgainUntilTheRunThatHoldsTheLockListens) {
  for (bool listens : {true, false}) {
    SCOPED_TRACE(listens ? "the winner listens" : "the winner ends before it listens");
    FreshFolder();
    auto winner = std::make_unique<HeldRun>(Folder());
    ASSERT_TRUE(winner->Holds());
    int opened = 0;
    {
      LaterStart later(Folder(), true);
      After late(400, [&] {
        if (listens) {
          winner->Listen();
        } else {
          winner->Free();
        }
      });
      testing::internal::CaptureStderr();
      EXPECT_EQ(later.app.Run(), 0);
      EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
      EXPECT_GE(Clock::NowMicros(), 400000);
      opened = later.opened;
    }
    EXPECT_EQ(opened, listens ? 0 : 1);
    const int answered = winner->Answered();
    winner.reset();
    EXPECT_EQ(answered, listens ? 1 : 0);
  }
}

// A run that holds the lock and never listens, or turns every call away, is
// asked again for a few seconds only; then the start says that it runs.
TEST_F(SingleInstanceTest, AStartThatIsNeverAnsweredSaysThatItRunsAfterAWhile) {
  for (bool listens : {false, true}) {
    SCOPED_TRACE(listens ? "every call is turned away" : "nobody listens");
    FreshFolder();
    const int64_t from = Clock::NowMicros();
    std::optional<HeldRun> silent;
    std::optional<RunOnAThread> turnsAway;
    if (listens) {
      turnsAway.emplace(Folder(), false, [](ProbeRun& run, QEventLoop&, int) {
        run.callerUser = std::optional<uid_t>(getuid() + 1);
      });
    } else {
      silent.emplace(Folder());
    }
    LaterStart later(Folder());
    testing::internal::CaptureStderr();
    EXPECT_EQ(later.app.Run(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Fenwix is already running.\n");
    EXPECT_EQ(later.opened, 0);
    EXPECT_EQ(later.closed, 0);
    // Asked every 50 ms for five seconds: virtual time counts it exactly.
    EXPECT_EQ(Clock::NowMicros() - from, 5000000);
    if (turnsAway) {
      turnsAway->End();
      EXPECT_GT(turnsAway->Taken(), 2);
      EXPECT_EQ(turnsAway->CameForward(), 0);
    }
  }
}

// A quit signal ends a start that waits, before it opened anything.
TEST_F(SingleInstanceTest, AQuitSignalEndsAStartThatWaits) {
  RunOnAThread held(Folder(), true, RunOnAThread::SendsAQuitSignal);
  ASSERT_TRUE(held.Holds());
  LaterStart later(Folder());
  EXPECT_EQ(later.app.Run(), 0);
  EXPECT_EQ(later.opened, 0);
  EXPECT_EQ(later.closed, 0);
}

// Each quit signal ends a start's wait for the lock within a second, with
// status 0 and no file changed, whatever keeps the lock's holder from
// answering: it does not listen yet, it turns the call away, or its queue
// of calls is full.
TEST_F(SingleInstanceTest, AQuitSignalEndsAStartThatWaitsForTheLock) {
  enum Holder { kNotListening, kTurnsAway, kFullQueue };
  const char* const kWhat[] = {"it does not listen yet", "it turns every call away",
                               "its queue of calls is full"};
  for (Holder holder : {kNotListening, kTurnsAway, kFullQueue}) {
    for (int signo : {SIGTERM, SIGINT, SIGHUP}) {
      SCOPED_TRACE(std::string(kWhat[holder]) + ", signal " + std::to_string(signo));
      FreshFolder();
      std::optional<HeldRun> held;
      std::optional<RunOnAThread> running;
      if (holder == kTurnsAway) {
        running.emplace(Folder(), false, [](ProbeRun& run, QEventLoop&, int) {
          run.callerUser = std::optional<uid_t>(getuid() + 1);
        });
        ASSERT_TRUE(running->Holds());
      } else {
        held.emplace(Folder());
        ASSERT_TRUE(held->Holds());
        if (holder == kFullQueue) held->ListenWithAFullQueue();
      }
      const std::string before = FilesIn(Folder());
      LaterStart later(Folder());
      int64_t signalled = 0;
      After late(300, [&] {
        signalled = Clock::NowMicros();
        raise(signo);
      });
      testing::internal::CaptureStderr();
      EXPECT_EQ(later.app.Run(), 0);
      EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
      EXPECT_GT(signalled, 0);
      EXPECT_LT(Clock::NowMicros() - signalled, 1000000);
      EXPECT_EQ(later.opened, 0);
      EXPECT_EQ(later.closed, 0);
      EXPECT_EQ(FilesIn(Folder()), before);
    }
  }
}

// A start that cannot ask the running one says so, and fails: the path is
// too long for a socket, or something else lies in the socket's place.
TEST_F(SingleInstanceTest, ALaterStartThatCannotAskTheRunSaysThatItRuns) {
  const struct {
    const char* why;
    std::function<FolderItem()> place;
  } rows[] = {
      {"a path too long", [] { return FolderForSocketPath(108); }},
      {"a folder in the socket's place",
       [] {
         fs::create_directories(Folder().Path() / "game.socket" / "in it");
         return Folder();
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.why);
    const FolderItem folder = row.place();
    SingleInstance running(folder, "game");
    ASSERT_TRUE(running.First());
    LaterStart later(folder);
    testing::internal::CaptureStderr();
    const int status = later.app.Run();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Fenwix is already running.\n");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(later.opened, 0);
    EXPECT_EQ(later.closed, 0);
  }
}

// From the moment the application quits, a later start's call waits for
// its end, also one taken while its windows close; a window that refuses
// answers it after all.
TEST_F(SingleInstanceTest, AnApplicationThatQuitsKeepsALaterStartWaiting) {
  for (bool refuse : {false, true}) {
    SCOPED_TRACE(refuse ? "a window refuses" : "the application ends");
    auto app = std::make_unique<Application>();
    auto owned = std::make_unique<ProbeRun>(Folder(), "game");
    ProbeRun* run = owned.get();
    app->StartOnce(std::move(owned));
    SingleInstance later(Folder(), "game");
    std::optional<Call> call;
    {
      Window window;
      window.Show();
      window.Minimize();
      window.CancelClose.Bind([&](bool) {
        call.emplace(later);
        EXPECT_TRUE(ServeEventsUntil([&] { return run->taken == 1; }));
        return refuse;
      });
      EXPECT_EQ(app->Quit(), !refuse);
      if (refuse) {
        EXPECT_EQ(call->Heard(), Answer::kCameForward);
        EXPECT_TRUE(ServeEventsUntil([&] { return !window.IsMinimized(); }));
      }
    }
    app.reset();
    if (!refuse) {
      EXPECT_EQ(call->Heard(), Answer::kNoAnswer);
    }
  }
}

// However the loop came to its end, a call taken while the application
// closes, as a message of its final write would let it, waits for its end.
TEST_F(SingleInstanceTest, ACallWhileTheApplicationClosesWaitsForItsEnd) {
  auto app = std::make_unique<Application>();
  auto owned = std::make_unique<ProbeRun>(Folder(), "game");
  ProbeRun* run = owned.get();
  app->StartOnce(std::move(owned));
  SingleInstance later(Folder(), "game");
  std::optional<Call> call;
  app->Open.Bind([] { QCoreApplication::exit(0); });
  app->Close.Bind([&] {
    call.emplace(later);
    EXPECT_TRUE(ServeEventsUntil([&] { return run->taken == 1; }));
  });
  EXPECT_EQ(app->Run(), 0);
  ASSERT_TRUE(call);
  app.reset();
  EXPECT_EQ(call->Heard(), Answer::kNoAnswer);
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
  SingleInstance later(Folder(), "game");
  EXPECT_EQ(Call(later).Heard(), Answer::kCameForward);
  EXPECT_TRUE(ServeEventsUntil([&] { return !window.IsMinimized(); }));
  EXPECT_TRUE(window.Visible());
  EXPECT_FALSE(hidden.Visible());  // a hidden window stays hidden
}
