/*
 * Checks the menu that SmallPopupBlack opens through PopupMenu: its rows, where it is placed, the
 * pressed look while it is open, and what a chosen row does. The fixture swaps the PopupMenu
 * runner for a lambda, so Push() returns at once. The lambda records each menu shown in `shown`
 * and returns `choose` as the picked row. Tests set `choose` before each Push() and then read
 * `shown`, `changes` and `textsSeen`.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/ControlsTestSupport.h"
#include "controls/SmallPopupBlack.h"
#include "framework/PopupMenu.h"

namespace {

// What the menu showed, and the row the test chooses (-1 dismisses).
struct Shown {
  std::vector<PopupMenu::Row> rows;
  int x = 0, y = 0;
  bool pressed = false;
};

class PopupMenuTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    // The window's screen origin (200, 100) is the base for every menu position expected below.
    window.SetBounds(200, 100, 463, 336);
    PopupMenu::SetRunnerForTests([this](const PopupMenu& menu, int x, int y) {
      Shown s;
      s.rows = menu.Rows;
      s.x = x;
      s.y = y;
      // Sampled while the menu is open. The body's top edge goes darker than 0x6A only in the
      // pressed look, so this reports whether the control shows as held down.
      s.pressed = popup && popup->pBuffer && PixelOf(popup->pBuffer, 60, 1).red < 0x6A;
      shown.push_back(s);
      return choose;
    });
  }
  void TearDown() override {
    // Cleared here so later fixtures get the normal runner back.
    PopupMenu::SetRunnerForTests(nullptr);
    ControlsTest::TearDown();
  }

  SmallPopupBlack* Make(int left = 130, int top = 125) {
    popup = window.Add<SmallPopupBlack>();
    popup->SetBounds(left, top, 87, 20);
    // Records the caption at the moment Change fires, so tests can check the text was already
    // updated.
    popup->Change.Bind([this] {
      ++changes;
      textsSeen.push_back(popup->Text());
    });
    popup->RaiseOpen();
    return popup;
  }

  SmallPopupBlack* popup = nullptr;
  std::vector<Shown> shown;
  int choose = -1;
  int changes = 0;
  std::vector<std::string> textsSeen;
};

}  // namespace

TEST_F(PopupMenuTest, MenuPlacesTheSelectedRowOverTheControl) {
  // The control at window (130, 125), the window at screen (200, 100):
  // the menu's left is 330 - 18; its top 225, less 19 per row and 13 per
  // separator above the selected row, less one.
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    int32_t selected;
    int x, y;
  };
  // clang-format off
  const std::vector<Case> cases = {
    {"nothing selected",        {"1", "2", "3"},            -1,  312, 224},
    {"first row",               {"1", "2", "3"},             0,  312, 224},
    {"third row",               {"1", "2", "3"},             2,  312, 224 - 38},
    {"separator above",         {"a", "-", "b", "c"},        3,  312, 225 - 2 * 19 - 13 - 1},
    {"selected separator",      {"a", "-", "b"},             1,  312, 224 - 13},
    {"index past the rows",     {"a", "-", "b"},             7,  312, 224 - 19 - 13},
    {"no rows, an index",       {},                          4,  312, 224},
    {"far negative index",      {"a", "b"},                -50,  312, 224},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shown.clear();
    auto* p = Make();
    // Each row is added enabled.
    for (const std::string& r : c.rows) p->AddRow(r, true);
    p->SetListIndex(c.selected);
    p->Push();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].x, c.x);
    EXPECT_EQ(shown[0].y, c.y);
  }
}

TEST_F(PopupMenuTest, MenuNeverStartsLeftOfTheWindow) {
  // clang-format off
  struct Case { int left, x; };
  // The expected x is 200 + left - 18, kept at 200 or more. Left 17 gives 199, so 200; left 19
  // gives 201; left 130 gives 312.
  const Case cases[] = {{0, 200}, {17, 200}, {18, 200}, {19, 201}, {130, 312}};
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    shown.clear();
    Make(c.left, 125)->Push();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].x, c.x);
  }
}

TEST_F(PopupMenuTest, RowsShowTitlesChecksSeparatorsAndDisabledRows) {
  auto* p = Make();
  p->AddRow("1", true);
  p->AddRow("2", false);
  p->AddSeparator();
  // The menu gets the title as written, with "&&" kept; the control's own caption shows "&".
  p->AddRow("Black && White", true);
  p->SetListIndex(1);  // a disabled row can be the selected one
  p->Push();
  ASSERT_EQ(shown.size(), 1u);
  const auto& rows = shown[0].rows;
  ASSERT_EQ(rows.size(), 4u);
  // clang-format off
  struct Expect { const char* text; int tag; bool enabled, checked; };
  // Tags are the row indices. Only the selected row is checked. The separator row is sent as "-"
  // and disabled.
  const Expect expected[] = {
    {"1", 0, true, false}, {"2", 1, false, true}, {"-", 2, false, false},
    {"Black && White", 3, true, false},
  };
  // clang-format on
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].Text, expected[i].text);
    EXPECT_EQ(rows[i].Tag, expected[i].tag);
    EXPECT_EQ(rows[i].Enabled, expected[i].enabled);
    EXPECT_EQ(rows[i].Checked, expected[i].checked);
  }
  EXPECT_TRUE(shown[0].pressed);  // pressed while the menu is open
  // After Push() returns, the top-edge red is above the pressed threshold but within 40 of it, so
  // the released look is back.
  EXPECT_LT(PixelOf(p->pBuffer, 60, 1).red, 0x6A + 40);
  EXPECT_GT(PixelOf(p->pBuffer, 60, 1).red, 0x6A);  // and released after

  // A row disabled later shows so the next time the menu opens.
  p->SetRowEnabled(0, false);
  p->Push();
  EXPECT_FALSE(shown[1].rows[0].Enabled);
}

TEST_F(PopupMenuTest, ChoosingSelectsAndRaisesChangeEvenForTheSameRow) {
  auto* p = Make();
  p->AddRow("Small", true);
  p->AddRow("Medium", true);
  p->AddRow("Large", true);
  p->SetListIndex(1);
  changes = 0;
  textsSeen.clear();

  choose = 2;
  p->Push();
  EXPECT_EQ(p->ListIndex(), 2);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(textsSeen.back(), "Large");

  // Change fires even though the index does not move.
  choose = 2;  // the row already selected
  p->Push();
  EXPECT_EQ(changes, 2);

  choose = -1;  // dismissed
  p->Push();
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(p->ListIndex(), 2);

  // Rows the player cannot choose count as a dismissal.
  p->AddSeparator();
  p->SetRowEnabled(0, false);
  // Row 0 is disabled, 3 is the separator, and 4 and 99 are past the four rows. None of them
  // selects or raises Change.
  for (int row : {0, 3, 4, 99}) {
    choose = row;
    p->Push();
  }
  EXPECT_EQ(changes, 2);
}

TEST_F(PopupMenuTest, EmptyPopupOpensAnEmptyMenuAndChangesNothing) {
  auto* p = Make();
  // On an empty menu, choosing row 0 is out of range, so the index stays -1.
  choose = 0;
  p->Push();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].rows.empty());
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(p->ListIndex(), -1);
}

TEST_F(PopupMenuTest, ClickAndConfirmingKeysOpenTheMenu) {
  auto* p = Make();
  p->AddRow("1", true);
  bool ownerTakes = false;
  std::vector<std::string> ownerSaw;
  p->KeyDown.Bind([&](const std::string& key) {
    ownerSaw.push_back(key);
    return ownerTakes;
  });
  // clang-format off
  struct Case { const char* key; bool handled; bool opens; };
  // Space, return and 0x03 open the menu and report the key as handled. Other keys, including
  // 0x1E, 0x1F and tab, pass on unhandled.
  const Case cases[] = {
    {" ", true, true}, {"\r", true, true}, {"\x03", true, true},
    {"a", false, false}, {"\x1E", false, false}, {"\x1F", false, false}, {"\t", false, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.key[0]));
    size_t before = shown.size();
    EXPECT_EQ(Key(*p, c.key), c.handled);
    EXPECT_EQ(shown.size() - before, c.opens ? 1u : 0u);
  }
  // The owner's KeyDown sees every key, even the ones that open the menu.
  EXPECT_EQ(ownerSaw.size(), std::size(cases));
  EXPECT_EQ(p->ListIndex(), -1);  // no key moves the selection

  ownerTakes = true;
  size_t before = shown.size();
  // If the owner takes the key, the control does not open the menu, yet the key still counts as
  // handled.
  EXPECT_TRUE(Key(*p, " "));
  EXPECT_EQ(shown.size(), before);

  // The owner's key handler has no effect on mouse presses: a click still opens the menu.
  EXPECT_TRUE(Down(*p, 4, 4));
  EXPECT_EQ(shown.size(), before + 1);
}

TEST_F(PopupMenuTest, PushAfterRowsWentAway) {
  auto* p = Make();
  p->AddRow("a", true);
  p->AddSeparator();
  p->AddRow("b", true);
  p->SetListIndex(2);
  // This leaves "a" and the separator, with index 2 now past the rows. RemoveRow itself raises no
  // Change.
  p->RemoveRow(2);
  p->Push();
  p->DeleteAllRows();
  choose = 0;
  p->Push();
  ASSERT_EQ(shown.size(), 2u);
  // An index past the rows is placed as if the last row were selected.
  EXPECT_EQ(shown[0].y, 224 - 13);  // as for the last row, the separator
  EXPECT_EQ(shown[1].y, 224);
  EXPECT_EQ(changes, 1);  // only the SetListIndex
  EXPECT_EQ(p->Text(), "");
}
