#include "framework/Keyboard.h"

#include <QGuiApplication>

namespace {
std::optional<bool> gShiftOverride;
}

namespace Keyboard {

bool ShiftKey() {
  if (gShiftOverride) return *gShiftOverride;
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
  return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

void SetShiftKeyForTests(std::optional<bool> down) {
  gShiftOverride = down;
}

}  // namespace Keyboard
