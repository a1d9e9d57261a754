#pragma once

#include <vector>

// A screen's full bounds and the area left for windows, in points.
struct ScreenInfo {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  int AvailableLeft = 0, AvailableTop = 0, AvailableWidth = 0, AvailableHeight = 0;
};

// Screen 0 is the main screen.
int ScreenCount();
ScreenInfo Screen(int index);
// Tests replace the screens; an empty list returns to the real ones.
void SetScreensForTests(std::vector<ScreenInfo> screens);
