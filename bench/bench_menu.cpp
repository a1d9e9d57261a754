// The menus' enabling step as the program runs it before every key that may
// be a shortcut (F11, Ctrl+P, Ctrl+Q) and before a menu opens: the game
// window showing the program's own menu bar, its items all set off and the
// window's handler setting its own on again, the Qt menus and shortcuts
// brought up to date. A burst of F11 presses runs it once a press, while
// the window system's answers to the first wait behind it.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <memory>
#include <string>

#include "app/MenuBar1.h"
#include "framework/Clock.h"
#include "framework/FolderItem.h"
#include "storage/EasyPreferenceManager.h"
#include "storage/PreferenceVariables.h"
#include "support/EmptyHome.h"
#include "window/winGame.h"

namespace {

void BM_EnablingStep(benchmark::State& state) {
  EasyPreferenceManager::PreferencesRead();
  PreferenceVariables::bSoundEffects = false;
  PreferenceVariables::bShowRulesAtStartup = false;
  MenuBar1 bar;
  auto window = std::make_unique<winGame>();
  window->SetMenuBar(&bar);
  window->Show();
  QCoreApplication::processEvents();
  for (auto _ : state) window->UpdateMenuItems();
  window->SetMenuBar(nullptr);
}
BENCHMARK(BM_EnablingStep)->Unit(benchmark::kMicrosecond);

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
