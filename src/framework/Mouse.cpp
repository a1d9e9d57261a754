/*
 * Answers the pointer's position and button state, either from a test override or from the live
 * cursor. When no GUI application exists it reads 0 and not pressed.
 */
#include "framework/Mouse.h"

#include <QCursor>
#include <QGuiApplication>

#include "framework/StateReset.h"

namespace {
std::optional<Mouse::State> gOverride;
// The registered reset drops the override.
[[maybe_unused]] const bool kReset = StateReset::Register([] { gOverride.reset(); });

bool HaveGui() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance());
}
}  // namespace

namespace Mouse {

int ScreenX() {
  if (gOverride) return gOverride->x;
  return HaveGui() ? QCursor::pos().x() : 0;
}

int ScreenY() {
  if (gOverride) return gOverride->y;
  return HaveGui() ? QCursor::pos().y() : 0;
}

bool ButtonDown() {
  if (gOverride) return gOverride->down;
  return HaveGui() && QGuiApplication::mouseButtons() != Qt::NoButton;
}

void SetForTests(std::optional<State> state) {
  gOverride = state;
}

}  // namespace Mouse
