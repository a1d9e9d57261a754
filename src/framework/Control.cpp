/*
 * Wraps one QWidget per control, which it owns and deletes. Positions are kept relative to the
 * parent in Qt, but the control reads and writes them in window coordinates by adding up its
 * parents' offsets. Size changes report their delta to the window so that locked child edges can
 * follow. Focus behaviour, the cursor shown and menu-item handlers are kept in the control's own
 * fields and applied to the widget on each change.
 */
#include "framework/Control.h"

#include <QWidget>

#include "framework/Window.h"
#include "framework/internal/Widgets.h"

Control::Control(::Window& window, QWidget* widget) : widget_(widget), window_(&window) {
  // The window's widget becomes an event filter, so it sees this widget's events before the widget
  // does.
  widget_->installEventFilter(window.widget_.get());
}

// The window destroys nested controls before their parents, so the widget
// is never one that Qt already freed with its parent.
Control::~Control() {
  delete widget_;
}

bool Control::RaisesEvents() const {
  return !window_->BeingDestroyed();
}

void Control::SetParent(Control* parent) {
  // Walks up from the new parent; finding this control there would make a cycle.
  for (Control* p = parent; p; p = p->parent_) {
    if (p == this) return;
  }
  if (parent && parent->window_ != window_) return;
  // Position and hidden state are read first, because Qt hides a widget when its parent changes
  // and its geometry is relative to the old parent.
  int left = Left(), top = Top();
  bool hidden = widget_->isHidden();
  parent_ = parent;
  widget_->setParent(parent ? parent->HostFor(*this) : window_->Widget());
  SetBounds(left, top, Width(), Height());
  window_->Restack(*this);
  widget_->setVisible(!hidden);
}

int Control::Left() const {
  // Sums up the chain: x 10 inside a parent at window left 50 gives 60.
  return parent_ ? parent_->Left() + widget_->x() : widget_->x();
}

int Control::Top() const {
  return parent_ ? parent_->Top() + widget_->y() : widget_->y();
}

int Control::Width() const {
  return widget_->width();
}

int Control::Height() const {
  return widget_->height();
}

QWidget* Control::HostFor(const Control&) const {
  return widget_;
}

void Control::SetBounds(int left, int top, int width, int height) {
  int ox = parent_ ? parent_->Left() : 0;
  int oy = parent_ ? parent_->Top() : 0;
  QSize before = widget_->size();
  // Converts window coordinates to parent-relative ones: left 60 in a parent at 50 becomes x 10.
  // Negative sizes become 0.
  widget_->setGeometry(left - ox, top - oy, std::max(0, width), std::max(0, height));
  QSize after = widget_->size();
  // A pure move reports nothing; only a real size change reaches the edge locks.
  if (after != before) {
    window_->ApplyLocks(this, after.width() - before.width(), after.height() - before.height());
  }
}

bool Control::Visible() const {
  return !widget_->isHidden();
}

void Control::SetVisible(bool visible) {
  widget_->setVisible(visible);
}

bool Control::Enabled() const {
  return widget_->isEnabled();
}

void Control::SetEnabled(bool enabled) {
  // Returns early so an unchanged state causes no repaint.
  if (enabled == widget_->isEnabled()) return;
  widget_->setEnabled(enabled);
  Refresh();
}

void Control::SetAcceptFocus(bool accept) {
  acceptFocus_ = accept;
  ApplyFocusPolicy();
}

void Control::SetTabStop(bool stop) {
  tabStop_ = stop;
  ApplyFocusPolicy();
}

void Control::ApplyFocusPolicy() {
  // SetFocus gives the focus whatever the policy says.
  int policy = Qt::NoFocus;
  // Tab focus needs both flags; click focus needs acceptance and a kind that takes focus on a
  // click.
  if (acceptFocus_ && tabStop_) policy |= Qt::TabFocus;
  if (acceptFocus_ && TakesFocusOnClick()) policy |= Qt::ClickFocus;
  widget_->setFocusPolicy(static_cast<Qt::FocusPolicy>(policy));
}

void Control::SetFocus() {
  // Ignores the widget's policy but still requires the control to accept focus.
  if (acceptFocus_) widget_->setFocus(Qt::OtherFocusReason);
}

bool Control::HasFocus() const {
  return widget_->hasFocus();
}

void Control::SetHelpTag(const std::string& text) {
  widget_->setToolTip(QString::fromStdString(text));
}

void Control::SetMouseCursor(::MouseCursor cursor) {
  cursor_ = cursor;
  ApplyCursor();
}

void Control::ApplyCursor() {
  ::MouseCursor shown =
      window_->MouseCursor() == ::MouseCursor::Invisible ? ::MouseCursor::Invisible : cursor_;
  ApplyMouseCursor(*widget_, shown);
}

void Control::Refresh() {
  if (widget_->isVisible()) widget_->repaint();
}

void Control::Invalidate() {
  widget_->update();
}

void Control::AddMenuHandler(const std::string& itemName, std::function<bool()> handler) {
  menuHandlers_[itemName] = std::move(handler);
}

bool Control::HandleMenuItem(const std::string& itemName) {
  auto found = menuHandlers_.find(itemName);
  // A missing or empty handler counts as unhandled.
  if (found == menuHandlers_.end() || !found->second) return false;
  // Calling through the map entry would destroy the running function if it rebinds itself.
  auto handler = found->second;  // may rebind itself while it runs
  return handler();
}
