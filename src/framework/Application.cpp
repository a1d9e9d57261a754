#include "framework/Application.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QIcon>
#include <QPalette>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>

#include "framework/AppInfo.h"
#include "framework/Clock.h"
#include "framework/FolderItem.h"
#include "framework/MenuBar.h"
#include "framework/SingleInstance.h"
#include "framework/StateReset.h"
#include "framework/Window.h"

namespace {

Application* gInstance = nullptr;
std::optional<Color> gHighlightOverride;
[[maybe_unused]] const bool kReset = StateReset::Register([] { gHighlightOverride.reset(); });

// The quit signals only write their number into a pipe; the event loop
// reads it and quits the ordinary way.
constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};
int gSignalPipe[2] = {-1, -1};
struct sigaction gOldActions[std::size(kQuitSignals)];

void OnQuitSignal(int signo) {
  int saved = errno;
  unsigned char byte = static_cast<unsigned char>(signo);
  if (gSignalPipe[1] >= 0) {
    [[maybe_unused]] ssize_t n = write(gSignalPipe[1], &byte, 1);
  }
  errno = saved;
}

bool InstallSignalHandlers() {
  if (pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    gSignalPipe[0] = gSignalPipe[1] = -1;
    return false;
  }
  struct sigaction action = {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (size_t i = 0; i < std::size(kQuitSignals); ++i) {
    sigaction(kQuitSignals[i], &action, &gOldActions[i]);
  }
  return true;
}

// Whether a quit signal has come, waiting for one up to `ms`. Without the
// pipe it only waits.
bool QuitSignalWithin(int ms) {
  pollfd signalled = {gSignalPipe[0], POLLIN, 0};
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    const int n = ::poll(&signalled, 1, static_cast<int>(std::max<int64_t>(0, left.count())));
    if (n >= 0 || errno != EINTR) return n > 0;
  }
}

// A later start asks a run that holds the lock but takes no call (it has
// not begun to listen) or turns it away, this often, this far apart,
// before it says that the program runs: enough for a run between taking
// the lock and listening on a busy machine, and never through a game.
constexpr int kAsksAgain = 100;
constexpr int kAskAgainMs = 50;

// False when a quit signal came during the pause. Tests' virtual time
// moves on instead of waiting, and their timers fire meanwhile.
bool PauseBeforeAskingAgain() {
  if (Clock::IsVirtual()) {
    Clock::Advance(kAskAgainMs);
    return !QuitSignalWithin(0);
  }
  return !QuitSignalWithin(kAskAgainMs);
}

void RemoveSignalHandlers() {
  if (gSignalPipe[0] < 0) return;
  for (size_t i = 0; i < std::size(kQuitSignals); ++i) {
    sigaction(kQuitSignals[i], &gOldActions[i], nullptr);
  }
  close(gSignalPipe[0]);
  close(gSignalPipe[1]);
  gSignalPipe[0] = gSignalPipe[1] = -1;
}

// The desktop pairs the window with the installed entry by the entry's name
// (Wayland's application id) or, on X11, by the window's class, which is the
// program's file name and the entry's StartupWMClass. The application's name
// stays that file name: Qt gives it to a hidden window of its own too, which
// would then share the game window's title.
void PresentAsDesktopApplication() {
  QGuiApplication::setDesktopFileName(QString::fromUtf8(AppInfo::kBundleIdentifier));
  QIcon icon;
  for (int size : {48, 128, 256}) {
    FolderItem file = ResourcesFolder().Child("AppIcon" + std::to_string(size) + ".png");
    if (file.IsRegularFile()) {
      icon.addFile(QString::fromStdString(file.Path().string()), QSize(size, size));
    }
  }
  QGuiApplication::setWindowIcon(icon);
}

}  // namespace

Color HighlightColor() {
  if (gHighlightOverride) return *gHighlightOverride;
  QColor c = QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
  return Color::RGB(c.red(), c.green(), c.blue());
}

void SetHighlightColorForTests(std::optional<Color> color) {
  gHighlightOverride = color;
}

Application::Application(int& argc, char** argv)
    : ownApp_(std::make_unique<QApplication>(argc, argv)) {
  Connect();
}

Application::Application() {
  Connect();
}

void Application::Connect() {
  gInstance = this;
  relay_ = std::make_unique<QObject>();
  auto* qt = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!qt) return;
  PresentAsDesktopApplication();
  QObject::connect(qt, &QCoreApplication::aboutToQuit, relay_.get(), [this] {
    // However the loop came to end, a later start now waits for this run.
    if (once_) once_->SetQuitting(true);
    Close();
  });
  QObject::connect(qt, &QGuiApplication::applicationStateChanged, relay_.get(),
                   [this](Qt::ApplicationState state) {
                     if (state == Qt::ApplicationActive) {
                       Activate();
                     } else if (state == Qt::ApplicationInactive) {
                       Deactivate();
                     }
                   });
  QObject::connect(qt, &QGuiApplication::commitDataRequest, relay_.get(),
                   [this](QSessionManager& manager) {
                     // Asked before closing, as close handlers may talk to
                     // the player.
                     bool interact = manager.allowsInteraction();
                     bool closed = SessionEnding();
                     if (!closed && interact) manager.cancel();
                     if (interact) manager.release();
                   });
  if (gSignalPipe[0] < 0 && InstallSignalHandlers()) {
    auto* notifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, relay_.get());
    QObject::connect(notifier, &QSocketNotifier::activated, relay_.get(), [this] {
      unsigned char bytes[16];
      while (read(gSignalPipe[0], bytes, sizeof bytes) > 0) {
      }
      quitOnSignal_ = true;
      if (!Quit()) quitOnSignal_ = false;
    });
  }
}

Application::~Application() {
  SetMenuBar(nullptr);
  once_.reset();
  relay_.reset();
  RemoveSignalHandlers();
  if (gInstance == this) gInstance = nullptr;
}

Application* Application::Instance() {
  return gInstance;
}

void Application::StartOnce(const FolderItem& folder, const std::string& name) {
  StartOnce(std::make_unique<SingleInstance>(folder, name));
}

void Application::StartOnce(std::unique_ptr<SingleInstance> once) {
  once_ = std::move(once);
  once_->ComeForward.Bind([] {
    for (Window* w : Window::AllWindows()) w->BringForward();
  });
}

int Application::Run() {
  if (once_ && !once_->First()) {
    if (std::optional<int> status = AskTheFirstRun()) return *status;
  }
  QTimer::singleShot(0, relay_.get(), [this] {
    Clock::RunDueTimers();  // timers armed before the loop existed
    Open();
  });
  running_ = true;
  int result = QCoreApplication::exec();
  running_ = false;
  return result;
}

std::optional<int> Application::AskTheFirstRun() {
  using Answer = SingleInstance::Answer;
  // A quit signal calls off the wait for an answer, however long it is.
  const int stop = gSignalPipe[0];
  for (int asked = 0;; ++asked) {
    switch (once_->AskToComeForward(stop)) {
      case Answer::kCameForward:
      case Answer::kCalledOff:
        return 0;
      case Answer::kUnreachable:
        return SayItRuns();
      case Answer::kNoAnswer:
      case Answer::kNotListening:
        break;
    }
    // The run has ended: this start takes its place. Otherwise the run in
    // its place, or one that does not listen yet, is asked again.
    if (once_->TakeOver()) return std::nullopt;
    if (asked == kAsksAgain) return SayItRuns();
    if (!PauseBeforeAskingAgain()) return 0;
  }
}

int Application::SayItRuns() {
  fprintf(stderr, "%s is already running.\n", AppInfo::kName);
  return 1;
}

bool Application::CloseWindows() {
  for (Window* w : Window::AllWindows()) {
    // A window closed by an earlier one's handlers is gone from the list.
    auto all = Window::AllWindows();
    if (std::find(all.begin(), all.end(), w) == all.end()) continue;
    if (!w->CloseForQuit()) return false;
  }
  return true;
}

bool Application::Quit() {
  // A window's close handler that quits again is part of this quit.
  if (quitting_) return true;
  quitting_ = true;
  // Close handlers may serve events: a later start calling meanwhile waits
  // for the end of this run rather than call it forward.
  if (once_) once_->SetQuitting(true);
  bool closed = CloseWindows();
  quitting_ = false;
  if (!closed && once_) once_->SetQuitting(false);
  if (closed && running_) QCoreApplication::exit(0);
  return closed;
}

bool Application::SessionEnding() {
  return Quit();
}

void Application::DoEvents() {
  QCoreApplication::processEvents();
}

void Application::SetMenuBar(std::unique_ptr<::MenuBar> bar) {
  auto old = std::move(menuBar_);
  menuBar_ = std::move(bar);
  for (Window* w : Window::AllWindows()) w->SyncMenuBar(true);
  old.reset();  // after the windows let go of it
}

void Application::AddMenuHandler(const std::string& itemName, std::function<bool()> handler) {
  menuHandlers_[itemName] = std::move(handler);
}

bool Application::HandleMenuItem(const std::string& itemName) {
  auto found = menuHandlers_.find(itemName);
  if (found == menuHandlers_.end() || !found->second) return false;
  auto handler = found->second;
  return handler();
}
