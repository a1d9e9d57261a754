#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <string>
#include <vector>

#include "framework/PopupMenu.h"
#include "framework/Window.h"

namespace {

struct RunnerGuard {
  explicit RunnerGuard(PopupMenu::Runner r) { PopupMenu::SetRunnerForTests(std::move(r)); }
  ~RunnerGuard() { PopupMenu::SetRunnerForTests(nullptr); }
};

void FillSizes(PopupMenu& menu) {
  menu.AddRow("Small (16 x 16)", 16);
  menu.AddSeparator();
  menu.AddRow("Medium (20 x 20)", 20, true, true);
  menu.AddRow("Large (24 x 24)", 24, false);
}

}  // namespace

TEST(PopupMenu, RunnerChoosesOnlyWhatAPlayerCould) {
  Window w;
  auto* menu = w.Add<PopupMenu>();
  FillSizes(*menu);
  EXPECT_FALSE(menu->Visible());
  int answer = 0, seenX = 0, seenY = 0;
  RunnerGuard guard([&](const PopupMenu& m, int x, int y) {
    EXPECT_EQ(&m, menu);
    seenX = x;
    seenY = y;
    return answer;
  });
  // clang-format off
  const struct { int answer, chosen; } cases[] = {
      {0, 0},    // an ordinary row
      {2, 2},    // the checked row
      {1, -1},   // a separator
      {3, -1},   // a disabled row
      {4, -1},   // past the last row
      {-1, -1},  // dismissed
  };
  // clang-format on
  for (const auto& c : cases) {
    answer = c.answer;
    EXPECT_EQ(menu->PopUp(120, 340), c.chosen) << c.answer;
  }
  EXPECT_EQ(seenX, 120);
  EXPECT_EQ(seenY, 340);
  EXPECT_EQ(menu->Rows[2].Tag, 20);
  EXPECT_TRUE(menu->Rows[1].IsSeparator());
}

TEST(PopupMenu, EmptyMenuChoosesNothing) {
  Window w;
  auto* menu = w.Add<PopupMenu>();
  EXPECT_EQ(menu->PopUp(0, 0), -1);  // the real menu: nothing shows, nothing waits
  RunnerGuard guard([](const PopupMenu&, int, int) { return 0; });
  EXPECT_EQ(menu->PopUp(0, 0), -1);
}

// The real menu, driven by keys from inside its own loop.
TEST(PopupMenu, RealMenuShowsTheRowsAndAnswersTheChosenOne) {
  Window w;
  w.SetBounds(100, 100, 300, 200);
  w.Show();
  auto* menu = w.Add<PopupMenu>();
  FillSizes(*menu);
  menu->AddRow("Black && White", 7);

  struct Seen {
    std::vector<std::string> texts;
    std::vector<bool> enabled, checked, separator;
    QPoint place;
  } seen;
  auto drive = [&](std::vector<Qt::Key> keys) {
    QTimer::singleShot(0, [&seen, keys] {
      auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(shown, nullptr);
      seen = Seen{};
      seen.place = shown->pos();
      for (QAction* a : shown->actions()) {
        seen.texts.push_back(a->text().toStdString());
        seen.enabled.push_back(a->isEnabled());
        seen.checked.push_back(a->isChecked());
        seen.separator.push_back(a->isSeparator());
      }
      for (Qt::Key k : keys) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(shown, &press);
      }
    });
  };

  // Down from nothing selects the first row; down again skips the
  // separator to Medium; Return chooses it.
  drive({Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
  EXPECT_EQ(menu->PopUp(150, 160), 2);
  EXPECT_EQ(seen.texts, (std::vector<std::string>{"Small (16 x 16)", "", "Medium (20 x 20)",
                                                  "Large (24 x 24)", "Black && White"}));
  EXPECT_EQ(seen.enabled, (std::vector<bool>{true, true, true, false, true}));
  EXPECT_EQ(seen.checked, (std::vector<bool>{false, false, true, false, false}));
  EXPECT_EQ(seen.separator, (std::vector<bool>{false, true, false, false, false}));
  EXPECT_EQ(seen.place, QPoint(150, 160));

  // Up from nothing wraps to the last row, past the disabled one.
  drive({Qt::Key_Up, Qt::Key_Return});
  EXPECT_EQ(menu->PopUp(150, 160), 4);

  drive({Qt::Key_Escape});
  EXPECT_EQ(menu->PopUp(150, 160), -1);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}
