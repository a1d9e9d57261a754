#include "framework/internal/Widgets.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

#include "framework/Canvas.h"
#include "framework/Control.h"
#include "framework/Keys.h"
#include "framework/Window.h"

bool KeyTextOf(const QKeyEvent* e, std::string& text) {
  auto key = TranslateKey(e->key(), e->modifiers().testFlag(Qt::KeypadModifier),
                          e->text().toStdString());
  if (!key) return false;
  text = *key;
  return true;
}

int WheelSteps(int angleDelta) {
  if (angleDelta == 0) return 0;
  // Qt's positive delta scrolls up; ours scrolls down. Small touchpad
  // deltas still count as one step.
  int steps = -static_cast<int>(std::lround(angleDelta / 120.0));
  if (steps == 0) steps = angleDelta > 0 ? -1 : 1;
  return steps;
}

ControlWidget::ControlWidget(Control& control, QWidget* parent)
    : QWidget(parent), control_(control) {
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
}

void ControlWidget::mousePressEvent(QMouseEvent* e) {
  QPoint p = e->position().toPoint();
  if (e->button() == Qt::LeftButton && control_.MouseDown(p.x(), p.y())) {
    captured_ = true;
    e->accept();
    return;
  }
  e->ignore();
}

void ControlWidget::mouseMoveEvent(QMouseEvent* e) {
  QPoint p = e->position().toPoint();
  if (captured_ && (e->buttons() & Qt::LeftButton)) {
    control_.MouseDrag(p.x(), p.y());
    e->accept();
    return;
  }
  if (!(e->buttons() & Qt::LeftButton)) control_.MouseMove(p.x(), p.y());
  e->ignore();
}

void ControlWidget::mouseReleaseEvent(QMouseEvent* e) {
  if (captured_ && e->button() == Qt::LeftButton) {
    captured_ = false;
    QPoint p = e->position().toPoint();
    control_.MouseUp(p.x(), p.y());
    e->accept();
    return;
  }
  e->ignore();
}

void ControlWidget::wheelEvent(QWheelEvent* e) {
  QPoint p = e->position().toPoint();
  int dx = WheelSteps(e->angleDelta().x());
  int dy = WheelSteps(e->angleDelta().y());
  if (control_.MouseWheel(p.x(), p.y(), dx, dy)) {
    e->accept();
    return;
  }
  e->ignore();
}

void ControlWidget::keyPressEvent(QKeyEvent* e) {
  std::string key;
  if (KeyTextOf(e, key) && control_.KeyDown(key)) {
    e->accept();
    return;
  }
  e->ignore();
}

void ControlWidget::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  control_.GotFocus();
  update();
}

void ControlWidget::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  control_.LostFocus();
  update();
}

void ControlWidget::enterEvent(QEnterEvent* e) {
  QPoint p = e->position().toPoint();
  control_.MouseEnter(p.x(), p.y());
}

void ControlWidget::leaveEvent(QEvent*) {
  QPoint p = mapFromGlobal(QCursor::pos());
  control_.MouseExit(p.x(), p.y());
}

CanvasWidget::CanvasWidget(Canvas& canvas, QWidget* parent)
    : ControlWidget(canvas, parent), canvas_(canvas) {}

void CanvasWidget::paintEvent(QPaintEvent*) {
  canvas_.PaintNow();
  QPainter painter(this);
  painter.drawImage(QPointF(0, 0), canvas_.BackingImage());
  if (canvas_.UseFocusRing && hasFocus()) {
    QPen pen(palette().color(QPalette::Highlight), 2);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    painter.drawRoundedRect(QRectF(1, 1, width() - 2, height() - 2), 3, 3);
  }
}

void CanvasWidget::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  canvas_.Invalidate();
}

void CanvasWidget::showEvent(QShowEvent* e) { QWidget::showEvent(e); }

WindowWidget::WindowWidget(Window& window) : QWidget(nullptr), window_(window) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setAttribute(Qt::WA_DeleteOnClose, false);
}

void WindowWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (window_.HasBackColor) {
    Color c = window_.BackColor;
    painter.fillRect(rect(), QColor(c.red, c.green, c.blue));
  }
  if (window_.Backdrop) painter.drawImage(QPointF(0, 0), window_.Backdrop->Composite());
}

void WindowWidget::closeEvent(QCloseEvent* e) {
  if (window_.CancelClose(false)) {
    e->ignore();
    return;
  }
  window_.CloseEvent();
  e->accept();
}

void WindowWidget::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  window_.Resizing();
  window_.Resized();
}

void WindowWidget::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::ActivationChange) {
    if (isActiveWindow()) {
      window_.Activate();
    } else {
      window_.Deactivate();
    }
  } else if (e->type() == QEvent::WindowStateChange) {
    auto* change = static_cast<QWindowStateChangeEvent*>(e);
    bool was = change->oldState() & Qt::WindowMinimized;
    bool is = windowState() & Qt::WindowMinimized;
    if (is && !was) window_.Minimized();
    if (was && !is) window_.Restored();
  }
}

void WindowWidget::keyPressEvent(QKeyEvent* e) {
  std::string key;
  if (KeyTextOf(e, key) && window_.KeyDown(key)) {
    e->accept();
    return;
  }
  QWidget::keyPressEvent(e);
}

void WindowWidget::mousePressEvent(QMouseEvent* e) {
  QPoint p = e->position().toPoint();
  captured_ = e->button() == Qt::LeftButton && window_.MouseDown(p.x(), p.y());
  e->accept();
}

void WindowWidget::mouseMoveEvent(QMouseEvent* e) {
  QPoint p = e->position().toPoint();
  if (captured_ && (e->buttons() & Qt::LeftButton)) {
    window_.MouseDrag(p.x(), p.y());
  } else if (!(e->buttons() & Qt::LeftButton)) {
    window_.MouseMove(p.x(), p.y());
  }
}

void WindowWidget::mouseReleaseEvent(QMouseEvent* e) {
  if (captured_ && e->button() == Qt::LeftButton) {
    captured_ = false;
    QPoint p = e->position().toPoint();
    window_.MouseUp(p.x(), p.y());
  }
}

void WindowWidget::wheelEvent(QWheelEvent* e) {
  QPoint p = e->position().toPoint();
  window_.MouseWheel(p.x(), p.y(), WheelSteps(e->angleDelta().x()),
                     WheelSteps(e->angleDelta().y()));
  e->accept();
}
