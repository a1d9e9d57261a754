#pragma once

#include <string>

#include "framework/Control.h"
#include "framework/Event.h"

// A one-line text field. It takes the focus from a click as well as from
// Tab. KeyDown is raised before the field edits a key: a handler answering
// true keeps the key out of the field. Keys the field has no use for
// (Return, Escape, function keys) go on to the window.
//
// Positions and lengths count characters, not bytes of the UTF-8 text.
class TextField : public Control {
 public:
  explicit TextField(::Window& window);
  ~TextField() override;

  std::string Text() const;
  // Raises TextChange when the text changes.
  void SetText(const std::string& text);

  // The selection, or the insertion point with length 0. Setting the
  // start clears the selection; the length then counts from the start.
  int SelStart() const;
  void SetSelStart(int start);
  int SelLength() const;
  void SetSelLength(int length);

  // The most characters the field holds (one outside the basic plane, such
  // as an emoji, counts as two); 0 for no limit. Typing and pasting stop at
  // it; a longer text set in code is cut to it.
  int LimitText() const;
  void SetLimitText(int count);

  // "System" (or "") is the desktop's standard face; size 0 its standard
  // size, otherwise points.
  std::string TextFont() const { return textFont_; }
  void SetTextFont(const std::string& family);
  double TextSize() const { return textSize_; }
  void SetTextSize(double points);

  // The Edit menu's commands on this field, and whether each can act now.
  enum class EditCommand { Undo, Cut, Copy, Paste, Clear, SelectAll };
  bool CanEdit(EditCommand command) const;
  void Edit(EditCommand command);

  // After every change of the text, by the player or by code.
  Event<void()> TextChange;

 protected:
  bool TakesFocusOnClick() const override { return true; }

 private:
  void ApplyFont();

  std::string textFont_ = "System";
  double textSize_ = 0;
};
