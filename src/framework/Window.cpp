#include "framework/Window.h"

#include <QCursor>
#include <QGuiApplication>
#include <algorithm>

#include "framework/Control.h"
#include "framework/internal/Widgets.h"

namespace {
std::vector<Window*>& Registry() {
  static std::vector<Window*> windows;
  return windows;
}
}  // namespace

Window::Window() : widget_(std::make_unique<WindowWidget>(*this)) { Registry().push_back(this); }

Window::~Window() {
  auto& windows = Registry();
  windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
  // The subclass is gone already: no handler may run from here on, not even
  // for the focus and activation changes that hiding brings.
  destroying_ = true;
  widget_->hide();
  // Deepest controls first, later ones before earlier, so no widget is
  // freed twice whichever way the controls were nested.
  std::vector<int> depth(controls_.size(), 0);
  int deepest = 0;
  for (size_t i = 0; i < controls_.size(); ++i) {
    for (Control* p = controls_[i]->Parent(); p; p = p->Parent()) ++depth[i];
    deepest = std::max(deepest, depth[i]);
  }
  for (int d = deepest; d >= 0; --d) {
    for (size_t i = controls_.size(); i-- > 0;) {
      if (depth[i] == d) controls_[i].reset();
    }
  }
  controls_.clear();
}

void Window::Adopt(std::unique_ptr<Control> control) {
  control->order_ = static_cast<int>(controls_.size());
  controls_.push_back(std::move(control));
  ControlsChanged();
}

std::vector<Window*> Window::AllWindows() { return Registry(); }

void Window::Restack(Control& control) {
  QWidget* w = control.Widget();
  Control* next = nullptr;
  for (const auto& c : controls_) {
    if (c->order_ > control.order_ && c->Widget()->parentWidget() == w->parentWidget()) {
      next = c.get();
      break;
    }
  }
  if (next) {
    w->stackUnder(next->Widget());
  } else {
    w->raise();
  }
}

QWidget* Window::Widget() const { return widget_.get(); }

Control* Window::FindControl(const std::string& name, int index) const {
  for (const auto& c : controls_) {
    if (c->Name == name && (index < 0 || c->Index == index)) return c.get();
  }
  return nullptr;
}

std::string Window::Title() const { return widget_->windowTitle().toStdString(); }

void Window::SetTitle(const std::string& title) {
  widget_->setWindowTitle(QString::fromStdString(title));
}

int Window::Left() const { return widget_->geometry().x(); }
int Window::Top() const { return widget_->geometry().y(); }
int Window::Width() const { return widget_->width(); }
int Window::Height() const { return widget_->height(); }

void Window::SetBounds(int left, int top, int width, int height) {
  widget_->setGeometry(left, top, std::clamp(width, minWidth_, maxWidth_),
                       std::clamp(height, minHeight_, maxHeight_));
}

void Window::SetSize(int width, int height) {
  widget_->resize(std::clamp(width, minWidth_, maxWidth_),
                  std::clamp(height, minHeight_, maxHeight_));
}

void Window::SetPosition(int left, int top) { widget_->move(left, top); }

void Window::SetMinimumSize(int width, int height) {
  minWidth_ = std::max(0, width);
  minHeight_ = std::max(0, height);
  widget_->setMinimumSize(minWidth_, minHeight_);
}

void Window::SetMaximumSize(int width, int height) {
  maxWidth_ = std::max(minWidth_, width);
  maxHeight_ = std::max(minHeight_, height);
  widget_->setMaximumSize(std::min(maxWidth_, QWIDGETSIZE_MAX), std::min(maxHeight_, QWIDGETSIZE_MAX));
}

void Window::RaiseOpenOnce() {
  if (opened_) return;
  opened_ = true;
  for (size_t i = 0; i < controls_.size(); ++i) controls_[i]->RaiseOpen();
  Open();
}

void Window::Show() {
  RaiseOpenOnce();
  widget_->show();
  widget_->raise();
  widget_->activateWindow();
}

void Window::Hide() { widget_->hide(); }

bool Window::Visible() const { return widget_->isVisible(); }

bool Window::Close() { return widget_->close(); }

bool Window::CloseForQuit() {
  if (!widget_->isVisible() || closing_) return true;
  quitting_ = true;
  bool closed = widget_->close();
  quitting_ = false;
  return closed;
}

void Window::Minimize() { widget_->showMinimized(); }

bool Window::IsMinimized() const { return widget_->isMinimized(); }

bool Window::FullScreen() const { return widget_->isFullScreen(); }

void Window::SetFullScreen(bool on) {
  if (on == widget_->isFullScreen()) return;
  if (on) {
    widget_->showFullScreen();
  } else {
    widget_->showNormal();
  }
}

bool Window::IsActive() const { return widget_->isActiveWindow(); }

void Window::Refresh() {
  for (const auto& c : controls_) c->Invalidate();
  widget_->repaint();
}

void Window::SetFocus() { widget_->setFocus(Qt::OtherFocusReason); }

int Window::MouseX() const { return widget_->mapFromGlobal(QCursor::pos()).x(); }

int Window::MouseY() const { return widget_->mapFromGlobal(QCursor::pos()).y(); }

void Window::SetCursorHidden(bool hidden) {
  cursorHidden_ = hidden;
  if (hidden) {
    widget_->setCursor(Qt::BlankCursor);
  } else {
    widget_->unsetCursor();
  }
}
