#pragma once

#include <cstdint>
#include <string>

#include "framework/Canvas.h"
#include "framework/Event.h"
#include "framework/Picture.h"

// The program's push button: a dark grey capsule drawn off-screen at the
// screen's backing scale, showing a white caption or an icon its owner
// hands it. It keeps its rendered picture and draws it again only when its
// state, size or the backing scale changes.
//
// The owner binds Open (raised at the end of the button's own opening),
// Action, PaintBuffer and RequestIcon. The button handles its mouse, key,
// focus and paint events itself.
class cButtonBlack : public Canvas {
 public:
  explicit cButtonBlack(::Window& window);
  ~cButtonBlack() override;

  // Setting it re-renders and refreshes once the button has been drawn;
  // before that the text is only kept for the first render.
  std::string Caption() const;
  void SetCaption(const std::string& text);

  // The rendered button in backing pixels, with a mask; null until the
  // first render and while the button is too small to draw.
  PicturePtr pBuffer;
  // Keyboard focus, kept by the focus handlers.
  bool HasFocus = false;
  // The page's default button: a black outline instead of the dark grey one.
  bool DefaultButton = false;

  // A release inside the button, or Push.
  Event<void()> Action;
  // Paints over the body (backing pixels) before outline, icon and caption.
  Event<void(::Graphics& g)> PaintBuffer;
  // The icon for a backing scale, as dark art (dark shows, white and clear
  // do not); null shows the caption.
  Event<PicturePtr(int32_t multiple)> RequestIcon;

  // Draws pBuffer afresh; does not refresh the screen.
  virtual void Render();
  // Pressed look for 3 ticks, then Action, then the normal look.
  virtual void Push();
  // Forgets the icon, so the next Render asks for it again.
  virtual void ResetIcon();

  void RaiseOpen() override;

 protected:
  virtual void Event_Open();
  virtual void Event_Paint(::Graphics& g);
  virtual bool Event_MouseDown(int x, int y);
  virtual void Event_MouseDrag(int x, int y);
  virtual void Event_MouseUp(int x, int y);
  virtual void Event_MouseEnter(int x, int y);
  virtual void Event_MouseExit(int x, int y);
  virtual void Event_GotFocus();
  virtual void Event_LostFocus();
  virtual bool Event_KeyDown(const std::string& key);

 private:
  // The button's own; its owner never sees them.
  using Canvas::Paint;
  using Control::GotFocus;
  using Control::KeyDown;
  using Control::LostFocus;
  using Control::MouseDown;
  using Control::MouseDrag;
  using Control::MouseEnter;
  using Control::MouseExit;
  using Control::MouseUp;

  PicturePtr Icon() const;
  void SetIcon(const PicturePtr& p);
  bool Inside(int x, int y) const;

  std::string mCaption;
  bool bDown = false;
  bool bEnabled = false;
  PicturePtr mIcon;
  int32_t retinaMultiple = 1;
  int32_t retinaMultipleOfIcon = 0;
};
