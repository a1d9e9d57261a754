/*
 * Fuzzes the window-bounds text. The input is parsed and written out, and reparsing that text must
 * give the same text again. With two fixed screens, up to four parsed records are then restored
 * onto one window. The window must lie inside the available area of the screen it lands on.
 */
#pragma once

#include "FuzzCheck.h"
#include "framework/Screen.h"
#include "framework/Window.h"
#include "storage/MyWindowManager.h"

namespace fuzzcheck {

// Window-bounds text reads into records that write back as a fixed point,
// and restoring any record puts the window inside its screen's area.
inline int WindowBoundsText(const uint8_t* data, size_t size) {
  // Fixed screens make the restoring results the same on any machine, whatever displays it has.
  std::vector<ScreenInfo> screens = {{0, 0, 1440, 900, 0, 22, 1440, 800},
                                     {-1024, -200, 1024, 768, -1024, -200, 1024, 768}};
  SetScreensForTests(screens);
  auto clear = [] {
    MyWindowManager::sKey.clear();
    MyWindowManager::iLeft.clear();
    MyWindowManager::iTop.clear();
    MyWindowManager::iWidth.clear();
    MyWindowManager::iHeight.clear();
  };
  clear();
  MyWindowManager::WindowBoundsFromString(Bytes(data, size));
  std::string text = MyWindowManager::WindowBoundsString();
  auto keys = MyWindowManager::sKey;
  clear();
  MyWindowManager::WindowBoundsFromString(text);
  FUZZ_CHECK(MyWindowManager::WindowBoundsString() == text);

  static Window* window = [] {
    auto* w = new Window;
    w->SetMinimumSize(463, 336);
    return w;
  }();
  for (size_t i = 0; i < keys.size() && i < 4; ++i) {
    // The window gets the same bounds before each restore, so each record is judged on its own.
    window->SetBounds(100, 100, 463, 336);
    MyWindowManager::GetBounds(window, keys[i]);
    int s = MyWindowManager::GetScreenForWindow(window);
    FUZZ_CHECK(s >= 0 && s < static_cast<int>(screens.size()));
    const ScreenInfo& a = screens[s];
    FUZZ_CHECK(window->Left() >= a.AvailableLeft);
    FUZZ_CHECK(window->Left() + window->Width() <= a.AvailableLeft + a.AvailableWidth);
    // The top must sit at least 22 below the available top, not merely inside it.
    FUZZ_CHECK(window->Top() >= a.AvailableTop + 22);
    FUZZ_CHECK(window->Top() + window->Height() <= a.AvailableTop + a.AvailableHeight);
  }
  return 0;
}

}  // namespace fuzzcheck
