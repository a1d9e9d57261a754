/*
 * Picks the window system behind WindowSystem::Current. On X11 it reads the server over the
 * toolkit's own xcb connection; elsewhere it answers fixed values. XcbServer carries out
 * X11WindowSystem's requests as xcb calls. DesktopX11 feeds every native event Qt reads into
 * X11WindowSystem::Handle, and turns its two listeners into TellManagerChanged, delayed to the
 * event loop, and TellReported for the matching window. DesktopOther covers Wayland and the
 * offscreen platform. A test can put its own WindowSystem in place through SetForTests, and
 * Current prefers it over the desktop one.
 */
#include "framework/internal/WindowSystem.h"

#include <stdlib.h>
#include <string.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/StateReset.h"
#include "framework/Window.h"
#include "framework/internal/X11WindowSystem.h"

namespace {

// Frees an xcb reply with free(). A failed request leaves the pointer null, which the callers test
// before reading.
template <class T>
using Reply = std::unique_ptr<T, decltype(&free)>;

WindowSystem* gForTests = nullptr;
[[maybe_unused]] const bool kReset = StateReset::Register([] { gForTests = nullptr; });

// The X id of the top-level widget that holds the window; Qt's winId makes a native window for it
// if it has none yet.
xcb_window_t NativeId(const Window& window) {
  return static_cast<xcb_window_t>(window.Widget()->window()->winId());
}

// The X server the toolkit speaks to, on the toolkit's own connection.
class XcbServer : public XServer {
 public:
  // Reads the screen number from the display name, where a null name means the environment's, and
  // takes 0 when parsing fails. It then walks the setup's roots to that screen, stopping at the
  // last one if the number is too large: number 2 with one screen keeps screen 0's root. root_
  // stays NONE only when the setup lists no screen.
  explicit XcbServer(xcb_connection_t* c) : c_(c) {
    int number = 0;
    char* host = nullptr;
    int display = 0;
    if (xcb_parse_display(nullptr, &host, &display, &number) == 0) number = 0;
    free(host);
    screen_ = number;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c_));
    for (int i = 0; i < number && screens.rem > 1; ++i) xcb_screen_next(&screens);
    if (screens.rem) root_ = screens.data->root;
  }

  // Atoms are cached by name, so each name costs one round trip per connection. A failed request
  // answers XCB_ATOM_NONE and is not cached, so the next call asks again.
  xcb_atom_t Atom(const std::string& name) override {
    auto found = atoms_.find(name);
    if (found != atoms_.end()) return found->second;
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, name.size(), name.c_str()), nullptr),
        &free);
    if (!reply) return XCB_ATOM_NONE;
    atoms_.emplace(name, reply->atom);
    return reply->atom;
  }

  xcb_window_t Root() override { return root_; }
  int ScreenNumber() override { return screen_; }

  // Asks for at most 4096 32-bit items from offset 0 without deleting them. The reply's value
  // length is in bytes, hence the division by 4. A reply of another format or type answers empty,
  // just as a missing property does.
  std::vector<uint32_t> Property(xcb_window_t window, xcb_atom_t property,
                                 xcb_atom_t type) override {
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c_, xcb_get_property(c_, 0, window, property, type, 0, 4096),
                               nullptr),
        &free);
    if (!reply || reply->format != 32 || reply->type != type) return {};
    auto* items = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return {items, items + xcb_get_property_value_length(reply.get()) / 4};
  }

  void ReplaceProperty(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                       const std::vector<uint32_t>& items) override {
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window, property, type, 32,
                        static_cast<uint32_t>(items.size()), items.data());
    // Flushed at once, so the change reaches the server without waiting for the toolkit's next
    // flush.
    xcb_flush(c_);
  }

  xcb_window_t SelectionOwner(xcb_atom_t selection) override {
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, selection), nullptr), &free);
    // NONE both when nobody owns the selection and when the request fails.
    return owner ? owner->owner : xcb_window_t{XCB_WINDOW_NONE};
  }

  bool Watch(xcb_window_t window) override {
    // The toolkit may have asked for events of its own of the window.
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window), nullptr), &free);
    if (!attributes) return false;
    // The root's own comings and goings are the screens', which the toolkit
    // follows itself.
    const uint32_t wanted =
        XCB_EVENT_MASK_PROPERTY_CHANGE | (window == root_ ? 0 : XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    // When both events are already asked for, nothing is sent. Otherwise the mask is only widened,
    // so whatever the toolkit selected stays.
    if ((attributes->your_event_mask & wanted) == wanted) return true;
    const uint32_t mask = attributes->your_event_mask | wanted;
    // Checked: a window gone meanwhile is an answer, not an error for the
    // toolkit to report.
    Reply<xcb_generic_error_t> error(
        xcb_request_check(
            c_, xcb_change_window_attributes_checked(c_, window, XCB_CW_EVENT_MASK, &mask)),
        &free);
    return !error;
  }

  // Answers 0 when XFIXES is absent or its version query fails. Otherwise it asks for owner
  // changes, owner-window destruction and client exits of the selection on the root. The answer is
  // the extension's first event plus the selection-notify offset, which Handle compares with
  // response_type after masking its top bit.
  uint8_t WatchSelection(xcb_atom_t selection) override {
    const xcb_query_extension_reply_t* fixes = xcb_get_extension_data(c_, &xcb_xfixes_id);
    if (!fixes || !fixes->present) return 0;
    // The toolkit asked for this version on the same connection already:
    // asking the same again changes nothing for it.
    Reply<xcb_xfixes_query_version_reply_t> version(
        xcb_xfixes_query_version_reply(
            c_, xcb_xfixes_query_version(c_, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
            nullptr),
        &free);
    if (!version) return 0;
    xcb_xfixes_select_selection_input(c_, root_, selection,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    xcb_flush(c_);
    return static_cast<uint8_t>(fixes->first_event + XCB_XFIXES_SELECTION_NOTIFY);
  }

 private:
  xcb_connection_t* c_;
  xcb_window_t root_ = XCB_WINDOW_NONE;
  int screen_ = 0;
  std::map<std::string, xcb_atom_t> atoms_;
};

// The desktop's window system where the toolkit speaks X11.
class DesktopX11 : public WindowSystem, public QAbstractNativeEventFilter {
 public:
  // The reported listener maps an X id back to the program's Window through the top-level widget's
  // native id; an id that belongs to no window of ours is dropped. The filter stays installed for
  // the object's whole life and is removed in the destructor only while the application still
  // exists.
  explicit DesktopX11(xcb_connection_t* c)
      : server_(c),
        x11_(server_, {[this] { ManagerChangedSoon(); },
                       [](xcb_window_t id) {
                         for (Window* w : Window::AllWindows()) {
                           const QWidget* frame = w->Widget()->window();
                           if (frame->internalWinId() == id) TellReported(*w);
                         }
                       }}) {
    qGuiApp->installNativeEventFilter(this);
  }
  ~DesktopX11() override {
    if (qGuiApp) qGuiApp->removeNativeEventFilter(this);
  }

  bool DoesFullScreen() override { return x11_.DoesFullScreen(); }
  bool ManagerRuns() override { return x11_.ManagerRuns(); }
  bool TellsPlaces() override { return true; }
  std::optional<bool> FullScreenMarked(const Window& window) override {
    return x11_.FullScreenMarked(NativeId(window));
  }
  void ClearFullScreenMark(const Window& window) override {
    x11_.ClearFullScreenMark(NativeId(window));
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    // Only xcb events go to X11WindowSystem. Returning false lets Qt handle every event as well,
    // exactly as it would without the filter.
    if (type != "xcb_generic_event_t") return false;
    x11_.Handle(static_cast<const xcb_generic_event_t*>(message));
    return false;
  }

 private:
  // Once for a run of events: after them, since the windows look at what
  // may come right behind.
  void ManagerChangedSoon() {
    // pending_ folds a burst of events into one TellManagerChanged, run from the event loop after
    // the burst. A change arriving after the timer has fired schedules a new one.
    if (pending_) return;
    pending_ = true;
    QTimer::singleShot(0, qGuiApp, [this] {
      pending_ = false;
      TellManagerChanged();
    });
  }

  XcbServer server_;
  X11WindowSystem x11_;
  bool pending_ = false;
};

// Where the toolkit speaks another window system (Wayland) or none (the
// tests' offscreen one): it does full screen itself and marks nothing.
class DesktopOther : public WindowSystem {
 public:
  bool DoesFullScreen() override { return true; }
  bool ManagerRuns() override { return false; }
  bool TellsPlaces() override {
    // Wayland keeps window positions hidden; any other platform that lands here, such as
    // offscreen, reports them.
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
  }
  std::optional<bool> FullScreenMarked(const Window&) override { return std::nullopt; }
  void ClearFullScreenMark(const Window&) override {}
};

std::unique_ptr<WindowSystem> MakeDesktops() {
  // A live X11 connection selects DesktopX11. No application yet, or any other platform, falls to
  // DesktopOther.
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (x11 && x11->connection()) return std::make_unique<DesktopX11>(x11->connection());
  return std::make_unique<DesktopOther>();
}

}  // namespace

WindowSystem& WindowSystem::Current() {
  if (gForTests) return *gForTests;
  // Made with the first window, once the toolkit runs, and kept for the run.
  static std::unique_ptr<WindowSystem> desktop = MakeDesktops();
  return *desktop;
}

void WindowSystem::SetForTests(WindowSystem* system) {
  gForTests = system;
}

void WindowSystem::TellManagerChanged() {
  // Each window re-reads the window system itself; the call carries no detail of what changed.
  for (Window* w : Window::AllWindows()) w->WindowManagerChanged();
}

void WindowSystem::TellReported(Window& window) {
  window.WindowSystemReported();
}
