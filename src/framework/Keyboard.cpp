/*
 * Answers whether Shift or Ctrl is held by asking the GUI application for the live modifier state,
 * unless a test has fixed the answer; fixed answers are cleared whenever StateReset runs its
 * registered resets.
 */
#include "framework/Keyboard.h"

#include <QGuiApplication>

#include "framework/StateReset.h"

namespace {
std::optional<bool> gShiftOverride;
std::optional<bool> gCommandOverride;
[[maybe_unused]] const bool kReset = StateReset::Register([] {
  gShiftOverride.reset();
  gCommandOverride.reset();
});

bool Held(Qt::KeyboardModifier modifier) {
  // Without a GUI application, as in a console or test run, nothing reads as held.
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

void SetCommandKeyForTests(std::optional<bool> down) {
  gCommandOverride = down;
}

void SetShiftKeyForTests(std::optional<bool> down) {
  gShiftOverride = down;
}

}  // namespace Keyboard
