#include "framework/Keyboard.h"

#include <QGuiApplication>

namespace {
std::optional<bool> gShiftOverride;
std::optional<bool> gCommandOverride;

bool Held(Qt::KeyboardModifier modifier) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
  return QGuiApplication::queryKeyboardModifiers().testFlag(modifier);
}
}  // namespace

namespace Keyboard {

bool ShiftKey() {
  if (gShiftOverride) return *gShiftOverride;
  return Held(Qt::ShiftModifier);
}

bool AsyncCommandKey() {
  if (gCommandOverride) return *gCommandOverride;
  return Held(Qt::ControlModifier);
}

void SetCommandKeyForTests(std::optional<bool> down) { gCommandOverride = down; }

void SetShiftKeyForTests(std::optional<bool> down) {
  gShiftOverride = down;
}

}  // namespace Keyboard
