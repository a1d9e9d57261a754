#pragma once

// Small helpers for tests that drive the framework's own widgets through
// the window system, as a player would.

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <string>

#include "framework/Control.h"
#include "framework/Window.h"

// Shows the window and waits until the window system has activated it.
inline bool ShowActive(Window& w) {
  w.Show();
  return QTest::qWaitForWindowActive(w.Widget());
}

// A key as the window system delivers it: to the focused control, passed on
// to the window while nobody takes it.
inline void PressKey(Window& w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(w.Widget()->window()->windowHandle(), key, modifiers);
}

inline void TypeText(Window& w, const std::string& text) {
  for (char c : text) QTest::keyClick(w.Widget()->window()->windowHandle(), c);
}

// A left click at a point of the control (its own coordinates).
inline void Click(Control& c, int x, int y) {
  QTest::mouseClick(c.Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
}
