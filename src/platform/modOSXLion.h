#pragma once

#include <array>
#include <cstdint>

#include "platform/LocalNotificationCenter.h"

class Application;
class Window;

// The bridge to the desktop's own full screen. On a system version without
// native full screen every operation does nothing and IsFullScreen answers
// false, so the game window falls back to its own full-screen mode.
namespace modOSXLion {

enum NSWindowCollectionBehavior : int32_t {
  kCollectionFullScreenPrimary = 128,  // the window can enter full screen
};

enum NSApplicationPresentation : int32_t {
  kPresentationAutoHideDock = 1,
  kPresentationAutoHideMenuBar = 4,
  kPresentationFullScreen = 1024,
  kPresentationAutoHideToolbar = 2048,
};

inline constexpr const char* kWillEnterFullScreen = "NSWindowWillEnterFullScreenNotification";
inline constexpr const char* kWillExitFullScreen = "NSWindowWillExitFullScreenNotification";
inline constexpr const char* kDidEnterFullScreen = "NSWindowDidEnterFullScreenNotification";
inline constexpr const char* kDidExitFullScreen = "NSWindowDidExitFullScreenNotification";
// In the order they are registered and removed.
inline constexpr std::array<const char*, 4> kFullScreenNotifications = {
    kWillEnterFullScreen, kWillExitFullScreen, kDidEnterFullScreen, kDidExitFullScreen};

using NotificationCallback = LocalNotificationCenter::Callback;

bool IsLion();

// Enters or leaves full screen. Observers of the window hear "will" before
// the change and "did" after it, through the local notification center,
// with the Window as the posting object; "did" comes once the window system
// has made the change (filled the screen, or given the windowed frame
// back), which may be after the call returns, and never when it did not. A
// toggle while a change is under way does nothing, and so does one on a
// desktop that does not do full screen, either way.
void ToggleFullScreen(Window* window);
// True once the window system has filled the screen, until a change back is
// asked for.
bool IsFullScreen(Window* window);
// The window system made a change of the window's full screen (the window
// manager's own key or button, or a change it made differently from what
// was asked): its observers hear "will" and "did" for the new state, after
// the fact, unless that state was announced already.
void WindowSystemChangedFullScreen(Window* window);
// Every window may enter the desktop's full screen, and the desktop hides
// its own bars there, so these two only keep their callers' contract.
void SetCollectionBehavior(Window* window, NSWindowCollectionBehavior behaviour);
void SetPresentationOptions(Application* app, NSApplicationPresentation options);

// Registers the callback for the window's four full-screen notifications
// (with a null observer), and removes that registration.
void NSWindowDelegate_AddObserver(Window* window, NotificationCallback callback);
void NSWindowDelegate_RemoveObserver(Window* window);

}  // namespace modOSXLion
