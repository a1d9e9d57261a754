#pragma once

#include <optional>

#include "framework/internal/WindowSystem.h"

// A window system the test sets: whether a window manager runs and does full
// screen, and its mark of full screen on every window. Put in place for its
// life.
class FakeWindowSystem : public WindowSystem {
 public:
  FakeWindowSystem() { SetForTests(this); }
  ~FakeWindowSystem() override { SetForTests(nullptr); }
  FakeWindowSystem(const FakeWindowSystem&) = delete;
  FakeWindowSystem& operator=(const FakeWindowSystem&) = delete;

  bool doesFullScreen = true;
  bool managerRuns = false;
  bool tellsPlaces = true;
  // Nothing: none can be read, as on the test platform.
  std::optional<bool> mark;
  int marksCleared = 0;

  // A window manager comes (with full screen) or goes, and says so.
  void ManagerComes() {
    doesFullScreen = managerRuns = true;
    TellManagerChanged();
  }
  void ManagerGoes() {
    doesFullScreen = managerRuns = false;
    TellManagerChanged();
  }
  // The window manager puts its mark on or takes it off, and says so.
  void Mark(Window& window, bool on) {
    mark = on;
    TellReported(window);
  }

  bool DoesFullScreen() override { return doesFullScreen; }
  bool ManagerRuns() override { return managerRuns; }
  bool TellsPlaces() override { return tellsPlaces; }
  std::optional<bool> FullScreenMarked(const Window&) override { return mark; }
  void ClearFullScreenMark(const Window&) override {
    if (mark) mark = false;
    ++marksCleared;
  }
};
