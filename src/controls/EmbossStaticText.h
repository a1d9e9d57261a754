#pragma once

#include <cstdint>
#include <string>

#include "framework/Canvas.h"
#include "framework/Color.h"

// A static label for the dark window: light text over a black copy of
// itself one point lower. It takes no input and raises no events.
class EmbossStaticText : public Canvas {
 public:
  explicit EmbossStaticText(::Window& window);
  ~EmbossStaticText() override;

  // Points; 0 is the default size.
  int32_t TextSize = 0;
  // 0 left (wrapped to the width), 1 centred, 2 right; other values draw
  // nothing.
  int32_t Align = 0;
  Color TextColor = Color::RGB(0, 0, 0);
  // TextColor instead of the label's own grey (size 11) or white.
  bool UseCustomTextColor = false;

  std::string Text() const;
  // Repaints only when the text changes.
  void SetText(const std::string& text);

 protected:
  virtual void Event_Paint(::Graphics& g);

 private:
  using Canvas::Paint;

  std::string mText;
};
