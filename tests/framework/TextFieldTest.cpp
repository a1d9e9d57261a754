/*
 * Exercises the framework's TextField, a QLineEdit underneath, in a window that also holds a
 * focusable Canvas to take the focus away. The fixture counts TextChange events in `changes`, and
 * it records in `windowKeys` every key that reaches the window's KeyDown, whose handler returns
 * true. The tests cover when changes are reported, limits and selections measured in characters
 * rather than bytes or UTF-16 units, and the order in which the field's handler, the field and the
 * window see keys. They also cover focus from clicks and Tab, edit commands, the system font, and
 * the absence of events while a window is torn down.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QLineEdit>
#include <vector>

#include "framework/Canvas.h"
#include "framework/Fonts.h"
#include "framework/Slider.h"
#include "framework/TextField.h"
#include "framework/WidgetTestSupport.h"
#include "framework/Window.h"

namespace {

struct FieldWindow : ::testing::Test {
  Window w;
  TextField* field = w.Add<TextField>();
  // Takes the focus away from the field where a test needs that.
  Canvas* other = w.Add<Canvas>();
  std::vector<std::string> windowKeys;
  int changes = 0;

  void SetUp() override {
    w.SetBounds(100, 100, 300, 200);
    field->SetBounds(10, 10, 200, 22);
    other->SetBounds(10, 50, 40, 40);
    other->SetAcceptFocus(true);
    field->TextChange.Bind([this] { ++changes; });
    w.KeyDown.Bind([this](const std::string& key) {
      windowKeys.push_back(key);
      return true;
    });
  }
};

}  // namespace

TEST_F(FieldWindow, TextChangeFollowsEveryChangeAndOnlyChanges) {
  // The repeated identical text raises nothing, so there are 2 changes after the empty text, not
  // 3.
  field->SetText("Anonymous");
  field->SetText("Anonymous");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(field->Text(), "Anonymous");
  field->SetText("");
  EXPECT_EQ(changes, 2);
}

TEST_F(FieldWindow, LimitTextCountsCharactersAndCutsLongerTexts) {
  EXPECT_EQ(field->LimitText(), 0);
  field->SetLimitText(15);
  // The limit counts characters. "Ünïcödé names a" is 15 characters but 19 UTF-8 bytes, because
  // four of its letters take two bytes each.
  field->SetText("Ünïcödé names are long");
  EXPECT_EQ(field->Text(), "Ünïcödé names a");
  // A limit of 0 means no limit, so all 1000 characters stay.
  field->SetLimitText(0);
  field->SetText(std::string(1000, 'x'));
  EXPECT_EQ(field->Text().size(), 1000u);
}

TEST_F(FieldWindow, LimitStopsTyping) {
  ASSERT_TRUE(ShowActive(w));
  field->SetLimitText(3);
  field->SetFocus();
  // Typing past the limit drops the extra keys, so "def" never arrives.
  TypeText(w, "abcdef");
  EXPECT_EQ(field->Text(), "abc");
}

TEST_F(FieldWindow, SelectionCountsCharactersNotBytes) {
  field->SetText("Zoë 😀 ok");  // the emoji is two units in Qt, one character here
  struct Case {
    int start, length;
    int wantStart, wantLength;
    std::string selected;
  };
  // clang-format off
  const Case cases[] = {
      {0, 0, 0, 0, ""},
      {0, 3, 0, 3, "Zoë"},
      {4, 1, 4, 1, "😀"},
      {4, 4, 4, 4, "😀 ok"},
      {2, 99, 2, 6, "ë 😀 ok"},
      {99, 2, 8, 0, ""},
      {-5, 1, 0, 1, "Z"},
  };
  // clang-format on
  auto* edit = static_cast<QLineEdit*>(field->Widget());
  for (const Case& c : cases) {
    // The start is set before the length, because a new start clears the selection, as the last
    // check shows.
    field->SetSelStart(c.start);
    field->SetSelLength(c.length);
    EXPECT_EQ(field->SelStart(), c.wantStart) << c.start << "," << c.length;
    EXPECT_EQ(field->SelLength(), c.wantLength) << c.start << "," << c.length;
    // Qt's own selected text confirms that character positions were mapped onto its UTF-16 units.
    // The text is 8 characters long, so {2, 99} keeps 6, {99, 2} lands at 8 with nothing selected,
    // and -5 becomes 0.
    EXPECT_EQ(edit->selectedText().toStdString(), c.selected) << c.start << "," << c.length;
  }
  field->SetSelStart(1);
  EXPECT_EQ(field->SelLength(), 0);  // a new start clears the selection
}

TEST_F(FieldWindow, KeyDownComesFirstAndUnusedKeysReachTheWindow) {
  ASSERT_TRUE(ShowActive(w));
  std::vector<std::string> fieldKeys;
  field->KeyDown.Bind([&](const std::string& key) {
    fieldKeys.push_back(key);
    return key == "x";  // the handler takes x
  });
  field->SetFocus();
  ASSERT_TRUE(field->HasFocus());
  // x is consumed by the handler and never inserted, so the text ends as "ab".
  TypeText(w, "axb");
  PressKey(w, Qt::Key_Left);
  PressKey(w, Qt::Key_Return);
  PressKey(w, Qt::Key_Escape);
  PressKey(w, Qt::Key_F5);
  EXPECT_EQ(field->Text(), "ab");
  // The field's handler sees every key up to Escape, arrow included, but F5 reaches neither the
  // field's handler nor the window's.
  EXPECT_EQ(fieldKeys, (std::vector<std::string>{"a", "x", "b", "\x1c", "\r", "\x1b"}));
  // The field edits letters and arrows itself; Return and Escape go on.
  EXPECT_EQ(windowKeys, (std::vector<std::string>{"\r", "\x1b"}));
  // After "ab" the caret sits at 2, and Left moves it to 1.
  EXPECT_EQ(field->SelStart(), 1);  // the left arrow moved the insertion point
}

TEST_F(FieldWindow, TakesTheFocusFromAClickAndFromTab) {
  Canvas* canvas = other;
  int got = 0, lost = 0;
  field->GotFocus.Bind([&] { ++got; });
  field->LostFocus.Bind([&] { ++lost; });
  ASSERT_TRUE(ShowActive(w));
  canvas->SetFocus();
  ASSERT_TRUE(canvas->HasFocus());
  // Zeroed after the setup focus moves, so only the click and the Tab keys are counted.
  got = lost = 0;
  Click(*field, 5, 5);
  EXPECT_TRUE(field->HasFocus());
  EXPECT_EQ(got, 1);
  PressKey(w, Qt::Key_Tab);
  EXPECT_TRUE(canvas->HasFocus());
  EXPECT_EQ(lost, 1);
  PressKey(w, Qt::Key_Backtab);
  EXPECT_TRUE(field->HasFocus());
  EXPECT_EQ(got, 2);
}

TEST_F(FieldWindow, SelectionMadeOnFocusSurvivesTheClickThatGaveIt) {
  field->SetText("Anonymous");
  // Selects all of the text whenever the field gains the focus.
  field->GotFocus.Bind([this] {
    field->SetSelStart(0);
    field->SetSelLength(static_cast<int>(field->Text().size()));
  });
  ASSERT_TRUE(ShowActive(w));
  other->SetFocus();
  Click(*field, 20, 5);
  ASSERT_TRUE(field->HasFocus());
  EXPECT_EQ(field->SelStart(), 0);
  // The click that gave the focus did not collapse the selection: it covers all 9 characters.
  EXPECT_EQ(field->SelLength(), 9);
  // Typing replaces the whole selection.
  TypeText(w, "B");
  EXPECT_EQ(field->Text(), "B");
  // Once focused, a click places the insertion point as usual.
  field->SetText("Anonymous");
  field->SetSelStart(0);
  field->SetSelLength(9);
  // x 190 lies near the right end of the 200-wide field, and a click there on a focused field
  // leaves a bare insertion point.
  Click(*field, 190, 5);
  EXPECT_EQ(field->SelLength(), 0);
}

TEST_F(FieldWindow, SystemFontIsTheDesktopsStandardFace) {
  QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  // The name "System" maps to Qt's general system font, and the family stays the same after a
  // pixel size is set.
  EXPECT_EQ(field->TextFont(), "System");
  EXPECT_EQ(field->Widget()->font().family(), system.family());
  field->SetTextSize(18);
  EXPECT_EQ(field->Widget()->font().pixelSize(), 18);
  EXPECT_EQ(field->Widget()->font().family(), system.family());
  if (!FontStandIn("Arial").empty()) {
    field->SetTextFont("Arial");
    EXPECT_EQ(field->Widget()->font().family().toStdString(), FontStandIn("Arial"));
  }
}

TEST_F(FieldWindow, EditCommandsActOnTheSelection) {
  using C = TextField::EditCommand;
  field->SetText("hello world");
  // Cut needs a selection, while SelectAll needs only non-empty text.
  EXPECT_FALSE(field->CanEdit(C::Cut));
  EXPECT_TRUE(field->CanEdit(C::SelectAll));
  // Characters 6 to 11 are "world", so Cut leaves "hello " and puts "world" on the system
  // clipboard.
  field->SetSelStart(6);
  field->SetSelLength(5);
  ASSERT_TRUE(field->CanEdit(C::Copy));
  field->Edit(C::Cut);
  EXPECT_EQ(field->Text(), "hello ");
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "world");
  field->SetSelStart(0);
  ASSERT_TRUE(field->CanEdit(C::Paste));
  // The caret sits at 0 after SetSelStart(0), so the paste goes in front: "worldhello ".
  field->Edit(C::Paste);
  EXPECT_EQ(field->Text(), "worldhello ");
  field->Edit(C::SelectAll);
  EXPECT_EQ(field->SelLength(), 11);
  field->Edit(C::Clear);
  EXPECT_EQ(field->Text(), "");
  // Once Clear empties the field, SelectAll is no longer offered, though Undo still brings the
  // text back.
  EXPECT_FALSE(field->CanEdit(C::SelectAll));
  ASSERT_TRUE(field->CanEdit(C::Undo));
  field->Edit(C::Undo);
  EXPECT_EQ(field->Text(), "worldhello ");
  field->SetEnabled(false);
  // A disabled field refuses Paste.
  EXPECT_FALSE(field->CanEdit(C::Paste));
}

// Tearing the window down raises nothing, whichever control had the focus.
TEST(TextField, WindowTeardownRaisesNoEvents) {
  // Shared across the three rounds, each focusing a different control. It is cleared after setup,
  // so only events raised during destruction remain.
  std::vector<std::string> raised;
  for (int focused : {0, 1, 2}) {
    {
      Window w;
      auto* first = w.Add<TextField>();
      auto* slider = w.Add<Slider>();
      auto* second = w.Add<TextField>();
      for (Control* c : std::initializer_list<Control*>{first, slider, second}) {
        c->GotFocus.Bind([&] { raised.push_back("got"); });
        c->LostFocus.Bind([&] { raised.push_back("lost"); });
      }
      for (auto* f : {first, second}) f->TextChange.Bind([&] { raised.push_back("text"); });
      slider->ValueChanged.Bind([&] { raised.push_back("value"); });
      ASSERT_TRUE(ShowActive(w));
      Control* controls[] = {first, slider, second};
      controls[focused]->SetFocus();
      // Its text event falls before the clear and is not counted.
      first->SetText("a");
      raised.clear();
    }
    EXPECT_TRUE(raised.empty()) << focused;
  }
}
