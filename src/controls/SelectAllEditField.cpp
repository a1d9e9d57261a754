/*
 * Makes a text field select its whole text when it gets the focus or when Select All is chosen,
 * both through SelectAll. The constructor sends the field's own focus, text and key events to
 * handlers here, so the owner sees none of them.
 */
#include "controls/SelectAllEditField.h"

#include <string_view>

namespace {

// The field counts characters, not bytes of the UTF-8 text.
int CharacterCount(std::string_view text) {
  int count = 0;
  for (unsigned char c : text) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so only lead bytes are counted: "é"
    // (two bytes) counts 1.
    if ((c & 0xC0) != 0x80) ++count;
  }
  return count;
}

}  // namespace

SelectAllEditField::SelectAllEditField(::Window& window) : TextField(window) {
  TextField::GotFocus.Bind([this] { Event_GotFocus(); });
  TextField::TextChange.Bind([this] { Event_TextChange(); });
  TextField::LostFocus.Bind([this] { Event_LostFocus(); });
  TextField::KeyDown.Bind([this](const std::string& key) { return Event_KeyDown(key); });
  AddMenuHandler("EditSelectAll", [this] { return _EditSelectAll_Action(); });
}

SelectAllEditField::~SelectAllEditField() = default;

void SelectAllEditField::SelectAll() {
  SetSelStart(0);
  // The selection length is in characters, so the text's byte size would overshoot for non-ASCII
  // text.
  SetSelLength(CharacterCount(Text()));
}

void SelectAllEditField::Event_GotFocus() {
  SelectAll();
}

bool SelectAllEditField::_EditSelectAll_Action() {
  SelectAll();
  return true;
}

void SelectAllEditField::Event_TextChange() {}

void SelectAllEditField::Event_LostFocus() {}

bool SelectAllEditField::Event_KeyDown(const std::string&) {
  return false;
}
