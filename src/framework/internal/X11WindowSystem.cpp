#include "framework/internal/X11WindowSystem.h"

#include <xcb/xfixes.h>

#include <algorithm>

X11WindowSystem::X11WindowSystem(XServer& server, Listeners listeners)
    : server_(server), listeners_(std::move(listeners)) {
  root_ = server_.Root();
  selection_ = server_.Atom("WM_S" + std::to_string(server_.ScreenNumber()));
  check_ = server_.Atom("_NET_SUPPORTING_WM_CHECK");
  supported_ = server_.Atom("_NET_SUPPORTED");
  state_ = server_.Atom("_NET_WM_STATE");
  fullScreen_ = server_.Atom("_NET_WM_STATE_FULLSCREEN");
  if (!root_ || !selection_ || !check_ || !supported_) return;
  // The root's properties come whatever the selection does; its changes
  // are what most window managers' comings and goings show.
  server_.Watch(root_);
  selectionEvent_ = server_.WatchSelection(selection_);
  if (selectionEvent_) Look();
}

bool X11WindowSystem::CheckWindowNamesItself() {
  const std::vector<uint32_t> named = server_.Property(root_, check_, XCB_ATOM_WINDOW);
  const xcb_window_t window = named.empty() ? xcb_window_t{XCB_WINDOW_NONE} : named[0];
  // Watched before it is read: a naming that comes after the read is seen,
  // and so is its going, which a window manager killed shows in no other
  // way where it holds no selection.
  if (selectionEvent_ && window != watched_) {
    watched_ = window;
    if (window && !server_.Watch(window)) {
      watched_ = XCB_WINDOW_NONE;
      return false;
    }
  }
  return window && server_.Property(window, check_, XCB_ATOM_WINDOW) == named;
}

bool X11WindowSystem::Look() {
  if (!root_ || !check_ || !supported_ || !fullScreen_) return false;
  bool does = false;
  if (CheckWindowNamesItself()) {
    const std::vector<uint32_t> atoms = server_.Property(root_, supported_, XCB_ATOM_ATOM);
    does = std::find(atoms.begin(), atoms.end(), fullScreen_) != atoms.end();
  }
  if (selectionEvent_) doesFullScreen_ = does;
  return does;
}

bool X11WindowSystem::DoesFullScreen() {
  if (doesFullScreen_) return *doesFullScreen_;
  return Look();
}

bool X11WindowSystem::ManagerRuns() {
  if (!root_ || !selection_) return false;
  return server_.SelectionOwner(selection_) != XCB_WINDOW_NONE || CheckWindowNamesItself();
}

bool X11WindowSystem::FullScreenMarked(xcb_window_t window) {
  if (!state_ || !fullScreen_) return false;
  const std::vector<uint32_t> atoms = server_.Property(window, state_, XCB_ATOM_ATOM);
  return std::find(atoms.begin(), atoms.end(), fullScreen_) != atoms.end();
}

void X11WindowSystem::ClearFullScreenMark(xcb_window_t window) {
  if (!state_ || !fullScreen_) return;
  std::vector<uint32_t> kept = server_.Property(window, state_, XCB_ATOM_ATOM);
  kept.erase(std::remove(kept.begin(), kept.end(), fullScreen_), kept.end());
  server_.ReplaceProperty(window, state_, XCB_ATOM_ATOM, kept);
}

void X11WindowSystem::Changed() {
  // Looked at once, at once: the new check window is watched from here on.
  if (selectionEvent_) Look();
  if (listeners_.managerChanged) listeners_.managerChanged();
}

void X11WindowSystem::Handle(const xcb_generic_event_t* event) {
  const uint8_t kind = event->response_type & 0x7f;
  switch (kind) {
    case XCB_PROPERTY_NOTIFY: {
      const auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(event);
      if (e->atom == state_) {
        if (listeners_.reported) listeners_.reported(e->window);
      } else if (e->window == root_ ? e->atom == check_ || e->atom == supported_
                                    : e->window == watched_ && e->atom == check_) {
        Changed();
      }
      return;
    }
    case XCB_DESTROY_NOTIFY: {
      const auto* e = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
      if (e->window != watched_ || watched_ == XCB_WINDOW_NONE) return;
      // Gone, and its watch with it: a window manager started next may
      // give its own check window the same number.
      watched_ = XCB_WINDOW_NONE;
      Changed();
      return;
    }
    case XCB_CONFIGURE_NOTIFY: {
      const auto* e = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
      if (e->window != root_ && listeners_.reported) listeners_.reported(e->window);
      return;
    }
    default:
      break;
  }
  if (selectionEvent_ && kind == selectionEvent_) {
    // The toolkit watches selections of its own (the clipboard's, the
    // compositor's) on the same connection.
    const auto* e = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
    if (e->selection == selection_ && e->window == root_) Changed();
  }
}
