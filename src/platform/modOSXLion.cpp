#include "platform/modOSXLion.h"

#include <exception>
#include <map>

#include "framework/StateReset.h"
#include "framework/Window.h"
#include "platform/SystemVersion.h"

namespace {

// Failures inside the bridge never reach its callers.
template <class F>
void Guarded(F&& action) {
  try {
    action();
  } catch (const std::exception&) {
  }
}

// The state last announced for each observed window. The window system
// may report one change more than once, also after the toggle announced it.
std::map<const Window*, bool> gAnnounced;
[[maybe_unused]] const bool kReset = StateReset::Register([] { gAnnounced.clear(); });

}  // namespace

bool modOSXLion::IsLion() {
  return SystemVersion::Current() >= SystemVersion::kFirstWithNativeFullScreen;
}

void modOSXLion::ToggleFullScreen(Window* window) {
  if (!IsLion() || !window) return;
  // Like the system mid-transition, a toggle waits for the change under way.
  if (window->ChangingFullScreen()) return;
  bool entering = !window->FullScreen();
  // A desktop that does not do full screen leaves the window as it is, on
  // the way in and on the way out: nobody would give the frame back.
  if (!window->FullScreenAvailable()) return;
  LocalNotificationCenter::Get().Post(entering ? kWillEnterFullScreen : kWillExitFullScreen,
                                      window);
  // "Did" comes once the window system has made the change, if it does:
  // what observers do then is done to the frame it made.
  Guarded([&] {
    window->SetFullScreen(entering, [window, entering] {
      gAnnounced[window] = entering;
      LocalNotificationCenter::Get().Post(entering ? kDidEnterFullScreen : kDidExitFullScreen,
                                          window);
    });
  });
}

void modOSXLion::WindowSystemChangedFullScreen(Window* window) {
  if (!IsLion() || !window) return;
  bool entered = window->FullScreen();
  auto known = gAnnounced.find(window);
  if (known != gAnnounced.end() ? known->second == entered : !entered) return;
  gAnnounced[window] = entered;
  auto& center = LocalNotificationCenter::Get();
  center.Post(entered ? kWillEnterFullScreen : kWillExitFullScreen, window);
  center.Post(entered ? kDidEnterFullScreen : kDidExitFullScreen, window);
}

bool modOSXLion::IsFullScreen(Window* window) {
  if (!IsLion()) return false;
  bool result = false;
  // Only once the window system has filled the screen, and until it is
  // asked to leave.
  Guarded([&] { result = window && window->FullScreen() && !window->ChangingFullScreen(); });
  return result;
}

void modOSXLion::SetCollectionBehavior(Window*, NSWindowCollectionBehavior) {}

void modOSXLion::SetPresentationOptions(Application*, NSApplicationPresentation) {}

void modOSXLion::NSWindowDelegate_AddObserver(Window* window, NotificationCallback callback) {
  if (!IsLion() || !window) return;
  Guarded([&] {
    for (const char* name : kFullScreenNotifications) {
      LocalNotificationCenter::Get().AddObserver(nullptr, callback, name, window);
    }
  });
}

void modOSXLion::NSWindowDelegate_RemoveObserver(Window* window) {
  gAnnounced.erase(window);
  if (!IsLion() || !window) return;
  Guarded([&] {
    for (const char* name : kFullScreenNotifications) {
      LocalNotificationCenter::Get().RemoveObserver(nullptr, name, window);
    }
  });
}
