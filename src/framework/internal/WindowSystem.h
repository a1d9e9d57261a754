#pragma once

#include <QWidget>
#include <functional>
#include <optional>

// What the desktop's window system does for a window, asked of the window
// system itself.
namespace WindowSystem {

// Whether it fills the screen with the window when asked to. On X11 that
// takes a window manager that says it does full screen; the other window
// systems the toolkit speaks to always do.
bool DoesFullScreen(QWidget& window);
// Whether the window carries the window system's mark of full screen (on
// X11 the window manager's state property); nothing where it cannot be
// read.
std::optional<bool> FullScreenMarked(QWidget& window);
// Takes that mark off the window, as a window manager that left full
// screen would: for when none is left to do it.
void ClearFullScreenMark(QWidget& window);
// Whether a window manager holds the screen (on X11, its selection has an
// owner), also one still starting that says nothing yet; false where none
// is needed.
bool ManagerRuns();
// Whether it tells a window where it lies on the screen: Wayland keeps it
// to itself.
bool TellsPlaces();
// Calls changed, from the event loop, whenever a window manager comes or
// goes, or says anew what it does. Answers whether the window system tells
// (X11 with its selection events); where it does, DoesFullScreen asks the
// window system only after such a change.
bool WatchWindowManager(std::function<void()> changed);

}  // namespace WindowSystem
