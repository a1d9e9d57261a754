#include "framework/internal/WindowSystem.h"

#include <stdlib.h>
#include <string.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QTimer>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

template <class T>
using Reply = std::unique_ptr<T, decltype(&free)>;

xcb_connection_t* X11Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

// What is known of the X server, kept for its connection: every question
// is a round trip, and a loaded server answers slowly.
struct X11 {
  xcb_connection_t* connection = nullptr;
  std::map<std::string, xcb_atom_t> atoms;
  xcb_window_t root = XCB_WINDOW_NONE;
  int screen = -1;  // the display's default screen, once read
  // Set while the window manager's comings and goings are watched.
  bool watching = false;
  uint8_t selectionEvent = 0;
  xcb_atom_t managerCheck = XCB_ATOM_NONE, supported = XCB_ATOM_NONE;
  std::optional<bool> doesFullScreen;
  std::vector<std::function<void()>> listeners;
};

X11& Known(xcb_connection_t* c) {
  static X11 known;
  if (known.connection != c) {
    known = X11{};
    known.connection = c;
  }
  return known;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  X11& known = Known(c);
  auto found = known.atoms.find(name);
  if (found != known.atoms.end()) return found->second;
  // Made when missing, so the answer holds for the connection's life: a
  // window manager started later names the same atom.
  Reply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, strlen(name), name), nullptr), &free);
  if (!reply) return XCB_ATOM_NONE;
  known.atoms.emplace(name, reply->atom);
  return reply->atom;
}

xcb_window_t Root(xcb_connection_t* c, xcb_window_t window) {
  X11& known = Known(c);
  if (known.root != XCB_WINDOW_NONE) return known.root;
  Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr),
                                     &free);
  if (tree) known.root = tree->root;
  return known.root;
}

// The toolkit's windows are on the display's default screen.
int ScreenNumber(xcb_connection_t* c) {
  X11& known = Known(c);
  if (known.screen >= 0) return known.screen;
  int number = 0;
  char* host = nullptr;
  int display = 0;
  if (xcb_parse_display(nullptr, &host, &display, &number) == 0) number = 0;
  free(host);
  known.screen = number;
  return number;
}

xcb_atom_t ManagerSelection(xcb_connection_t* c) {
  return Atom(c, ("WM_S" + std::to_string(ScreenNumber(c))).c_str());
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
  const xcb_window_t root = Root(c, window);
  const xcb_atom_t check = Atom(c, "_NET_SUPPORTING_WM_CHECK");
  const xcb_atom_t supported = Atom(c, "_NET_SUPPORTED");
  const xcb_atom_t fullScreen = Atom(c, "_NET_WM_STATE_FULLSCREEN");
  if (!root || !check || !supported || !fullScreen) return false;
  std::vector<uint32_t> manager = Property(c, root, check, XCB_ATOM_WINDOW);
  if (manager.empty() || Property(c, manager[0], check, XCB_ATOM_WINDOW) != manager) return false;
  for (uint32_t atom : Property(c, root, supported, XCB_ATOM_ATOM)) {
    if (atom == fullScreen) return true;
  }
  return false;
}

// Sees the selection events of the window manager's own selection, and the
// root's properties by which it says what it does.
class ManagerWatch : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    xcb_connection_t* c = X11Connection();
    if (!c) return false;
    X11& known = Known(c);
    if (!known.watching) return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    const uint8_t kind = event->response_type & 0x7f;
    bool changed = false;
    if (kind == known.selectionEvent) {
      changed = true;
    } else if (kind == XCB_PROPERTY_NOTIFY) {
      auto* property = reinterpret_cast<xcb_property_notify_event_t*>(event);
      changed = property->window == known.root &&
                (property->atom == known.managerCheck || property->atom == known.supported);
    }
    if (changed) {
      known.doesFullScreen.reset();
      // After the event: the listeners look at windows whose own events
      // may be right behind it.
      QTimer::singleShot(0, qGuiApp, [] {
        xcb_connection_t* now = X11Connection();
        if (!now) return;
        for (const auto& listener : Known(now).listeners) listener();
      });
    }
    return false;
  }
};

}  // namespace

std::optional<bool> WindowSystem::FullScreenMarked(QWidget& window) {
  xcb_connection_t* c = X11Connection();
  if (!c) return std::nullopt;
  const xcb_atom_t state = Atom(c, "_NET_WM_STATE");
  const xcb_atom_t fullScreen = Atom(c, "_NET_WM_STATE_FULLSCREEN");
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
  const xcb_atom_t state = Atom(c, "_NET_WM_STATE");
  const xcb_atom_t fullScreen = Atom(c, "_NET_WM_STATE_FULLSCREEN");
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
  X11& known = Known(c);
  if (known.doesFullScreen) return *known.doesFullScreen;
  const bool does = X11DoesFullScreen(c, static_cast<xcb_window_t>(window.winId()));
  if (known.watching) known.doesFullScreen = does;
  return does;
}

bool WindowSystem::ManagerRuns() {
  xcb_connection_t* c = X11Connection();
  if (!c) return false;
  const xcb_atom_t selection = ManagerSelection(c);
  if (!selection) return false;
  Reply<xcb_get_selection_owner_reply_t> owner(
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr), &free);
  return owner && owner->owner != XCB_WINDOW_NONE;
}

bool WindowSystem::TellsPlaces() {
  return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool WindowSystem::WatchWindowManager(std::function<void()> changed) {
  xcb_connection_t* c = X11Connection();
  if (!c) return false;
  X11& known = Known(c);
  if (!known.watching) {
    const xcb_query_extension_reply_t* fixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (!fixes || !fixes->present) return false;
    // The toolkit asked for this version on the same connection already:
    // asking the same again changes nothing for it.
    Reply<xcb_xfixes_query_version_reply_t> version(
        xcb_xfixes_query_version_reply(
            c, xcb_xfixes_query_version(c, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
            nullptr),
        &free);
    if (!version) return false;
    const int number = ScreenNumber(c);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < number && screens.rem > 1; ++i) xcb_screen_next(&screens);
    if (!screens.rem) return false;
    known.root = screens.data->root;
    const xcb_atom_t manager = ManagerSelection(c);
    // Named before the events come: the watch tells them apart by these.
    known.managerCheck = Atom(c, "_NET_SUPPORTING_WM_CHECK");
    known.supported = Atom(c, "_NET_SUPPORTED");
    if (!manager) return false;
    // The root's properties: the toolkit asks for their changes itself,
    // and the mask is kept whole should it not.
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, known.root), nullptr),
        &free);
    if (attributes && !(attributes->your_event_mask & XCB_EVENT_MASK_PROPERTY_CHANGE)) {
      const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
      xcb_change_window_attributes(c, known.root, XCB_CW_EVENT_MASK, &mask);
    }
    xcb_xfixes_select_selection_input(c, known.root, manager,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    xcb_flush(c);
    known.selectionEvent = static_cast<uint8_t>(fixes->first_event + XCB_XFIXES_SELECTION_NOTIFY);
    static ManagerWatch watch;
    qGuiApp->installNativeEventFilter(&watch);
    known.watching = true;
  }
  known.listeners.push_back(std::move(changed));
  return true;
}
