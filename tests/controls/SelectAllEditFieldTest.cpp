/*
 * Tests that the edit field selects all its text when focus arrives by Tab or by a click, that
 * select-all counts characters and keeps the length limit, that keys it does not edit reach the
 * window, and that the Edit menu's Select All goes only to the focused field. Each test shows the
 * fixture's window, in which a focusable canvas sits before the field, so a Tab from that canvas
 * moves focus into the field.
 */
#include <gtest/gtest.h>

#include "controls/SelectAllEditField.h"
#include "framework/Canvas.h"
#include "framework/MenuBar.h"
#include "framework/WidgetTestSupport.h"
#include "framework/Window.h"

namespace {

struct NameField : ::testing::Test {
  Window w;
  // Declared after the window, so the window exists when the canvas is added; it accepts focus so
  // Tab and menu tests can start from it.
  Canvas* before = w.Add<Canvas>();
  SelectAllEditField* field = w.Add<SelectAllEditField>();

  void SetUp() override {
    w.SetBounds(100, 100, 340, 240);
    before->SetBounds(10, 10, 40, 20);
    before->SetAcceptFocus(true);
    field->SetBounds(12, 60, 150, 22);
    field->SetLimitText(15);
    // Nine characters, within the limit of 15, so a full selection is 9 long.
    field->SetText("Anonymous");
  }
};

// The field's own events are its own: its owner cannot bind them.
template <class T>
concept OwnerCanBindFocusTextOrKeys = requires(T& f) {
  f.GotFocus;
}
|| requires(T& f) {
  f.LostFocus;
}
|| requires(T& f) {
  f.TextChange;
}
|| requires(T& f) {
  f.KeyDown;
};
// The concept holds if any one of the four events can be reached; the plain text field satisfies
// it, so the false result for this field is meaningful.
static_assert(!OwnerCanBindFocusTextOrKeys<SelectAllEditField>);
static_assert(OwnerCanBindFocusTextOrKeys<TextField>);

}  // namespace

TEST_F(NameField, TabbingInSelectsAllAndTypingReplacesIt) {
  ASSERT_TRUE(ShowActive(w));
  before->SetFocus();
  PressKey(w, Qt::Key_Tab);
  ASSERT_TRUE(field->HasFocus());
  EXPECT_EQ(field->SelStart(), 0);
  EXPECT_EQ(field->SelLength(), 9);
  TypeText(w, "Kim");
  EXPECT_EQ(field->Text(), "Kim");
}

TEST_F(NameField, ClickingInSelectsAll) {
  ASSERT_TRUE(ShowActive(w));
  before->SetFocus();
  Click(*field, 40, 10);
  ASSERT_TRUE(field->HasFocus());
  EXPECT_EQ(field->SelStart(), 0);
  EXPECT_EQ(field->SelLength(), 9);
  TypeText(w, "J");
  EXPECT_EQ(field->Text(), "J");
}

TEST_F(NameField, SelectAllCountsCharactersAndKeepsTheLimit) {
  ASSERT_TRUE(ShowActive(w));
  field->SetFocus();
  // clang-format off
  struct Case { const char* text; int length; };
  // Expected lengths count characters, not bytes, and the last case is exactly the 15-character
  // limit.
  const Case cases[] = {{"Anonymous", 9}, {"", 0}, {"Zoë 😀", 5}, {"Fifteen letters", 15}};
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    field->SetText(c.text);
    // Moving the caret first shows that select-all resets the start to 0.
    field->SetSelStart(1);
    EXPECT_TRUE(field->_EditSelectAll_Action());
    EXPECT_EQ(field->SelStart(), 0);
    EXPECT_EQ(field->SelLength(), c.length);
  }
  // Typing over a full selection stops at 15 characters.
  field->_EditSelectAll_Action();
  TypeText(w, "A name far longer than fifteen");
  // Only the first 15 typed characters replace the selection.
  EXPECT_EQ(field->Text(), "A name far long");
}

TEST_F(NameField, KeysAreEditedAndOthersReachTheWindow) {
  std::vector<std::string> windowKeys;
  w.KeyDown.Bind([&](const std::string& key) {
    windowKeys.push_back(key);
    return true;
  });
  ASSERT_TRUE(ShowActive(w));
  field->SetFocus();
  PressKey(w, Qt::Key_End);
  TypeText(w, "!");
  PressKey(w, Qt::Key_Return);
  EXPECT_EQ(field->Text(), "Anonymous!");
  // End and "!" are taken by the field; only Return passes on to the window.
  EXPECT_EQ(windowKeys, std::vector<std::string>{"\r"});
}

TEST_F(NameField, EditMenuSelectAllGoesToTheFocusedField) {
  MenuBar bar;
  MenuItem* edit = bar.Append(std::make_unique<MenuItem>("EditMenu", "&Edit", "", true));
  MenuItem* selectAll =
      edit->Append(std::make_unique<MenuItem>("EditSelectAll", "Select &All", "Cmd+A", true));
  w.SetMenuBar(&bar);
  ASSERT_TRUE(ShowActive(w));
  field->SetFocus();
  field->SetSelStart(3);
  EXPECT_TRUE(w.ChooseMenuItem(*selectAll));
  EXPECT_EQ(field->SelStart(), 0);
  EXPECT_EQ(field->SelLength(), 9);
  // An empty field: the item is off, nothing is selected and nothing fails.
  field->SetText("");
  EXPECT_FALSE(w.ChooseMenuItem(*selectAll));
  EXPECT_EQ(field->SelLength(), 0);
  // Without the focus the field does not answer.
  field->SetText("Anonymous");
  before->SetFocus();
  field->SetSelStart(2);
  w.ChooseMenuItem(*selectAll);
  EXPECT_EQ(field->SelStart(), 2);
  EXPECT_EQ(field->SelLength(), 0);
  // Detaches the local menu bar before it is destroyed, since the window outlives it.
  w.SetMenuBar(nullptr);
}
