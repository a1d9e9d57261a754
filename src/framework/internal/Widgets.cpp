#include "framework/internal/Widgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include "framework/Canvas.h"
#include "framework/Control.h"
#include "framework/Keys.h"
#include "framework/Window.h"

bool KeyTextOf(const QKeyEvent* e, std::string& text) {
  // A key held with Alt is the menu bar's, as its underlined letters say:
  // none of it reaches the program's keys.
  if (e->modifiers().testFlag(Qt::AltModifier)) return false;
  auto key =
      TranslateKey(e->key(), e->modifiers().testFlag(Qt::KeypadModifier), e->text().toStdString());
  if (!key) return false;
  text = *key;
  return true;
}

namespace {

constexpr int kUnitsPerStep = 120;

// Qt counts up and left as positive; a turn back the other way drops what
// was left over from before.
int AddAxis(int& rest, int delta) {
  if ((rest > 0 && delta < 0) || (rest < 0 && delta > 0)) rest = 0;
  rest += delta;
  int steps = rest / kUnitsPerStep;
  rest -= steps * kUnitsPerStep;
  return -steps;
}

}  // namespace

QPoint WheelAccumulator::Add(QPoint angleDelta) {
  int x = AddAxis(restX_, angleDelta.x());
  int y = AddAxis(restY_, angleDelta.y());
  return {x, y};
}

ControlWidget::ControlWidget(Control& control, QWidget* parent)
    : QWidget(parent), control_(control) {
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
}

void ControlWidget::mousePressEvent(QMouseEvent* e) {
  // A click on a control is the control's, taken or not: it never reaches
  // the window's MouseDown.
  e->accept();
  if (!control_.RaisesEvents() || e->button() != Qt::LeftButton) return;
  QPoint p = e->position().toPoint();
  captured_ = control_.MouseDown(p.x(), p.y());
}

void ControlWidget::mouseMoveEvent(QMouseEvent* e) {
  e->accept();
  if (!control_.RaisesEvents()) return;
  QPoint p = e->position().toPoint();
  if (e->buttons() & Qt::LeftButton) {
    if (captured_) control_.MouseDrag(p.x(), p.y());
    return;
  }
  control_.MouseMove(p.x(), p.y());
  if (!control_.RaisesEvents()) return;
  control_.ParentWindow()->MouseMove(control_.Left() + p.x(), control_.Top() + p.y());
}

void ControlWidget::mouseReleaseEvent(QMouseEvent* e) {
  e->accept();
  if (!captured_ || e->button() != Qt::LeftButton) return;
  captured_ = false;
  if (!control_.RaisesEvents()) return;
  QPoint p = e->position().toPoint();
  control_.MouseUp(p.x(), p.y());
}

void ControlWidget::wheelEvent(QWheelEvent* e) {
  e->accept();
  if (!control_.RaisesEvents()) return;
  Window& window = *control_.ParentWindow();
  QPoint steps = window.widget_->Wheel().Add(e->angleDelta());
  if (steps.isNull()) return;
  QPoint p = e->position().toPoint();
  int wx = control_.Left() + p.x(), wy = control_.Top() + p.y();
  // The control under the pointer first, then the controls it lies in,
  // then the window.
  for (Control* c = &control_; c; c = c->Parent()) {
    if (c->MouseWheel(wx - c->Left(), wy - c->Top(), steps.x(), steps.y())) return;
    if (window.BeingDestroyed()) return;
  }
  window.MouseWheel(wx, wy, steps.x(), steps.y());
}

void ControlWidget::keyPressEvent(QKeyEvent* e) {
  // A key that a nested control left passes through its parents on its way
  // to the window; they do not see it.
  std::string key;
  if (hasFocus() && control_.RaisesEvents() && KeyTextOf(e, key) && control_.KeyDown(key)) {
    e->accept();
    return;
  }
  e->ignore();
}

void ControlWidget::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  if (!control_.RaisesEvents()) return;
  control_.GotFocus();
  update();
}

void ControlWidget::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  if (!control_.RaisesEvents()) return;
  control_.LostFocus();
  update();
}

void ControlWidget::enterEvent(QEnterEvent* e) {
  if (!control_.RaisesEvents()) return;
  QPoint p = e->position().toPoint();
  control_.MouseEnter(p.x(), p.y());
}

void ControlWidget::leaveEvent(QEvent*) {
  if (!control_.RaisesEvents()) return;
  QPoint p = mapFromGlobal(QCursor::pos());
  control_.MouseExit(p.x(), p.y());
}

CanvasWidget::CanvasWidget(Canvas& canvas, QWidget* parent)
    : ControlWidget(canvas, parent), canvas_(canvas) {}

void CanvasWidget::paintEvent(QPaintEvent* e) {
  if (!canvas_.RaisesEvents()) return;
  canvas_.PaintNow();
  QPainter painter(this);
  // Only the parts asked for: a moved piece repaints a few cells, not the
  // whole board.
  const QImage& image = canvas_.BackingImage();
  const double scale = image.devicePixelRatio();
  for (const QRect& r : e->region()) {
    // Clipped to the one rectangle, Qt copies the pixels; under the whole
    // region it blends them span by span, several times slower and on
    // worker threads.
    painter.setClipRect(r);
    painter.drawImage(QRectF(r), image,
                      QRectF(r.x() * scale, r.y() * scale, r.width() * scale, r.height() * scale));
  }
  painter.setClipping(false);
  if (canvas_.UseFocusRing && hasFocus()) DrawFocusRing(*this, painter);
}

void CanvasWidget::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (canvas_.RaisesEvents()) canvas_.Invalidate();
}

WindowContent::WindowContent(Window& window, QWidget* frame) : QWidget(frame), window_(window) {
  setFocusPolicy(Qt::NoFocus);
  setMouseTracking(true);
}

void WindowContent::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (window_.HasBackColor) {
    Color c = window_.BackColor;
    painter.fillRect(rect(), QColor(c.red, c.green, c.blue));
  }
  if (window_.Backdrop) painter.drawImage(QPointF(0, 0), window_.Backdrop->Composite());
}

void WindowContent::mousePressEvent(QMouseEvent* e) {
  e->accept();
  if (window_.BeingDestroyed()) return;
  QPoint p = e->position().toPoint();
  captured_ = e->button() == Qt::LeftButton && window_.MouseDown(p.x(), p.y());
}

void WindowContent::mouseMoveEvent(QMouseEvent* e) {
  e->accept();
  if (window_.BeingDestroyed()) return;
  QPoint p = e->position().toPoint();
  if (e->buttons() & Qt::LeftButton) {
    if (captured_) window_.MouseDrag(p.x(), p.y());
    return;
  }
  window_.MouseMove(p.x(), p.y());
}

void WindowContent::mouseReleaseEvent(QMouseEvent* e) {
  e->accept();
  if (!captured_ || e->button() != Qt::LeftButton) return;
  captured_ = false;
  if (window_.BeingDestroyed()) return;
  QPoint p = e->position().toPoint();
  window_.MouseUp(p.x(), p.y());
}

void WindowContent::wheelEvent(QWheelEvent* e) {
  e->accept();
  if (window_.BeingDestroyed()) return;
  QPoint steps = window_.widget_->Wheel().Add(e->angleDelta());
  if (steps.isNull()) return;
  QPoint p = e->position().toPoint();
  window_.MouseWheel(p.x(), p.y(), steps.x(), steps.y());
}

WindowMenuBar::WindowMenuBar(Window& window, QWidget* frame) : QMenuBar(frame), window_(window) {}

bool WindowMenuBar::HoldsKeys() const {
  return hasFocus() && activeAction();
}

void WindowMenuBar::LetGo() {
  if (HoldsKeys()) GiveTheFocusBack();
}

void WindowMenuBar::GiveTheFocusBack() {
  // Escape is the bar's own way back to the focus it took the keys from.
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QMenuBar::keyPressEvent(&escape);
}

namespace {

// The bar gives the keys back to the widget that had the focus when it
// took them; with none, it would keep them, and the window's keys would
// miss the window's KeyPreview.
void KeepAFocusToGoBackTo(Window& window) {
  if (!QApplication::focusWidget()) window.SetFocus();
}

}  // namespace

bool WindowMenuBar::event(QEvent* e) {
  // Alt with a menu's letter: the bar takes the keys as it opens the menu.
  if (e->type() == QEvent::Shortcut && !window_.BeingDestroyed()) KeepAFocusToGoBackTo(window_);
  return QMenuBar::event(e);
}

bool WindowMenuBar::eventFilter(QObject* watched, QEvent* e) {
  // Qt's menu bar watches the frame: the shortcut check of Alt alone arms
  // it, and the release then takes the keys. Alt with a letter reaches the
  // menus as a shortcut of their own, so it needs no arming.
  if (e->type() == QEvent::ShortcutOverride && !window_.BeingDestroyed()) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Alt || key == Qt::Key_Meta) {
      if (window_.HoldsKeyboard()) return false;
      KeepAFocusToGoBackTo(window_);
    }
  }
  return QMenuBar::eventFilter(watched, e);
}

void WindowMenuBar::keyPressEvent(QKeyEvent* e) {
  if (!activeAction()) {
    // A menu closed under the bar (not by Escape) can leave it the focus
    // with no menu chosen: it holds nothing, and the key goes where it
    // would have gone, its letter opening no menu.
    GiveTheFocusBack();
    if (hasFocus()) clearFocus();
    QWidget* focus = QApplication::focusWidget();
    QApplication::sendEvent(focus ? focus : window(), e);
    e->accept();
    return;
  }
  QMenuBar::keyPressEvent(e);
  // A key that opens no menu goes nowhere, as in any program's menu bar:
  // passed on, it would reach the window behind the bar's back.
  e->accept();
}

WindowWidget::WindowWidget(Window& window)
    : QWidget(nullptr),
      window_(window),
      bar_(new WindowMenuBar(window, this)),
      content_(new WindowContent(window, this)) {
  // Only controls take the focus from a click; the window takes it only
  // when asked (Window::SetFocus).
  setFocusPolicy(Qt::NoFocus);
  // The controls' widgets are watched as they are made (Control).
  installEventFilter(this);
  content_->installEventFilter(this);
  setAttribute(Qt::WA_DeleteOnClose, false);
  bar_->hide();
  content_->setGeometry(rect());
}

bool WindowWidget::Live() const {
  return !window_.BeingDestroyed();
}

int WindowWidget::BarHeight() const {
  if (!window_.MenuBarVisible() || bar_->actions().isEmpty() || bar_->isNativeMenuBar()) return 0;
  int h = bar_->heightForWidth(width());
  return h > 0 ? h : bar_->sizeHint().height();
}

void WindowWidget::LayoutFrame(bool fromWindowSystem) {
  int bar = BarHeight();
  if (!bar_->isNativeMenuBar()) {
    bar_->setGeometry(0, 0, width(), bar);
    bar_->setVisible(bar > 0);
  }
  content_->setGeometry(0, bar, width(), std::max(0, height() - bar));
  laidOut_ = size();
  if (Live()) window_.ContentResized(fromWindowSystem);
}

void WindowWidget::closeEvent(QCloseEvent* e) {
  if (!Live() || window_.closing_) {
    e->accept();
    return;
  }
  window_.closing_ = true;
  bool refused = window_.CancelClose(window_.quitting_);
  if (!refused && Live()) window_.CloseEvent();
  if (Live()) window_.closing_ = false;
  if (refused) {
    e->ignore();
  } else {
    e->accept();
  }
}

void WindowWidget::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  LayoutFrame(e->spontaneous());
  if (Live()) window_.CheckFullScreenFrame();
}

void WindowWidget::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  // A move that comes with a resize waits for the content's new layout.
  if (Live() && size() == laidOut_) window_.CheckFullScreenFrame();
}

void WindowWidget::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (!Live()) return;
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
    bool fullBefore = change->oldState() & Qt::WindowFullScreen;
    if (Live() && fullBefore != isFullScreen()) window_.FullScreenStateChanged();
  }
}

void WindowWidget::keyPressEvent(QKeyEvent* e) {
  std::string key;
  if (Live() && KeyTextOf(e, key) && window_.KeyDown(key)) {
    e->accept();
    return;
  }
  QWidget::keyPressEvent(e);
}

bool WindowWidget::eventFilter(QObject* watched, QEvent* e) {
  if (!Live()) return false;
  // A click anywhere in the window takes the keys back from the menu bar.
  if (e->type() == QEvent::MouseButtonPress) bar_->LetGo();
  if (e->type() != QEvent::KeyPress) return false;
  // A key that nobody takes climbs from the focused widget to the window;
  // it is offered once, where it starts.
  QWidget* focus = QApplication::focusWidget();
  if (watched != (focus ? focus : this)) return false;
  std::string key;
  if (!KeyTextOf(static_cast<QKeyEvent*>(e), key) || !window_.KeyPreview(key)) return false;
  e->accept();
  return true;
}

bool WindowWidget::focusNextPrevChild(bool next) {
  // TabIndex values are plain fields: the chain is set from them whenever
  // it is about to be followed.
  if (Live()) window_.ApplyTabOrder();
  return QWidget::focusNextPrevChild(next);
}

void DrawFocusRing(QWidget& widget, QPainter& painter) {
  QPen pen(widget.palette().color(QPalette::Highlight), 2);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(QRectF(1, 1, widget.width() - 2, widget.height() - 2), 3, 3);
}

void ApplyMouseCursor(QWidget& widget, MouseCursor cursor) {
  switch (cursor) {
    case MouseCursor::None:
      widget.unsetCursor();
      break;
    case MouseCursor::Arrow:
      widget.setCursor(Qt::ArrowCursor);
      break;
    case MouseCursor::FingerPointer:
      widget.setCursor(Qt::PointingHandCursor);
      break;
    case MouseCursor::Invisible:
      widget.setCursor(Qt::BlankCursor);
      break;
  }
}
