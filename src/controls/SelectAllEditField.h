#pragma once

#include <string>

#include "framework/TextField.h"

// A one-line field that selects its whole text when it gets the focus and
// on Select All, so typing replaces what stood there. It handles its focus,
// text and key events itself and raises none to its owner.
class SelectAllEditField : public TextField {
 public:
  explicit SelectAllEditField(::Window& window);
  ~SelectAllEditField() override;

  // The Edit menu's Select All while the field has the focus: selects the
  // whole text and answers true (handled).
  virtual bool _EditSelectAll_Action();

 protected:
  virtual void Event_GotFocus();
  virtual void Event_TextChange();
  virtual void Event_LostFocus();
  virtual bool Event_KeyDown(const std::string& key);

 private:
  using TextField::GotFocus;
  using TextField::KeyDown;
  using TextField::LostFocus;
  using TextField::TextChange;

  void SelectAll();
};
