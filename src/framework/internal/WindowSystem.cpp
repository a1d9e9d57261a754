#include "framework/internal/WindowSystem.h"

#include <stdlib.h>
#include <string.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <memory>
#include <vector>

namespace {

template <class T>
using Reply = std::unique_ptr<T, decltype(&free)>;

xcb_atom_t ExistingAtom(xcb_connection_t* c, const char* name) {
  Reply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, strlen(name), name), nullptr), &free);
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The values of a property of 32-bit items, empty when it is missing.
std::vector<uint32_t> Property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                               xcb_atom_t type) {
  Reply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 4096), nullptr),
      &free);
  if (!reply || reply->format != 32 || reply->type != type) return {};
  auto* items = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  return {items, items + xcb_get_property_value_length(reply.get()) / 4};
}

// The window manager's own check window names itself while it runs; one
// left behind by a window manager that has gone does not.
bool X11DoesFullScreen(xcb_connection_t* c, xcb_window_t window) {
  Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr),
                                     &free);
  const xcb_atom_t check = ExistingAtom(c, "_NET_SUPPORTING_WM_CHECK");
  const xcb_atom_t supported = ExistingAtom(c, "_NET_SUPPORTED");
  const xcb_atom_t fullScreen = ExistingAtom(c, "_NET_WM_STATE_FULLSCREEN");
  if (!tree || !check || !supported || !fullScreen) return false;
  std::vector<uint32_t> manager = Property(c, tree->root, check, XCB_ATOM_WINDOW);
  if (manager.empty() || Property(c, manager[0], check, XCB_ATOM_WINDOW) != manager) return false;
  for (uint32_t atom : Property(c, tree->root, supported, XCB_ATOM_ATOM)) {
    if (atom == fullScreen) return true;
  }
  return false;
}

xcb_connection_t* X11Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

}  // namespace

std::optional<bool> WindowSystem::FullScreenMarked(QWidget& window) {
  xcb_connection_t* c = X11Connection();
  if (!c) return std::nullopt;
  const xcb_atom_t state = ExistingAtom(c, "_NET_WM_STATE");
  const xcb_atom_t fullScreen = ExistingAtom(c, "_NET_WM_STATE_FULLSCREEN");
  if (!state || !fullScreen) return false;
  for (uint32_t atom :
       Property(c, static_cast<xcb_window_t>(window.winId()), state, XCB_ATOM_ATOM)) {
    if (atom == fullScreen) return true;
  }
  return false;
}

void WindowSystem::ClearFullScreenMark(QWidget& window) {
  xcb_connection_t* c = X11Connection();
  if (!c) return;
  const xcb_atom_t state = ExistingAtom(c, "_NET_WM_STATE");
  const xcb_atom_t fullScreen = ExistingAtom(c, "_NET_WM_STATE_FULLSCREEN");
  if (!state || !fullScreen) return;
  const auto id = static_cast<xcb_window_t>(window.winId());
  std::vector<uint32_t> kept;
  for (uint32_t atom : Property(c, id, state, XCB_ATOM_ATOM)) {
    if (atom != fullScreen) kept.push_back(atom);
  }
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                      static_cast<uint32_t>(kept.size()), kept.data());
  xcb_flush(c);
}

bool WindowSystem::DoesFullScreen(QWidget& window) {
  xcb_connection_t* c = X11Connection();
  if (!c) return true;
  return X11DoesFullScreen(c, static_cast<xcb_window_t>(window.winId()));
}
