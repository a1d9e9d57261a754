#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The requests the X11 window system makes of its X server: the server's
// own, or a stand-in that tests drive.
class XServer {
 public:
  virtual ~XServer() = default;
  // Made when missing, so the answer holds for the connection's life: a
  // window manager started later names the same atom.
  virtual xcb_atom_t Atom(const std::string& name) = 0;
  // The root of the display's default screen, where the toolkit's windows
  // are, and that screen's number.
  virtual xcb_window_t Root() = 0;
  virtual int ScreenNumber() = 0;
  // A property's 32-bit items of that type; empty when it is missing or of
  // another type, or the window is gone.
  virtual std::vector<uint32_t> Property(xcb_window_t window, xcb_atom_t property,
                                         xcb_atom_t type) = 0;
  virtual void ReplaceProperty(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                               const std::vector<uint32_t>& items) = 0;
  virtual xcb_window_t SelectionOwner(xcb_atom_t selection) = 0;
  // Asks for the window's property changes and its destruction, keeping
  // what else this client asked of it. False when there is no such window.
  virtual bool Watch(xcb_window_t window) = 0;
  // Asks for the owner changes of a selection of the root. Answers the
  // event code they come with, 0 where the server cannot tell them.
  virtual uint8_t WatchSelection(xcb_atom_t selection) = 0;
};

// The window manager as the X server shows it, followed through the
// server's events: its selection of the screen (WM_S<n>, which some window
// managers never take), the check window the root names, which names itself
// while its window manager runs and goes with it, and the root's list of
// what it supports. Changes are told to managerChanged. The program's own
// windows' frames and full-screen marks, as the window manager changes
// them, are told to reported.
class X11WindowSystem {
 public:
  struct Listeners {
    std::function<void()> managerChanged;
    std::function<void(xcb_window_t)> reported;
  };

  X11WindowSystem(XServer& server, Listeners listeners);

  // Whether a window manager that does full screen runs. Asked of the
  // server only after a change, while the selection's events come.
  bool DoesFullScreen();
  // Whether one holds the screen, also one still starting that says
  // nothing yet, or one that survived a replacement without the selection.
  bool ManagerRuns();
  bool FullScreenMarked(xcb_window_t window);
  void ClearFullScreenMark(xcb_window_t window);
  // Each event the toolkit reads from the server, before it handles it.
  void Handle(const xcb_generic_event_t* event);

 private:
  // Asks the server, and watches the check window the root names now.
  bool Look();
  bool CheckWindowNamesItself();
  void Changed();

  XServer& server_;
  Listeners listeners_;
  xcb_window_t root_ = XCB_WINDOW_NONE;
  xcb_atom_t selection_ = XCB_ATOM_NONE;
  xcb_atom_t check_ = XCB_ATOM_NONE;
  xcb_atom_t supported_ = XCB_ATOM_NONE;
  xcb_atom_t state_ = XCB_ATOM_NONE;
  xcb_atom_t fullScreen_ = XCB_ATOM_NONE;
  uint8_t selectionEvent_ = 0;  // 0: the server does not tell
  xcb_window_t watched_ = XCB_WINDOW_NONE;
  std::optional<bool> doesFullScreen_;  // kept only while the server tells
};
