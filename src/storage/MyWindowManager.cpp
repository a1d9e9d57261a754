#include "storage/MyWindowManager.h"

#include <algorithm>

#include "framework/Numbers.h"
#include "framework/Screen.h"
#include "framework/StateReset.h"
#include "framework/Window.h"
#include "platform/modOSXLion.h"

namespace MyWindowManager {

std::vector<std::string> sKey;
std::vector<int32_t> iLeft;
std::vector<int32_t> iTop;
std::vector<int32_t> iWidth;
std::vector<int32_t> iHeight;

namespace {
[[maybe_unused]] const bool kReset = StateReset::Register([] {
  for (auto* v : {&iLeft, &iTop, &iWidth, &iHeight}) v->clear();
  sKey.clear();
});
}  // namespace

}  // namespace MyWindowManager

namespace {

// Room for a title bar above a window whose decoration the window system
// has not reported yet (before it is first shown).
constexpr int kTitleBarHeight = 22;
// Stored positions far beyond any desktop are brought nearer first, so that
// edge arithmetic (here and in the toolkit) cannot overflow.
constexpr int32_t kFarthestPosition = 1 << 24;

std::string KeyWithoutBlanks(std::string key) {
  std::replace(key.begin(), key.end(), ' ', '_');
  return key;
}

int FindKey(const std::string& key) {
  auto it = std::find(MyWindowManager::sKey.begin(), MyWindowManager::sKey.end(), key);
  if (it == MyWindowManager::sKey.end()) return -1;
  return static_cast<int>(it - MyWindowManager::sKey.begin());
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    size_t at = text.find(separator, start);
    fields.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return fields;
}

// How far the window's whole frame reaches beyond its content area: the
// menu bar and the window system's decoration.
Window::Margins FrameAround(const Window& window) {
  Window::Margins m = window.Decoration().value_or(Window::Margins{0, kTitleBarHeight, 0, 0});
  m.top += window.MenuBarHeight();
  return m;
}

}  // namespace

bool MyWindowManager::FillsAScreen(Window* window) {
  if (!window) return false;
  const int bar = window->MenuBarHeight();
  // The whole frame, as far as the window system has said what it draws
  // around the window.
  const Window::Margins m = window->Decoration().value_or(Window::Margins{});
  const int64_t left = int64_t{window->Left()} - m.left;
  const int64_t top = int64_t{window->Top()} - bar - m.top;
  const int64_t right = int64_t{window->Left()} + window->Width() + m.right;
  const int64_t bottom = int64_t{window->Top()} + window->Height() + m.bottom;
  for (int32_t i = 0; i < ScreenCount(); ++i) {
    ScreenInfo s = Screen(i);
    // All of its available area: the whole screen, as full screen makes it,
    // or the area a window manager that lost the windowed frame gives back.
    if (left <= s.AvailableLeft && top <= s.AvailableTop &&
        right >= int64_t{s.AvailableLeft} + s.AvailableWidth &&
        bottom >= int64_t{s.AvailableTop} + s.AvailableHeight) {
      return true;
    }
  }
  return false;
}

void MyWindowManager::StoreBounds(Window* window, const std::string& key) {
  // In full screen, or on the way in or out, the frame is the screen's.
  if (!window || window->FullScreen() || window->ChangingFullScreen() || FillsAScreen(window)) {
    return;
  }
  std::string k = KeyWithoutBlanks(key);
  int i = FindKey(k);
  if (i >= 0) {
    iTop[i] = window->Top();
    iLeft[i] = window->Left();
    iWidth[i] = window->Width();
    iHeight[i] = window->Height();
  } else {
    sKey.push_back(k);
    iTop.push_back(window->Top());
    iLeft.push_back(window->Left());
    iWidth.push_back(window->Width());
    iHeight.push_back(window->Height());
  }
}

void MyWindowManager::GetBounds(Window* window, const std::string& key) {
  if (!window) return;
  int i = FindKey(KeyWithoutBlanks(key));
  int32_t left = i >= 0 ? iLeft[i] : window->Left();
  int32_t top = i >= 0 ? iTop[i] : window->Top();
  int32_t width = i >= 0 ? iWidth[i] : window->Width();
  int32_t height = i >= 0 ? iHeight[i] : window->Height();
  width = std::min(std::max(width, window->MinWidth()), window->MaxWidth());
  height = std::min(std::max(height, window->MinHeight()), window->MaxHeight());
  left = std::clamp(left, -kFarthestPosition, kFarthestPosition);
  top = std::clamp(top, -kFarthestPosition, kFarthestPosition);
  window->SetBounds(left, top, width, height);
  CheckWindowBounds(window);
}

std::string MyWindowManager::WindowBoundsString() {
  std::string text;
  for (size_t i = 0; i < sKey.size(); ++i) {
    if (i > 0) text += ",";
    text += sKey[i] + " " + Str(iLeft[i]) + " " + Str(iTop[i]) + " " + Str(iWidth[i]) + " " +
            Str(iHeight[i]);
  }
  return text;
}

void MyWindowManager::WindowBoundsFromString(const std::string& text) {
  // What is read replaces what was held: a second read would double it.
  for (auto* v : {&iLeft, &iTop, &iWidth, &iHeight}) v->clear();
  sKey.clear();
  for (const std::string& record : Split(text, ',')) {
    // An empty piece is no record: it would come back as a nameless one on
    // every start.
    if (record.empty()) continue;
    std::vector<std::string> fields = Split(record, ' ');
    auto number = [&](size_t n) { return n < fields.size() ? CLong(fields[n]) : 0; };
    // A window of no area is no place to put one back; it is not kept.
    if (number(3) <= 0 || number(4) <= 0) continue;
    sKey.push_back(fields[0]);
    iLeft.push_back(number(1));
    iTop.push_back(number(2));
    iWidth.push_back(number(3));
    iHeight.push_back(number(4));
  }
}

void MyWindowManager::CheckWindowBounds(Window* window) {
  // On the way out of full screen the frame is still the screen's: it is
  // checked once the windowed one is back.
  if (!window || modOSXLion::IsFullScreen(window) || window->ChangingFullScreen()) return;
  int32_t s = std::max(GetScreenForWindow(window), 0);
  ScreenInfo screen = Screen(s);
  // The whole frame, title bar and all, stays inside the available area.
  const Window::Margins frame = FrameAround(*window);
  int64_t al = screen.AvailableLeft + int64_t{frame.left};
  int64_t at = screen.AvailableTop + int64_t{frame.top};
  int64_t aw = screen.AvailableWidth - int64_t{frame.left} - frame.right;
  int64_t ah = screen.AvailableHeight - int64_t{frame.top} - frame.bottom;
  int64_t left = window->Left(), top = window->Top();
  int64_t width = window->Width(), height = window->Height();
  if (left < al) left = al;
  if (top < at) top = at;
  if (width > aw) width = aw;
  if (height > ah) height = ah;
  if (left > al + aw - width) left = al + aw - width;
  if (top > at + ah - height) top = at + ah - height;
  if (left != window->Left() || top != window->Top() || width != window->Width() ||
      height != window->Height()) {
    window->SetBounds(static_cast<int>(left), static_cast<int>(top), static_cast<int>(width),
                      static_cast<int>(height));
  }
}

int32_t MyWindowManager::GetScreenForWindow(Window* window) {
  if (!window) return -1;
  int64_t left = window->Left(), top = window->Top();
  int64_t right = left + window->Width(), bottom = top + window->Height();
  int64_t bestArea = 0;
  int32_t best = 0;
  int32_t count = ScreenCount();
  for (int32_t i = 0; i < count; ++i) {
    ScreenInfo s = Screen(i);
    int64_t overlapWidth =
        std::min(right, int64_t{s.Left} + s.Width) - std::max(left, int64_t{s.Left});
    int64_t overlapHeight =
        std::min(bottom, int64_t{s.Top} + s.Height) - std::max(top, int64_t{s.Top});
    int64_t area = (overlapWidth < 0 || overlapHeight < 0) ? 0 : overlapWidth * overlapHeight;
    if (area > bestArea) {
      bestArea = area;
      best = i;
    }
  }
  return best;
}
