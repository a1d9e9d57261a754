#pragma once

#include <cstdint>
#include <string>

#include "framework/Canvas.h"
#include "framework/Event.h"
#include "framework/Picture.h"

// One play key shown as a key cap with its label or arrow. Clicked, it
// takes the focus and the next typed key becomes its key.
class cKeyDisplay : public Canvas {
 public:
  explicit cKeyDisplay(::Window& window);
  ~cKeyDisplay() override;

  // Takes the focus on a click and accepts typed keys.
  bool HandleInput = true;

  // A typed key changed the display to a non-zero key.
  Event<void(int32_t key)> KeyChange;
  // Open (the base event) is raised at the end of the display's opening.

  // Shows key (0 none; 8 and 127 clear the display). With raise, a change
  // to a non-zero key raises KeyChange. The key already shown does nothing.
  virtual void SetKey(int32_t key, bool raise);
  virtual int32_t GetKey() const;

  void RaiseOpen() override;

 protected:
  // Paints the display into g; null is the control's own context.
  virtual void Draw(::Graphics* g);

  virtual void Event_Open();
  virtual void Event_Paint(::Graphics& g);
  virtual bool Event_MouseDown(int x, int y);
  virtual void Event_GotFocus();
  virtual void Event_LostFocus();
  virtual bool Event_KeyDown(const std::string& key);

  // The cap at the context's backing scale, with its mask.
  PicturePtr pBack;
  // The glyph of the key shown (a dark gradient, its shape in a soft mask),
  // and the label it was drawn from (empty for none and for the arrows).
  PicturePtr Icon;
  std::string Text;

 private:
  using Canvas::Paint;
  using Control::GotFocus;
  using Control::KeyDown;
  using Control::LostFocus;
  using Control::MouseDown;

  void BuildBack(int32_t width, int32_t height, int32_t m);

  bool bHasFocus = false;
  bool bBackDown = false;
  int32_t iKey = 0;
};
