/*
 * Checks the test overrides for the command key, highlight colour, beep count and mouse state,
 * each set and then cleared with std::nullopt. It also checks how the cursor a window sets works
 * with the cursor a control sets. Shape reads a widget's own cursor, standing in BitmapCursor for
 * "none set".
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <QWidget>

#include "framework/Application.h"
#include "framework/Canvas.h"
#include "framework/Dialogs.h"
#include "framework/Keyboard.h"
#include "framework/Mouse.h"
#include "framework/Window.h"

namespace {

// A widget has a cursor of its own only if WA_SetCursor is on; otherwise this answers
// BitmapCursor, which the cursor cases use as "no cursor".
Qt::CursorShape Shape(QWidget* w) {
  return w->testAttribute(Qt::WA_SetCursor) ? w->cursor().shape() : Qt::BitmapCursor;
}

}  // namespace

TEST(Keyboard, CommandKeyFollowsTheTestOverrideAndFallsBackToTheKeyboard) {
  EXPECT_FALSE(Keyboard::AsyncCommandKey());  // nothing is held offscreen
  Keyboard::SetCommandKeyForTests(true);
  EXPECT_TRUE(Keyboard::AsyncCommandKey());
  EXPECT_FALSE(Keyboard::ShiftKey());
  // Clearing the override falls back to the real keyboard, which holds nothing in an offscreen
  // run.
  Keyboard::SetCommandKeyForTests(std::nullopt);
  EXPECT_FALSE(Keyboard::AsyncCommandKey());
}

TEST(Desktop, HighlightColorIsTheDesktopsSelectionColour) {
  QColor qt = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
  EXPECT_EQ(HighlightColor(), Color::RGB(qt.red(), qt.green(), qt.blue()));
  SetHighlightColorForTests(Color::RGB(1, 2, 3));
  EXPECT_EQ(HighlightColor(), Color::RGB(1, 2, 3));
  SetHighlightColorForTests(std::nullopt);
}

TEST(Desktop, BeepsAreCounted) {
  int before = BeepCountForTests();
  Beep();
  Beep();
  EXPECT_EQ(BeepCountForTests() - before, 2);
}

TEST(Cursors, ControlsShowTheirOwnUntilTheWindowHidesTheCursor) {
  // clang-format off
  // A "None" row expects no cursor of the widget's own (BitmapCursor here).
  struct Case { MouseCursor window, control; Qt::CursorShape frame, onControl; };
  const Case cases[] = {
      {MouseCursor::None,      MouseCursor::None,          Qt::BitmapCursor,  Qt::BitmapCursor},
      {MouseCursor::None,      MouseCursor::FingerPointer, Qt::BitmapCursor,  Qt::PointingHandCursor},
      {MouseCursor::Arrow,     MouseCursor::FingerPointer, Qt::ArrowCursor,   Qt::PointingHandCursor},
      {MouseCursor::Invisible, MouseCursor::FingerPointer, Qt::BlankCursor,   Qt::BlankCursor},
      {MouseCursor::Invisible, MouseCursor::None,          Qt::BlankCursor,   Qt::BlankCursor},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Each case gets a fresh window, so no cursor carries over from the case before.
    Window w;
    auto* link = w.Add<Canvas>();
    link->SetMouseCursor(c.control);
    w.SetMouseCursor(c.window);
    EXPECT_EQ(Shape(w.Widget()->window()), c.frame);
    // A control without a cursor of its own shows whatever the top-level window has.
    QWidget* shown =
        link->Widget()->testAttribute(Qt::WA_SetCursor) ? link->Widget() : w.Widget()->window();
    EXPECT_EQ(Shape(shown), c.onControl);
    // Only an invisible window cursor hides it, and it then hides the control's cursor as well.
    EXPECT_EQ(w.CursorHidden(), c.window == MouseCursor::Invisible);
    w.SetCursorHidden(false);  // the control's own cursor comes back
    EXPECT_EQ(Shape(link->Widget()),
              c.control == MouseCursor::None ? Qt::BitmapCursor : Qt::PointingHandCursor);
  }
}

TEST(Pointer, ScreenPositionAndButtonFollowTheTestOverride) {
  Window w;
  w.SetBounds(100, 120, 300, 200);
  Mouse::SetForTests(Mouse::State{150, 175, true});
  EXPECT_EQ(Mouse::ScreenX(), 150);
  EXPECT_EQ(Mouse::ScreenY(), 175);
  EXPECT_TRUE(Mouse::ButtonDown());
  EXPECT_EQ(w.Left(), 100);
  EXPECT_EQ(w.Top(), 120);
  // The screen point (150,175) less the window's corner (100,120) gives (50,55).
  EXPECT_EQ(w.MouseX(), 50);  // content coordinates
  EXPECT_EQ(w.MouseY(), 55);
  Mouse::SetForTests(std::nullopt);
  // With the override cleared, the real button is read, which is up in the test run.
  EXPECT_FALSE(Mouse::ButtonDown());
}
