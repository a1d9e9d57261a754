#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Window;

// Remembers windows' bounds under a key, stores them as one line of text
// ("key left top width height" records joined by ","), puts a window back
// where it was and keeps it inside the usable area of its screen.
namespace MyWindowManager {

// Parallel records; a key's blanks are already replaced by "_".
extern std::vector<std::string> sKey;
extern std::vector<int32_t> iLeft;
extern std::vector<int32_t> iTop;
extern std::vector<int32_t> iWidth;
extern std::vector<int32_t> iHeight;

// Nothing while the frame is the screen's: in full screen, on the way in
// or out, or a frame that fills a screen.
void StoreBounds(Window* window, const std::string& key);
// Whether the window fills a screen: menu bar and content are the whole
// screen, or the whole frame, the window system's decoration included,
// covers the screen's available area. Never windowed bounds worth keeping.
bool FillsAScreen(Window* window);
// The remembered bounds (the window's own without a record), within the
// window's size limits and on its screen.
void GetBounds(Window* window, const std::string& key);
std::string WindowBoundsString();
// The records of the text replace those held; an empty text gives none,
// and a record of no area is left out.
void WindowBoundsFromString(const std::string& text);
// Moves and shrinks the window so that its whole frame (menu bar, and the
// window system's decoration, or room for a title bar until that is known)
// lies in its screen's available area; a window in native full screen, or
// on the way in or out, is left alone.
void CheckWindowBounds(Window* window);
// The screen holding the largest part of the window (0 when none does);
// -1 without a window.
int32_t GetScreenForWindow(Window* window);

}  // namespace MyWindowManager
