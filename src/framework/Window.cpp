#include "framework/Window.h"

#include <QCursor>
#include <QGuiApplication>

#include "framework/Control.h"
#include "framework/internal/Widgets.h"

Window::Window() : widget_(std::make_unique<WindowWidget>(*this)) {}

Window::~Window() {
  // Controls' widgets are children of ours: let them go first.
  controls_.clear();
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

void Window::Close() { widget_->close(); }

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
