#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/internal/X11WindowSystem.h"

namespace {

constexpr xcb_window_t kRoot = 1;
constexpr uint8_t kFixesFirstEvent = 87;

// An X server in memory: windows, their properties and the selections'
// owners. The test changes it as a window manager would, then hands the
// watch the events the server would send.
class FakeXServer : public XServer {
 public:
  bool fixes = true;
  int requests = 0;  // round trips asked of the server
  std::set<xcb_window_t> windows{kRoot};
  std::set<xcb_window_t> watched;
  std::map<std::pair<xcb_window_t, xcb_atom_t>, std::pair<xcb_atom_t, std::vector<uint32_t>>>
      properties;
  std::map<xcb_atom_t, xcb_window_t> owners;

  xcb_atom_t Atom(const std::string& name) override {
    auto found = atoms_.find(name);
    if (found != atoms_.end()) return found->second;
    const xcb_atom_t atom = 100 + static_cast<xcb_atom_t>(atoms_.size());
    atoms_.emplace(name, atom);
    return atom;
  }
  xcb_window_t Root() override { return kRoot; }
  int ScreenNumber() override { return 0; }
  std::vector<uint32_t> Property(xcb_window_t window, xcb_atom_t property,
                                 xcb_atom_t type) override {
    ++requests;
    auto found = properties.find({window, property});
    if (!windows.count(window) || found == properties.end() || found->second.first != type) {
      return {};
    }
    return found->second.second;
  }
  void ReplaceProperty(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                       const std::vector<uint32_t>& items) override {
    properties[{window, property}] = {type, items};
  }
  xcb_window_t SelectionOwner(xcb_atom_t selection) override {
    ++requests;
    auto found = owners.find(selection);
    return found == owners.end() ? xcb_window_t{XCB_WINDOW_NONE} : found->second;
  }
  bool Watch(xcb_window_t window) override {
    ++requests;
    if (!windows.count(window)) return false;
    watched.insert(window);
    return true;
  }
  uint8_t WatchSelection(xcb_atom_t) override {
    return fixes ? kFixesFirstEvent + XCB_XFIXES_SELECTION_NOTIFY : 0;
  }

 private:
  std::map<std::string, xcb_atom_t> atoms_;
};

// A window manager as it shows itself on the server: a check window, the
// root's properties, and, for most, the screen's selection.
struct Manager {
  xcb_window_t check;
  bool takesSelection;
};

class X11Watch : public ::testing::Test {
 protected:
  X11Watch() {
    // The atoms the watch asks for first, before the window system is made.
    check_ = server.Atom("_NET_SUPPORTING_WM_CHECK");
    supported_ = server.Atom("_NET_SUPPORTED");
    fullScreen_ = server.Atom("_NET_WM_STATE_FULLSCREEN");
    state_ = server.Atom("_NET_WM_STATE");
    selection_ = server.Atom("WM_S0");
  }

  X11WindowSystem& Make() {
    system_ = std::make_unique<X11WindowSystem>(
        server, X11WindowSystem::Listeners{[this] { ++changes; },
                                           [this](xcb_window_t w) { reported.push_back(w); }});
    return *system_;
  }

  void PropertyEvent(xcb_window_t window, xcb_atom_t atom) {
    xcb_property_notify_event_t e{};
    e.response_type = XCB_PROPERTY_NOTIFY;
    e.window = window;
    e.atom = atom;
    system_->Handle(reinterpret_cast<const xcb_generic_event_t*>(&e));
  }
  void SelectionEvent(xcb_atom_t selection, xcb_window_t window = kRoot) {
    xcb_xfixes_selection_notify_event_t e{};
    e.response_type = kFixesFirstEvent + XCB_XFIXES_SELECTION_NOTIFY;
    e.window = window;
    e.selection = selection;
    system_->Handle(reinterpret_cast<const xcb_generic_event_t*>(&e));
  }
  void DestroyEvent(xcb_window_t window) {
    // Sent only to those who watch the window.
    if (!server.watched.count(window)) return;
    xcb_destroy_notify_event_t e{};
    e.response_type = XCB_DESTROY_NOTIFY;
    e.event = e.window = window;
    system_->Handle(reinterpret_cast<const xcb_generic_event_t*>(&e));
  }
  void SetProperty(xcb_window_t window, xcb_atom_t atom, xcb_atom_t type,
                   std::vector<uint32_t> items) {
    server.properties[{window, atom}] = {type, std::move(items)};
    if (window == kRoot || server.watched.count(window)) PropertyEvent(window, atom);
  }

  // Starts: the check window first, then the root's properties, then the
  // check window names itself; slowly: that naming comes separately, later.
  void Starts(const Manager& m, bool namesItselfNow = true) {
    server.windows.insert(m.check);
    if (m.takesSelection) {
      server.owners[selection_] = m.check;
      SelectionEvent(selection_);
    }
    SetProperty(kRoot, check_, XCB_ATOM_WINDOW, {m.check});
    SetProperty(kRoot, supported_, XCB_ATOM_ATOM, {state_, fullScreen_});
    if (namesItselfNow) NamesItself(m);
  }
  void NamesItself(const Manager& m) { SetProperty(m.check, check_, XCB_ATOM_WINDOW, {m.check}); }
  // Killed: its windows and selection go with its connection; what it set
  // on the root stays.
  void Killed(const Manager& m) {
    server.windows.erase(m.check);
    DestroyEvent(m.check);
    server.watched.erase(m.check);
    if (server.owners[selection_] == m.check) {
      server.owners.erase(selection_);
      SelectionEvent(selection_);
    }
  }

  FakeXServer server;
  int changes = 0;
  std::vector<xcb_window_t> reported;
  xcb_atom_t check_, supported_, fullScreen_, state_, selection_;

 private:
  std::unique_ptr<X11WindowSystem> system_;
};

class X11WatchOfEachKind : public X11Watch, public ::testing::WithParamInterface<bool> {};

// Whatever way a window manager shows itself, coming, starting slowly,
// going or being replaced, the answer follows at the event that shows it,
// and between events it is the one kept, asked of nobody.
TEST_P(X11WatchOfEachKind, FollowsEveryWayAWindowManagerComesAndGoes) {
  const bool takesSelection = GetParam();
  X11WindowSystem& x11 = Make();
  const Manager first{50, takesSelection}, second{60, takesSelection};
  EXPECT_FALSE(x11.DoesFullScreen());

  Starts(first);
  EXPECT_TRUE(x11.DoesFullScreen());
  EXPECT_TRUE(x11.ManagerRuns());
  const int asked = server.requests;
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(x11.DoesFullScreen());
  EXPECT_EQ(server.requests, asked);

  Killed(first);
  EXPECT_FALSE(x11.DoesFullScreen());
  EXPECT_FALSE(x11.ManagerRuns());

  // One that says what it does before its check window names itself.
  const int before = changes;
  Starts(second, false);
  EXPECT_FALSE(x11.DoesFullScreen());
  NamesItself(second);
  EXPECT_TRUE(x11.DoesFullScreen());
  EXPECT_GT(changes, before);

  // Started again, its check window given the dead one's number, as a
  // server hands a new client the resources of one that has gone.
  Killed(second);
  EXPECT_FALSE(x11.DoesFullScreen());
  Starts(second);
  EXPECT_TRUE(x11.DoesFullScreen());
  Killed(second);
  EXPECT_FALSE(x11.DoesFullScreen());
  Starts(second);

  // Replaced: the new one takes over before the old one's window goes.
  const Manager third{70, takesSelection};
  Starts(third);
  Killed(second);
  EXPECT_TRUE(x11.DoesFullScreen());
  Killed(third);
  EXPECT_FALSE(x11.DoesFullScreen());
}

INSTANTIATE_TEST_SUITE_P(Managers, X11WatchOfEachKind, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "HoldingTheSelection" : "WithoutTheSelection";
                         });

// Only the screen's own window-manager selection tells of one: the toolkit
// watches others on the same connection (the clipboard's, the compositor's).
TEST_F(X11Watch, OnlyTheScreensManagerSelectionIsAWindowManagerChange) {
  X11WindowSystem& x11 = Make();
  x11.DoesFullScreen();
  const int asked = server.requests;
  for (const char* name : {"PRIMARY", "CLIPBOARD", "_NET_WM_CM_S0", "WM_S1"}) {
    SCOPED_TRACE(name);
    SelectionEvent(server.Atom(name));
  }
  SelectionEvent(selection_, 77);  // the same name, of another window's
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(server.requests, asked);

  // A window manager still starting holds the selection before it says
  // anything else: the windows look again.
  server.owners[selection_] = 80;
  SelectionEvent(selection_);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(x11.ManagerRuns());
  EXPECT_FALSE(x11.DoesFullScreen());
}

// A window manager that survived a replacement without the selection still
// runs, by its check window.
TEST_F(X11Watch, AManagerWithoutTheSelectionRunsByItsCheckWindow) {
  X11WindowSystem& x11 = Make();
  EXPECT_FALSE(x11.ManagerRuns());
  Starts({50, false});
  EXPECT_TRUE(x11.ManagerRuns());
  // A dead one's properties left on the root are not one.
  server.windows.erase(50);
  EXPECT_FALSE(x11.ManagerRuns());
}

// The program's windows hear of their state property and their frames; the
// root's and other properties are not theirs.
TEST_F(X11Watch, AWindowsStateAndFrameAreReportedToIt) {
  X11WindowSystem& x11 = Make();
  PropertyEvent(40, state_);
  PropertyEvent(40, server.Atom("_NET_WM_USER_TIME"));
  xcb_configure_notify_event_t configure{};
  configure.response_type = XCB_CONFIGURE_NOTIFY | 0x80;  // the window manager's own
  configure.event = configure.window = 41;
  x11.Handle(reinterpret_cast<const xcb_generic_event_t*>(&configure));
  configure.event = configure.window = kRoot;
  x11.Handle(reinterpret_cast<const xcb_generic_event_t*>(&configure));
  EXPECT_EQ(reported, (std::vector<xcb_window_t>{40, 41}));
  EXPECT_EQ(changes, 0);

  // The mark itself, read and taken off.
  server.windows.insert(40);
  server.ReplaceProperty(40, state_, XCB_ATOM_ATOM,
                         {server.Atom("_NET_WM_STATE_ABOVE"), fullScreen_});
  EXPECT_TRUE(x11.FullScreenMarked(40));
  x11.ClearFullScreenMark(40);
  EXPECT_FALSE(x11.FullScreenMarked(40));
  EXPECT_EQ(server.Property(40, state_, XCB_ATOM_ATOM),
            (std::vector<uint32_t>{server.Atom("_NET_WM_STATE_ABOVE")}));
}

// Without the selection's events the server cannot tell every change: the
// answer is asked of it each time.
TEST_F(X11Watch, AServerThatCannotTellIsAskedEachTime) {
  server.fixes = false;
  X11WindowSystem& x11 = Make();
  Starts({50, true});
  EXPECT_TRUE(x11.DoesFullScreen());
  server.windows.erase(50);  // killed, and nothing said
  EXPECT_FALSE(x11.DoesFullScreen());
}

}  // namespace
