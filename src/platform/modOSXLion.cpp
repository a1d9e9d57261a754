#include "platform/modOSXLion.h"

#include <exception>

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

}  // namespace

bool modOSXLion::IsLion() {
  return SystemVersion::Current() >= SystemVersion::kFirstWithNativeFullScreen;
}

void modOSXLion::ToggleFullScreen(Window* window) {
  if (!IsLion() || !window) return;
  bool entering = !window->FullScreen();
  auto& center = LocalNotificationCenter::Get();
  center.Post(entering ? kWillEnterFullScreen : kWillExitFullScreen, window);
  Guarded([&] { window->SetFullScreen(entering); });
  center.Post(entering ? kDidEnterFullScreen : kDidExitFullScreen, window);
}

bool modOSXLion::IsFullScreen(Window* window) {
  if (!IsLion()) return false;
  bool result = false;
  Guarded([&] { result = window && window->FullScreen(); });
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
  if (!IsLion() || !window) return;
  Guarded([&] {
    for (const char* name : kFullScreenNotifications) {
      LocalNotificationCenter::Get().RemoveObserver(nullptr, name, window);
    }
  });
}
