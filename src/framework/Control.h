#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "framework/Cursor.h"
#include "framework/Event.h"

class Window;
class QWidget;

// Base of every control: a place in its window (window coordinates, also
// for nested controls), visibility, enabled state, focus and the mouse and
// key events. Events that a control's owner leaves unbound pass on to the
// window.
class Control {
 public:
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  std::string Name;
  int Index = -1;  // place in a control set, -1 for none

  ::Window* ParentWindow() const { return window_; }
  Control* Parent() const { return parent_; }
  // Moves the control into another control of the same window (nullptr:
  // the window itself), keeping its window coordinates and visibility.
  // A move into the control itself or one of its own children is refused.
  void SetParent(Control* parent);

  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
  void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
  void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
  void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
  virtual void SetBounds(int left, int top, int width, int height);

  // Edge locks: when the window (or the control this one lies in) changes
  // size, a control locked right keeps its distance to the right edge, and
  // one locked left and right keeps both and stretches; the same for top
  // and bottom. Unlocked, it keeps its place.
  bool LockLeft = false;
  bool LockTop = false;
  bool LockRight = false;
  bool LockBottom = false;
  // Place in the tab order among the controls of its window, or of the
  // control or page it lies in; equal values go in the order of making.
  int TabIndex = 0;

  bool Visible() const;
  void SetVisible(bool visible);
  bool Enabled() const;
  void SetEnabled(bool enabled);

  // A control that accepts the focus takes it from Tab or SetFocus; only
  // the kinds that take it on a click (TakesFocusOnClick) take it from a
  // click as well. Tab and Shift+Tab pass by one that is no tab stop (a
  // control that shows no focus); from it, they go on from its place in
  // the tab order.
  void SetAcceptFocus(bool accept);
  bool AcceptFocus() const { return acceptFocus_; }
  void SetTabStop(bool stop);
  bool TabStop() const { return tabStop_; }
  bool UseFocusRing = false;
  void SetFocus();
  bool HasFocus() const;
  void SetHelpTag(const std::string& text);
  // The cursor over this control; None shows the window's. While the
  // window's cursor is Invisible, no control shows one.
  ::MouseCursor MouseCursor() const { return cursor_; }
  void SetMouseCursor(::MouseCursor cursor);

  // Repaints now (raising Paint); Invalidate repaints at the next pass of
  // the event loop. A hidden control paints when it is shown again.
  virtual void Refresh();
  virtual void Invalidate();

  Event<void()> Open;
  Event<void()> GotFocus;
  Event<void()> LostFocus;
  // Control coordinates. Answering true takes the drag and the release.
  Event<bool(int x, int y)> MouseDown;
  Event<void(int x, int y)> MouseDrag;
  Event<void(int x, int y)> MouseUp;
  Event<void(int x, int y)> MouseMove;
  Event<void(int x, int y)> MouseEnter;
  Event<void(int x, int y)> MouseExit;
  // Whole steps: deltaY > 0 scrolls down, deltaX > 0 right.
  Event<bool(int x, int y, int deltaX, int deltaY)> MouseWheel;
  Event<bool(const std::string& key)> KeyDown;

  // Binds a handler to a menu item's name while this control has the focus
  // (see Window::AddMenuHandler).
  void AddMenuHandler(const std::string& itemName, std::function<bool()> handler);
  bool HandleMenuItem(const std::string& itemName);

  QWidget* Widget() const { return widget_; }
  // Raised by the window once, in the order the controls were made.
  virtual void RaiseOpen() { Open(); }
  // False once the window has begun to tear its controls down: from then
  // on the widgets raise no events.
  bool RaisesEvents() const;

 protected:
  Control(::Window& window, QWidget* widget);
  // Text fields and sliders answer true.
  virtual bool TakesFocusOnClick() const { return false; }
  QWidget* widget_;

 private:
  friend class Window;
  friend class PagePanel;
  // The widget that holds the widget of a child control (a page panel puts
  // each child on its page).
  virtual QWidget* HostFor(const Control& child) const;
  ::Window* window_;
  Control* parent_ = nullptr;
  bool acceptFocus_ = false;
  bool tabStop_ = true;
  void ApplyFocusPolicy();
  ::MouseCursor cursor_ = ::MouseCursor::None;
  void ApplyCursor();
  int order_ = 0;  // place among the window's controls, in making order
  std::map<std::string, std::function<bool()>> menuHandlers_;
};
