#pragma once

// Drives a whole window as a player would: shows it and waits until the
// window system has made it active, then sends keys to whatever has the
// focus (a control, or the window when no control has it) and clicks to a
// control or the window, advancing the virtual clock after every input so
// timers between inputs fire as they would between a player's presses.

#include <QPoint>
#include <Qt>
#include <string>

class Control;
class QWidget;
class Window;

class WindowDriver {
 public:
  // Virtual time between two inputs, in milliseconds.
  static constexpr int kDefaultGapMs = 50;

  explicit WindowDriver(Window& window, int gapMs = kDefaultGapMs);

  // Shows the window and waits (a few seconds at most) until it is active.
  bool ShowActive();

  // A key press and release, through the window system: shortcuts first,
  // then the focused control, then the window.
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // Each character as a key of its own.
  void Type(const std::string& text);
  // Alt pressed and let go with no other key, as X11 reports it: each
  // event with the modifiers held before it (the toolkit then counts Alt as
  // held from the press on).
  void LoneAlt();
  // A left click at a point of a control (its own coordinates) or of the
  // window's content area.
  void Click(Control& control, int x, int y);
  void ClickWindow(int x, int y);
  // A wheel turn over a control, in the toolkit's units (120 a notch,
  // positive away from the player).
  void Wheel(Control& control, int x, int y, int angleX, int angleY);

  // The control with the focus, or nullptr while the window itself has it.
  Control* Focused() const;

  int GapMs() const { return gapMs_; }
  void SetGapMs(int ms) { gapMs_ = ms; }

 private:
  void AfterInput();
  Window& window_;
  int gapMs_;
};
