#pragma once

#include <optional>

class Window;

// What the desktop's window system does for the program's windows, asked of
// the window system itself. One is in use at a time: the desktop's own, or
// a stand-in a test puts in its place.
class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  static WindowSystem& Current();
  // nullptr: the desktop's own again.
  static void SetForTests(WindowSystem* system);

  // Whether it fills the screen with a window when asked to. On X11 that
  // takes a window manager that says it does full screen; the other window
  // systems the toolkit speaks to always do.
  virtual bool DoesFullScreen() = 0;
  // Whether a window manager holds the screen, also one still starting
  // that says nothing yet; false where none is needed.
  virtual bool ManagerRuns() = 0;
  // Whether it tells a window where it lies on the screen: Wayland keeps it
  // to itself.
  virtual bool TellsPlaces() = 0;
  // Whether the window carries the window system's mark of full screen (on
  // X11 the window manager's state property); nothing where it cannot be
  // read.
  virtual std::optional<bool> FullScreenMarked(const Window& window) = 0;
  // Takes that mark off the window, as a window manager that left full
  // screen would: for when none is left to do it.
  virtual void ClearFullScreenMark(const Window& window) = 0;

 protected:
  // Every window looks again, from the event loop: a window manager came,
  // went, or said anew what it does.
  static void TellManagerChanged();
  // The window system moved or sized the window's frame, or changed its
  // mark: the window looks again once it has settled.
  static void TellReported(Window& window);
};
