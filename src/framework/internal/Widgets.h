#pragma once

// The private Qt widgets behind Window and the controls.

#include <QWidget>

class Control;
class Canvas;
class Window;

// Routes Qt's input to a control's events; what the control leaves
// unhandled goes on to its parent and the window.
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
  void showEvent(QShowEvent* e) override;

 private:
  Canvas& canvas_;
};

class WindowWidget : public QWidget {
 public:
  explicit WindowWidget(Window& window);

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
  Window& window_;
  bool captured_ = false;
};

// Shared by the widgets: the key text of a Qt key event, if it has one.
class QKeyEvent;
bool KeyTextOf(const QKeyEvent* e, std::string& text);
int WheelSteps(int angleDelta);
