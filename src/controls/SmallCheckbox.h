#pragma once

#include <string>

#include "framework/Canvas.h"
#include "framework/Event.h"

// The program's checkbox for the dark pages: a small box from the shared
// art with its caption to the right in white over a black shadow. It fits
// its size to its caption, shows a pressed look while the mouse is held
// on it and toggles on a release inside it or on the space bar.
class SmallCheckbox : public Canvas {
 public:
  explicit SmallCheckbox(::Window& window);
  ~SmallCheckbox() override;

  bool Value() const;
  // A change repaints and raises Action; the same value does nothing.
  void SetValue(bool value);
  std::string Caption() const;
  // A change fits the size to the text and repaints.
  void SetCaption(const std::string& text);

  // The mouse went down at (x, y); true keeps the pressed look off for now.
  Event<bool(int x, int y)> MouseDown;
  // The value changed by a click, the space bar or SetValue.
  Event<void()> Action;
  // Open (the base event) is raised after the box pictures exist and
  // before the size is fitted.

  void RaiseOpen() override;

 protected:
  // A box that accepts the focus takes it from a click too, so the space
  // bar then toggles the box just clicked.
  bool TakesFocusOnClick() const override { return true; }
  virtual void Event_Open();
  virtual bool Event_MouseDown(int x, int y);
  virtual void Event_MouseDrag(int x, int y);
  virtual void Event_MouseUp(int x, int y);
  virtual void Event_Paint(::Graphics& g);
  virtual bool Event_KeyDown(const std::string& key);

 private:
  using Canvas::Paint;
  using Control::KeyDown;
  using Control::MouseDrag;
  using Control::MouseUp;

  // Fits the size to the caption; true when the width or height changed.
  bool Resize();
  bool Inside(int x, int y) const;

  std::string mCaption;
  bool mValue = false;
  bool bDown = false;
  bool bDidResize = false;
};
