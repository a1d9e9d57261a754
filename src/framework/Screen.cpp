/*
 * Lists the screens as ScreenInfo with the main one first. The list is read fresh from the toolkit
 * on each call, unless tests have put their own list in its place.
 */
#include "framework/Screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

std::vector<ScreenInfo> gFake;
bool gUseFake = false;

std::vector<ScreenInfo> RealScreens() {
  std::vector<ScreenInfo> result;
  if (!QGuiApplication::instance()) return result;
  QList<QScreen*> screens = QGuiApplication::screens();
  QScreen* primary = QGuiApplication::primaryScreen();
  // Moved to the front so that index 0 is the main screen.
  if (primary) screens.removeAll(primary), screens.prepend(primary);
  for (QScreen* s : screens) {
    QRect g = s->geometry();
    QRect a = s->availableGeometry();
    result.push_back(
        {g.left(), g.top(), g.width(), g.height(), a.left(), a.top(), a.width(), a.height()});
  }
  return result;
}

}  // namespace

int ScreenCount() {
  return static_cast<int>(gUseFake ? gFake.size() : RealScreens().size());
}

ScreenInfo Screen(int index) {
  std::vector<ScreenInfo> screens = gUseFake ? gFake : RealScreens();
  // An index out of range, or no screens at all, gives an all-zero ScreenInfo.
  if (index < 0 || index >= static_cast<int>(screens.size())) return ScreenInfo{};
  return screens[index];
}

void SetScreensForTests(std::vector<ScreenInfo> screens) {
  gUseFake = !screens.empty();
  gFake = std::move(screens);
}
