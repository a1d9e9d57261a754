/*
 * Every input goes through Qt's test helpers or straight to a widget, then calls AfterInput, which
 * moves the virtual clock on by the gap. Keys go to the native handle of the window's top-level
 * widget, so the window system routes them. Clicks and wheel turns go to a control's widget or the
 * window's widget, in that widget's own coordinates.
 */
#include "support/WindowDriver.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include "framework/Clock.h"
#include "framework/Control.h"
#include "framework/Window.h"

WindowDriver::WindowDriver(Window& window, int gapMs) : window_(window), gapMs_(gapMs) {}

// Returns false if the window is still not active after 5000 ms.
bool WindowDriver::ShowActive() {
  window_.Show();
  return QTest::qWaitForWindowActive(window_.Widget()->window(), 5000);
}

// A gap of zero or less leaves the clock untouched.
void WindowDriver::AfterInput() {
  if (gapMs_ > 0) Clock::Advance(gapMs_);
}

void WindowDriver::Key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QTest::keyClick(window_.Widget()->window()->windowHandle(), key, modifiers);
  AfterInput();
}

// The clock advances after each character, so "abc" with a 50 ms gap moves time on by 150 ms.
void WindowDriver::Type(const std::string& text) {
  for (char c : text) {
    QTest::keyClick(window_.Widget()->window()->windowHandle(), c);
    AfterInput();
  }
}

// processEvents delivers both queued key events before the clock moves.
void WindowDriver::LoneAlt() {
  QWindow* handle = window_.Widget()->window()->windowHandle();
  qt_handleKeyEvent(handle, QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier);
  qt_handleKeyEvent(handle, QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
  QApplication::processEvents();
  AfterInput();
}

void WindowDriver::Click(Control& control, int x, int y) {
  QTest::mouseClick(control.Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
  AfterInput();
}

void WindowDriver::ClickWindow(int x, int y) {
  QTest::mouseClick(window_.Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
  AfterInput();
}

void WindowDriver::Wheel(Control& control, int x, int y, int angleX, int angleY) {
  QPointF local(x, y);
  // The pixel delta is left empty so only the angle delta carries the turn, and the global
  // position is mapped from the same local point.
  QWheelEvent e(local, control.Widget()->mapToGlobal(local), QPoint(), QPoint(angleX, angleY),
                Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(control.Widget(), &e);
  AfterInput();
}

Control* WindowDriver::Focused() const {
  return window_.FocusedControl();
}
