/*
 * Checks that Qt key presses become one-character key texts whose KeyCode matches a table, while
 * modifier-only, function and Alt-held keys give no key at all. A second test sends codes through
 * KeyTextFromCode and back through KeyCode, with code 0 and the empty text mapping to each other.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>

#include "framework/Keys.h"
#include "framework/internal/Widgets.h"

TEST(Keys, QtKeysBecomeOneCharacterKeyText) {
  struct Case {
    int key;
    Qt::KeyboardModifiers mods;
    const char* text;
    int code;  // -1: no key event at all
  };
  // clang-format off
  const Case cases[] = {
      {Qt::Key_Left, Qt::NoModifier, "", 28},         {Qt::Key_Right, Qt::NoModifier, "", 29},
      {Qt::Key_Up, Qt::NoModifier, "", 30},           {Qt::Key_Down, Qt::NoModifier, "", 31},
      {Qt::Key_Return, Qt::NoModifier, "\r", 13},     {Qt::Key_Enter, Qt::KeypadModifier, "\r", 3},
      {Qt::Key_Escape, Qt::NoModifier, "\x1b", 27},   {Qt::Key_Backspace, Qt::NoModifier, "\b", 8},
      {Qt::Key_Delete, Qt::NoModifier, "\x7f", 127},  {Qt::Key_Tab, Qt::NoModifier, "\t", 9},
      {Qt::Key_Space, Qt::NoModifier, " ", 32},       {Qt::Key_D, Qt::NoModifier, "d", 100},
      {Qt::Key_D, Qt::ShiftModifier, "D", 68},        {Qt::Key_Shift, Qt::ShiftModifier, "", -1},
      {Qt::Key_Control, Qt::ControlModifier, "", -1}, {Qt::Key_F5, Qt::NoModifier, "", -1},
      {Qt::Key_Period, Qt::ControlModifier, "", -1}, {Qt::Key_Backtab, Qt::ShiftModifier, "\t", 9},
      // Held with Alt, a key is the menu bar's; AltGr only picks a character.
      {Qt::Key_H, Qt::AltModifier, "h", -1},          {Qt::Key_D, Qt::AltModifier | Qt::ShiftModifier, "D", -1},
      {Qt::Key_Left, Qt::AltModifier, "", -1},        {Qt::Key_Return, Qt::AltModifier, "\r", -1},
      {Qt::Key_Space, Qt::AltModifier, " ", -1},      {Qt::Key_At, Qt::GroupSwitchModifier, "@", 64},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Arrow keys carry empty event text yet still expect a code, so KeyTextOf must derive their
    // text from the key itself, not only from the event's text.
    QKeyEvent event(QEvent::KeyPress, c.key, c.mods, QString::fromLatin1(c.text));
    std::string key;
    bool has = KeyTextOf(&event, key);
    // A negative code marks a press KeyTextOf must refuse; otherwise a missing key ends the test
    // before KeyCode reads an unset string.
    if (c.code < 0) {
      EXPECT_FALSE(has) << c.key;
    } else {
      ASSERT_TRUE(has) << c.key;
      EXPECT_EQ(KeyCode(key), c.code) << c.key;
    }
  }
}

TEST(Keys, CodesAndTextsRoundTrip) {
  for (int code : {3, 13, 28, 31, 32, 68, 100, 127, 233}) {
    EXPECT_EQ(KeyCode(KeyTextFromCode(code)), code);
  }
  // Code 0 and the empty text map to each other, so 0 stands for no key in both directions.
  EXPECT_EQ(KeyTextFromCode(0), "");
  EXPECT_EQ(KeyCode(""), 0);
}
