#pragma once

// The private Qt widgets behind Window and the controls.

#include <QWidget>
#include <string>

class Control;
class Canvas;
class Window;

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

class WindowWidget : public QWidget {
 public:
  explicit WindowWidget(Window& window);

  // The window's share of the wheel: one running sum per window, whichever
  // control the pointer is over.
  WheelAccumulator& Wheel() { return wheel_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  bool Live() const;
  Window& window_;
  WheelAccumulator wheel_;
  bool captured_ = false;
};

// Shared by the widgets: the key text of a Qt key event, if it has one.
class QKeyEvent;
bool KeyTextOf(const QKeyEvent* e, std::string& text);
