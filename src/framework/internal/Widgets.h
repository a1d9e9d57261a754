#pragma once

// The private Qt widgets behind Window and the controls.

#include <QMenuBar>
#include <QWidget>
#include <string>

#include "framework/Cursor.h"

class Control;
class Canvas;
class Window;

// Gives a widget the Qt cursor that stands for ours.
void ApplyMouseCursor(QWidget& widget, MouseCursor cursor);

// The framework's focus ring along the inside of a widget's edge, for a
// control with UseFocusRing while it has the focus.
class QPainter;
void DrawFocusRing(QWidget& widget, QPainter& painter);

// Adds up wheel movement until it makes whole steps of 120 units (one
// notch of a wheel), so the small deltas of a touchpad do not each count as
// a step. Steps are ours: down and right positive.
class WheelAccumulator {
 public:
  QPoint Add(QPoint angleDelta);
  void Reset() { restX_ = restY_ = 0; }

 private:
  int restX_ = 0;
  int restY_ = 0;
};

// Routes Qt's input to a control's events. Keys the control leaves go on to
// the window; clicks stay with the control.
class ControlWidget : public QWidget {
 public:
  ControlWidget(Control& control, QWidget* parent);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;

  Control& control_;
  bool captured_ = false;
};

class CanvasWidget : public ControlWidget {
 public:
  CanvasWidget(Canvas& canvas, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  Canvas& canvas_;
};

// The content area: paints the window's background and takes the clicks,
// moves and wheel turns that fall outside the controls.
class WindowContent : public QWidget {
 public:
  WindowContent(Window& window, QWidget* frame);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  Window& window_;
  bool captured_ = false;
};

// The window's menu bar. A lone Alt hands it the keys, as it would in any
// program, except while the window holds the keyboard
// (Window::HoldsKeyboard). While it holds them, a key that opens no menu
// goes nowhere; Escape, a click in the window or a chosen item gives them
// back to where they were.
class WindowMenuBar : public QMenuBar {
 public:
  WindowMenuBar(Window& window, QWidget* frame);

  bool HoldsKeys() const;
  void LetGo();

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void GiveTheFocusBack();
  Window& window_;
};

// The top-level widget: the menu bar above the content area. It takes the
// keys nobody else took, the close requests and the window's state changes.
class WindowWidget : public QWidget {
 public:
  explicit WindowWidget(Window& window);

  WindowContent* Content() const { return content_; }
  WindowMenuBar* Bar() const { return bar_; }
  // The menu bar's share of the height: 0 while it is hidden, empty or
  // shown by the desktop outside the window.
  int BarHeight() const;
  // Places the menu bar and the content area for the current size.
  void LayoutFrame(bool fromWindowSystem = false);

  // The window's share of the wheel: one running sum per window, whichever
  // control the pointer is over.
  WheelAccumulator& Wheel() { return wheel_; }

 protected:
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void changeEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool focusNextPrevChild(bool next) override;
  // Watches the window's own widgets for KeyPreview.
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  bool Live() const;
  Window& window_;
  WindowMenuBar* bar_;
  WindowContent* content_;
  WheelAccumulator wheel_;
  QSize laidOut_;  // the frame's size at the last layout
};

// Shared by the widgets: the key text of a Qt key event, if it has one; a
// key pressed with Alt has none.
class QKeyEvent;
bool KeyTextOf(const QKeyEvent* e, std::string& text);
