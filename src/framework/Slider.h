#pragma once

#include "framework/Control.h"
#include "framework/Event.h"

// A slider over a whole-number range, horizontal unless it is taller than
// wide. It takes the focus from a click as well as from Tab. The arrow keys
// move it by LineStep, Page Up and Page Down by PageStep, Home and End to
// the ends; KeyDown is raised first, and a handler answering true keeps
// the key from the slider. With UseFocusRing it shows the framework's focus
// ring while it has the focus.
class Slider : public Control {
 public:
  explicit Slider(::Window& window);
  ~Slider() override;

  int Minimum() const;
  int Maximum() const;
  int Value() const;
  int LineStep() const;
  int PageStep() const;
  // A new range brings the value into it.
  void SetMinimum(int minimum);
  void SetMaximum(int maximum);
  // Kept within the range.
  void SetValue(int value);
  void SetLineStep(int step);
  void SetPageStep(int step);

  // Off: a drag reports its value once, when the thumb is let go; on: at
  // every move.
  bool LiveScroll() const;
  void SetLiveScroll(bool live);

  // Every change of the value, by the player or by code, once the window
  // has opened; changes while the window is being built are silent.
  Event<void()> ValueChanged;

  void SetBounds(int left, int top, int width, int height) override;
  void RaiseOpen() override;

 protected:
  bool TakesFocusOnClick() const override { return true; }
};
