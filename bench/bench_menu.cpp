// The menus' enabling step as the program runs it: once a key, cold.
//
// The program's own set-up: its application object with the program's menu
// bar and handlers, the game window it opens (F11 for full screen, as on
// this desktop), a game under way. Each Ctrl+P goes to the window as a key
// from the window system does, through Qt's shortcuts to the window's,
// whose step runs (every item without AutoEnable set off, the game window's
// handler setting its own on again, Qt's menus and shortcuts brought up to
// date), then the pause or resume it asks for: the pause item's caption
// changes at every step, as it does in the program.
//
// The time is that of the step alone, each one measured by itself: from
// the shortcut's event to the window's handler of the item. Between two
// keys the game plays on for a tenth of a second on the framework's clock
// and paints, the processor's caches are emptied and the thread sleeps, as
// the program's does between a player's keys while other programs run: the
// step finds its code and data cold (steps run back to back find them warm
// and cost far less). The time column is the steps' mean, `median` and
// `p90` are in microseconds; the CPU column holds the work between the keys
// too.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <memory>
#include <vector>

#include "app/App.h"
#include "framework/Clock.h"
#include "framework/FolderItem.h"
#include "framework/StateReset.h"
#include "storage/PreferenceVariables.h"
#include "support/EmptyHome.h"
#include "window/winGame.h"

namespace {

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// The program's application, its window opened as the program opens it,
// without the about page, sound or the start-up update check.
class BenchApp : public App {
 protected:
  std::unique_ptr<winGame> MakeGameWindow() override {
    PreferenceVariables::bShowRulesAtStartup = false;
    PreferenceVariables::bSoundEffects = false;
    PreferenceVariables::bSoftwareUpdateCheckOnStartup = false;
    return App::MakeGameWindow();
  }
};

// Sees when a shortcut's event arrives: the step begins there.
class ShortcutWatch : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Shortcut && began == 0) began = Now();
    return false;
  }
  double began = 0;
};

// Writes over more memory than the processor's caches hold.
void EmptyCaches() {
  static std::vector<char> sweep(96 << 20);
  static char round = 0;
  ++round;
  for (size_t i = 0; i < sweep.size(); i += 64) sweep[i] = round;
  benchmark::DoNotOptimize(sweep.data());
}

void BM_EnablingStepAfterAKey(benchmark::State& state) {
  StateReset::ResetAll();
  Clock::RestartForTests();
  BenchApp app;
  app.Event_Open();
  winGame& window = *app.GameWindow();
  QWindow* handle = window.Widget()->window()->windowHandle();
  if (!QTest::qWaitForWindowActive(handle, 5000)) {
    state.SkipWithError("the game window did not become active");
    return;
  }
  window.NewGame(false);
  QCoreApplication::processEvents();

  ShortcutWatch watch;
  qApp->installEventFilter(&watch);
  double ended = 0;
  window.AddMenuHandler("FilePause", [&] {
    ended = Now();
    return window._FilePause_Action();
  });
  std::vector<double> steps;
  for (auto _ : state) {
    Clock::Advance(100);
    QCoreApplication::processEvents();
    EmptyCaches();
    timespec nap{0, 2'000'000};
    nanosleep(&nap, nullptr);
    watch.began = ended = 0;
    QTest::keyClick(handle, Qt::Key_P, Qt::ControlModifier);
    if (watch.began == 0 || ended == 0) {
      state.SkipWithError("Ctrl+P did not reach the pause item");
      break;
    }
    steps.push_back(ended - watch.began);
    state.SetIterationTime(ended - watch.began);
  }
  qApp->removeEventFilter(&watch);
  if (steps.empty()) return;
  std::sort(steps.begin(), steps.end());
  state.counters["median"] = steps[steps.size() / 2] * 1e6;
  state.counters["p90"] = steps[steps.size() * 9 / 10] * 1e6;
}
BENCHMARK(BM_EnablingStepAfterAKey)
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  UseEmptyHome("bench-menu");
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  QApplication app(argc, argv);
  Clock::UseVirtualTime();
  SetResourcesFolderForTests(FENWIX_RESOURCES);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
