#pragma once

#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/Canvas.h"
#include "framework/Event.h"
#include "framework/Picture.h"

class PopupMenu;

// The program's popup menu: a capsule in the black button's look with the
// selected row's title at its left and an up-and-down arrow at its right.
// A click, or Space, Return or Enter while focused, opens a pop-up menu of
// the rows placed so that the selected row lies over the control.
//
// Rows are numbered from 0; "-" is a separator. The selected index survives
// removing rows, so it may point past the last row; it then shows no
// caption until that row exists again.
class SmallPopupBlack : public Canvas {
 public:
  explicit SmallPopupBlack(::Window& window);
  ~SmallPopupBlack() override;

  // DeleteAllRows refreshes the control when set.
  bool AutoRefresh = false;
  // The rendered control in backing pixels, with a mask; null until the
  // first render and while the control is too small to draw.
  PicturePtr pBuffer;
  // One enabled flag per row, read when the menu opens.
  std::vector<bool> bRowEnabled;

  // The selected index changed, or a row was chosen from the menu (also
  // the one already selected). ListIndex and Text are already up to date.
  Event<void()> Change;
  // First thing on a key while focused; true means the owner took it.
  Event<bool(const std::string& key)> KeyDown;
  // Paints over the body (backing pixels) before outline, arrow and caption.
  Event<void(::Graphics& g)> PaintBuffer;
  // Open (the base event) is raised at the end of the control's opening.

  virtual void AddRow(const std::string& title, bool enabled = true);
  virtual void AddSeparator();
  virtual void DeleteAllRows();
  // An index outside the rows does nothing.
  virtual void RemoveRow(int32_t index);
  virtual int32_t ListCount() const;
  // -1 when none.
  virtual int32_t ListIndex() const;
  virtual void SetListIndex(int32_t index);
  // An index outside the rows does nothing, or reads an empty tag.
  virtual void SetRowTag(int32_t index, const std::any& value);
  virtual std::any RowTag(int32_t index) const;
  // An index outside the rows does nothing, or reads false.
  virtual void SetRowEnabled(int32_t index, bool value);
  virtual bool RowEnabled(int32_t index) const;
  // The caption shown: the selected row's title with "&&" as "&"; "" when
  // no row is selected.
  virtual std::string Text() const;
  // Opens the menu and returns once it has closed.
  virtual void Push();
  // Draws pBuffer afresh; does not refresh the screen.
  virtual void Render();

  void RaiseOpen() override;

 protected:
  virtual void Event_Paint(::Graphics& g);
  virtual void Event_Open();
  virtual bool Event_MouseDown(int x, int y);
  virtual bool Event_KeyDown(const std::string& key);
  virtual void Event_GotFocus();
  virtual void Event_LostFocus();

 private:
  using Canvas::Paint;
  using Control::GotFocus;
  using Control::LostFocus;
  using Control::MouseDown;

  // True when the caption changed.
  bool UpdateCaption();
  bool ValidRow(int32_t index) const;
  // Shows the rows as a menu; the chosen row, or -1 when dismissed.
  int32_t ShowMenu();

  std::vector<std::string> sRowTitle;
  std::vector<std::any> vRowTag;
  int32_t iListIndex = -1;
  bool bPressed = false;
  std::string sCaption;
  bool bEnabled = false;
  bool HasFocus = false;
  int32_t retinaMultiple = 1;
  int32_t lastRetinaMultiple = 0;
  // Made on the first Push and filled afresh for each.
  PopupMenu* menu = nullptr;
};
