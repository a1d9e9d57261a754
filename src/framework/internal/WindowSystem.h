#pragma once

#include <QWidget>

// What the desktop's window system does for a window, asked of the window
// system itself.
namespace WindowSystem {

// Whether it fills the screen with the window when asked to. On X11 that
// takes a window manager that says it does full screen; the other window
// systems the toolkit speaks to always do.
bool DoesFullScreen(QWidget& window);

}  // namespace WindowSystem
