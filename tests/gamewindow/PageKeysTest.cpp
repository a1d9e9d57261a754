// The keys every page answers: Return and Enter press its confirming
// button, Escape and Ctrl+. close it.

#include "controls/SelectAllEditField.h"
#include "framework/Keyboard.h"
#include "gamewindow/PagesTestSupport.h"

namespace {

class PageKeys : public PagesTest {};

// What a page's confirming key leads to: the page closes, a score joins the table while the list
// stays shown, or a new game starts.
enum class After { Closed, Added, Started };

TEST_F(PageKeys, ConfirmAndCloseOnEveryPage) {
  struct Page {
    const char* name;
    std::function<void(TestWindow&)> open;
    After confirmed;
  };
  // clang-format off
  const Page pages[] = {
      {"settings",         [](TestWindow& w) { w.ShowSettings(); },        After::Closed},
      {"about",            [](TestWindow& w) { w.ShowInfo(); },            After::Closed},
      {"highscores list",  [](TestWindow& w) { w.ShowHighscores(false); }, After::Closed},
      {"highscores add",   [](TestWindow& w) { w.ShowHighscores(true); },  After::Added},
      {"new game setup",   [](TestWindow& w) { w.ShowNewGame(); },         After::Started},
  };
  // `command` marks a key sent with the command key held; `confirms` says whether the key presses
  // the page's confirming button rather than closing the page.
  struct KeyRow {
    const char* name;
    int qtKey;
    const char* text;
    bool command;
    bool confirms;
  };
  const KeyRow keys[] = {
      {"Return", Qt::Key_Return, "\r",   false, true},
      {"Enter",  Qt::Key_Enter,  "\x03", false, true},
      {"Escape", Qt::Key_Escape, "\x1B", false, false},
      {"Ctrl+.", Qt::Key_Period, ".",    true,  false},
  };
  // clang-format on
  for (const Page& page : pages) {
    for (const KeyRow& key : keys) {
      SCOPED_TRACE(testing::Message() << key.name << " on " << page.name);
      // Settings, the highscore table and the window are rebuilt for each page and key pair, so no
      // pair sees what an earlier one left behind.
      DefaultSettings();
      HighscoreManager::LoadScores("");
      Reopen();
      page.open(*win);
      ASSERT_TRUE(win->cOverlay->Visible());
      Keyboard::SetCommandKeyForTests(key.command);
      // Enter goes with the keypad modifier, Ctrl+. with the control modifier, the other keys with
      // none.
      EXPECT_TRUE(Key(key.qtKey, key.text,
                      key.qtKey == Qt::Key_Enter ? Qt::KeypadModifier
                      : key.command              ? Qt::ControlModifier
                                                 : Qt::NoModifier));
      // The command key override is cleared at once so it cannot reach the next pair.
      Keyboard::SetCommandKeyForTests(std::nullopt);
      Clock::Advance(20);
      // A closing key always counts as Closed: Escape on "highscores add" expects an empty table,
      // no game and a hidden overlay.
      const After after = key.confirms ? page.confirmed : After::Closed;
      EXPECT_EQ(HighscoreManager::dEntry.size(), after == After::Added ? 1u : 0u);
      EXPECT_EQ(win->IsGameRunning(), after == After::Started);
      // Adding leaves the list on screen; everything else closes the page.
      EXPECT_EQ(win->cOverlay->Visible(), after == After::Added);
      if (after == After::Added) {
        EXPECT_FALSE(win->editAddScore->Visible());
      }
    }
  }
}

}  // namespace
