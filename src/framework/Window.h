#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/Color.h"
#include "framework/Cursor.h"
#include "framework/Event.h"
#include "framework/Picture.h"
#include "framework/Timer.h"
#include "framework/internal/FullScreenChange.h"

class Control;
class MenuBar;
class MenuItem;
class QAction;
class QMenu;
class QShortcut;
class QWidget;
class WindowWidget;

// A top-level window: a menu bar above a content area that holds the
// controls. It owns its controls, which it makes with Add; later controls
// lie in front of earlier ones. Places and sizes (the window's own, its
// limits and every control's) are of the content area, below the menu bar.
// On every change of the content size the controls' edge locks are applied,
// then Resizing and Resized are raised.
class Window {
 public:
  Window();
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  template <class T, class... Args>
  T* Add(Args&&... args) {
    auto control = std::make_unique<T>(*this, std::forward<Args>(args)...);
    T* raw = control.get();
    Adopt(std::move(control));
    return raw;
  }
  // The first control of that name (and index, for a control set).
  Control* FindControl(const std::string& name, int index = -1) const;
  const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }

  std::string Title() const;
  void SetTitle(const std::string& title);

  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  // Ignored in full screen and on the way in or out.
  void SetBounds(int left, int top, int width, int height);
  void SetSize(int width, int height);
  void SetPosition(int left, int top);
  int MinWidth() const { return minWidth_; }
  int MinHeight() const { return minHeight_; }
  int MaxWidth() const { return maxWidth_; }
  int MaxHeight() const { return maxHeight_; }
  void SetMinimumSize(int width, int height);
  void SetMaximumSize(int width, int height);
  // Hiding the menu bar gives its room to the content area.
  bool MenuBarVisible() const { return menuBarVisible_; }
  void SetMenuBarVisible(bool visible);

  // The menu bar shown: the window's own, or the application's. Menus that
  // appear or go keep the content area's size.
  ::MenuBar* MenuBar() const { return shownMenuBar_; }
  void SetMenuBar(::MenuBar* bar);  // nullptr: the application's again
  // A chosen menu item (by click or shortcut) goes to the handler bound to
  // its name by the focused control, else by the window, else by the
  // application; the first that answers true has handled it.
  void AddMenuHandler(const std::string& itemName, std::function<bool()> handler);
  // Brings the items' enabled states up to date: AutoEnable items on, the
  // others off, then EnableMenuItems. Runs before a menu opens and before a
  // chosen item (also by shortcut) is handled; a disabled item does nothing.
  void UpdateMenuItems();
  // Chooses an item as the player would. Answers whether it was handled.
  bool ChooseMenuItem(MenuItem& item);
  // The control that has the keyboard focus, if any.
  Control* FocusedControl() const;

  bool HasBackColor = true;
  Color BackColor = Color::RGB(255, 255, 255);
  // Drawn at (0, 0), unscaled, over the background colour.
  PicturePtr Backdrop;

  // Shows the window; the first time, raises the controls' Open events in
  // the order they were made, then the window's.
  void Show();
  void Hide();
  bool Visible() const;
  // Asks to close: CancelClose may refuse, then CloseEvent is raised and
  // the window hides. Answers whether it closed.
  bool Close();
  void Minimize();
  bool IsMinimized() const;
  // A shown window comes back from the dock if it was there, in front of
  // the other windows, and takes the keyboard, as when the desktop brings
  // the program forward; full screen stays as it is.
  void BringForward();
  // The full screen asked for, by the program or the window manager; the
  // window system may not have made it yet (ChangingFullScreen).
  bool FullScreen() const;
  // Whether the window system fills the screen with the window when asked:
  // not on an X11 desktop without a window manager that does full screen.
  // Where it does not, asking to enter or to leave full screen changes
  // nothing: nobody would change the frame.
  bool FullScreenAvailable() const;
  // done runs once the window system has made the change; a request that
  // joins a change the window manager began on its own still stands should
  // it go back. done never runs when another request undid the change
  // first, when the window system did not make it within the bound, or
  // when nothing was asked.
  void SetFullScreen(bool on, std::function<void()> done = {});
  // The window system makes a change of full screen some time after it was
  // asked for: it is made once its state says so and the frame is a
  // screen's on the way in, and the windowed one again on the way out; a
  // late report of the other state meanwhile does not end the wait. Once
  // the reports stop, the window follows what the window system's own mark
  // and the frame show: a window manager that takes off a mark it had put
  // on and keeps a frame of the screen's size has let the window out, and
  // one that has gone leaves a window whose frame is windowed out of full
  // screen; its mark is taken off once no window manager has come back for
  // two seconds. Until then (or, should it never come, for five seconds)
  // this is true and FullScreenChanged waits.
  bool ChangingFullScreen() const;
  bool LeavingFullScreen() const { return ChangingFullScreen() && !FullScreen(); }
  // The state the window system has shown, full screen or windowed, with
  // no report of a change for that long; nothing while it is on its way.
  std::optional<bool> FullScreenShownFor(int milliseconds) const;
  bool IsActive() const;

  // The window system's decoration around the frame (title bar, borders),
  // once it has shown the window and said what it draws; none in full
  // screen or without a window manager.
  struct Margins {
    int left = 0, top = 0, right = 0, bottom = 0;
  };
  std::optional<Margins> Decoration() const;
  // The in-window menu bar's share of the frame, above the content area.
  int MenuBarHeight() const;

  // Repaints everything now.
  void Refresh();
  void UpdateNow() { Refresh(); }
  // The window itself takes the keyboard.
  void SetFocus();
  // The pointer's position in content coordinates.
  int MouseX() const;
  int MouseY() const;
  // The cursor over the window; Invisible hides it over the controls too.
  ::MouseCursor MouseCursor() const { return cursor_; }
  void SetMouseCursor(::MouseCursor cursor);
  // Invisible, or None again.
  void SetCursorHidden(bool hidden);
  bool CursorHidden() const { return cursor_ == ::MouseCursor::Invisible; }

  Event<void()> Open;
  Event<bool(bool appQuitting)> CancelClose;
  Event<void()> CloseEvent;
  Event<void()> Activate;
  Event<void()> Deactivate;
  Event<void()> Minimized;
  Event<void()> Restored;
  // The window entered or left full screen, whoever asked for it (also the
  // window manager on its own); a window that left has its windowed frame
  // back.
  Event<void()> FullScreenChanged;
  Event<void()> Resizing;
  Event<void()> Resized;
  // Every key typed in the window, before the focused control and the focus
  // keys see it (Shift+Tab comes as Tab). Answering true takes it from
  // them, and KeyDown is not raised for it.
  Event<bool(const std::string& key)> KeyPreview;
  Event<bool(const std::string& key)> KeyDown;
  // Whether the window's own keys hold the keyboard now. Alt pressed and
  // let go alone hands the keys to the menu bar (it takes the focus, and
  // arrows, letters and Return go through its menus until Escape), except
  // while this answers true: then the keys stay where they are. Alt with a
  // menu's letter opens that menu either way.
  Event<bool()> HoldsKeyboard;
  Event<bool(int x, int y)> MouseDown;
  Event<void(int x, int y)> MouseDrag;
  Event<void(int x, int y)> MouseUp;
  Event<void(int x, int y)> MouseMove;
  Event<bool(int x, int y, int deltaX, int deltaY)> MouseWheel;
  Event<void()> EnableMenuItems;

  // The content area's widget, which holds the controls' widgets.
  QWidget* Widget() const;
  // True from the start of the window's destruction on.
  bool BeingDestroyed() const { return destroying_; }

  // Every window that exists, oldest first.
  static std::vector<Window*> AllWindows();

 private:
  friend class WindowWidget;
  friend class ControlWidget;
  friend class WindowContent;
  friend class Control;
  friend class Application;
  friend class MenuBar;
  friend class WindowSystem;
  void RaiseOpenOnce();
  void Adopt(std::unique_ptr<Control> control);
  // Closes as part of quitting the application.
  bool CloseForQuit();
  // Puts a control's widget in front of the controls made before it and
  // behind those made after it, among its siblings.
  void Restack(Control& control);
  bool FrameIsTheWindowSystems() const;
  // The content area changed size: edge locks, then the resize events.
  void ContentResized(bool fromWindowSystem);
  // Moves and stretches the children of parent (nullptr: the window's own
  // controls) by their edge locks for a change of its size.
  void ApplyLocks(const Control* parent, int dw, int dh);
  // The window system's state changes and frame reports, for the wait until
  // it has made a change of full screen.
  void FullScreenStateChanged();
  void CheckFullScreenFrame();
  void FullScreenChangeTimedOut();
  void FullScreenSettled();
  // The mark of a window manager that has gone, once none has come back.
  void FullScreenMarkOrphaned();
  void WindowManagerChanged();
  // The window system changed the frame or its mark of full screen.
  void WindowSystemReported();
  FullScreenChange::Report FullScreenReport() const;
  // The same with the window system's own mark of full screen, where it
  // can be read, and whether a window manager still does full screen.
  FullScreenChange::Report WindowSystemReport() const;
  void AskToolkitForFullScreen(bool on);
  void TellToolkitFullScreen(bool on);
  void FollowFullScreen(bool wasChanging, FullScreenChange::Outcome outcome);
  // Sets Qt's tab chain from the controls' TabIndex values.
  void ApplyTabOrder();
  // keepContent: the frame grows or shrinks with the menu bar instead.
  void ApplySizeLimits(bool keepContent = false);
  // Mirrors the menu bar in the window's menus and shortcuts; structural
  // changes rebuild them.
  void SyncMenuBar(bool structural);
  void MenuBarGone(::MenuBar* bar);
  void RebuildMenus();
  void BuildMenu(QMenu* menu, MenuItem& parent);
  void AddShownMenuItem(QAction* action, MenuItem& item);
  void UpdateMenuWidgets();

  // Set before the widget exists: it raises events while it is made.
  bool destroying_ = false;
  bool quitting_ = false;  // the close under way comes from quitting
  bool closing_ = false;   // inside the close handlers
  bool opened_ = false;
  std::unique_ptr<WindowWidget> widget_;
  std::vector<std::unique_ptr<Control>> controls_;
  ::MouseCursor cursor_ = ::MouseCursor::None;
  bool menuBarVisible_ = true;
  int contentWidth_ = 0, contentHeight_ = 0;  // as last laid out
  ::MenuBar* ownMenuBar_ = nullptr;
  ::MenuBar* shownMenuBar_ = nullptr;
  // Each item's action (a menu's own for a menu) and, for an item that is
  // no menu, its shortcut, with what they show of the item: an update
  // touches Qt only where the item differs from that.
  struct ShownMenuItem {
    MenuItem* item = nullptr;
    QAction* action = nullptr;
    QShortcut* shortcut = nullptr;
    std::string text, keys;  // new actions and shortcuts show none
    std::string keyText;     // the key as the menu shows it
    bool enabled = true;
  };
  std::vector<ShownMenuItem> shownMenuItems_;
  std::vector<QMenu*> menus_;
  int menuBatch_ = 0;              // inside the enabling step
  bool menuWidgetsStale_ = false;  // items changed during a step on its bar
  std::map<std::string, std::function<bool()>> menuHandlers_;
  int minWidth_ = 0, minHeight_ = 0, maxWidth_ = 32000, maxHeight_ = 32000;
  std::unique_ptr<FullScreenChange> fullScreen_;
  std::unique_ptr<Timer> changeBound_;
  std::unique_ptr<Timer> settle_;
  std::unique_ptr<Timer> orphanedMark_;
  int settleTries_ = 0;
  int64_t lastReportMicros_ = 0;
};
