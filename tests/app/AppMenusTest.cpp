// The menus in every state of play: which items are enabled, what they are
// called and what they do; and the Help menu's pages.

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <functional>

#include "app/AppTestSupport.h"
#include "framework/AppInfo.h"
#include "framework/Date.h"
#include "framework/Dialogs.h"
#include "framework/EncodeURLComponent.h"
#include "framework/ShowURL.h"
#include "platform/SystemVersion.h"
#include "support/FakeWindowSystem.h"
#include "support/LocalHttpServer.h"

namespace {

namespace PV = PreferenceVariables;

// The window's items, in the order of the columns below.
const char* const kItems[] = {"FileNewGame", "FilePause", "FileFullscreen",     "FileSettings",
                              "FileClose",   "HelpAbout", "HelpCheckforUpdates"};

TEST_F(AppTest, EachItemIsEnabledAndNamedAsTheStateOfPlayAllows) {
  struct Row {
    const char* state;
    std::function<void(AppTest&)> setUp;
    bool enabled[7];
    const char* pause;  // the Pause item's caption
  };
  // clang-format off
  const Row rows[] = {
      {"start screen", [](AppTest&) {},                                            {1, 0, 1, 1, 0, 1, 1}, "Pause"},
      {"running",      [](AppTest& t) { t.StartGame(); },                          {1, 1, 1, 1, 0, 1, 1}, "Pause"},
      {"paused",       [](AppTest& t) { t.StartGame(); t.Win().PauseGame(); },    {1, 1, 1, 1, 0, 1, 1}, "Resume"},
      {"game over",    [](AppTest& t) { t.StartGame(); t.Board().GameOver(); },    {1, 0, 1, 1, 1, 1, 1}, "Pause"},
      {"page shown",   [](AppTest& t) { t.StartGame(); t.Win().ShowSettings(); },  {1, 1, 1, 1, 1, 1, 1}, "Resume"},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE(row.state);
    Start();
    row.setUp(*this);
    Win().UpdateMenuItems();
    for (size_t i = 0; i < std::size(kItems); ++i) {
      EXPECT_EQ(Item(kItems[i])->Enabled(), row.enabled[i]) << kItems[i];
    }
    EXPECT_EQ(Item("FilePause")->Text(), row.pause);
    EXPECT_EQ(Item("FileFullscreen")->Text(), "Enter Full Screen");
    drive.reset();
    app.reset();
  }
}

TEST_F(AppTest, EachItemDoesWhatItsNameSays) {
  std::vector<std::string> messages;
  SetMessageHookForTests([&](const std::string& m) { messages.push_back(m); });
  Start();
  auto choose = [&](const char* name) { return Win().ChooseMenuItem(*Item(name)); };
  auto page = [&] { return Win().cOverlay->Visible() ? Win().overlayPage->Value() : -1; };

  EXPECT_TRUE(choose("HelpAbout"));
  EXPECT_EQ(page(), winGame::PageAbout);
  EXPECT_TRUE(choose("FileClose"));
  EXPECT_EQ(page(), -1);
  EXPECT_TRUE(choose("FileSettings"));
  EXPECT_EQ(page(), winGame::PageSettings);
  EXPECT_TRUE(choose("FileNewGame"));
  EXPECT_EQ(page(), winGame::PageNewGameSetup);
  Win().HideOverlay();

  StartGame();
  EXPECT_TRUE(choose("FilePause"));
  EXPECT_TRUE(Win().bPaused);
  Win().UpdateMenuItems();
  EXPECT_EQ(Item("FilePause")->Text(), "Resume");
  EXPECT_TRUE(choose("FilePause"));
  EXPECT_TRUE(Win().IsGameRunning());

  // The update check from the menu, within the hour of the last one, only
  // says so; it is the application's.
  PV::dLastUpdateCheck = Date().TotalSeconds() - 60;
  EXPECT_TRUE(choose("HelpCheckforUpdates"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("No update needed.", 0), 0u);
  SetMessageHookForTests(nullptr);
}

TEST_F(AppTest, ADisabledItemsShortcutDoesNothing) {
  Start();
  // On the start screen Ctrl+P finds nothing to pause or resume.
  drive->Key(Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(Win().GameClock->Mode(), Timer::kModeOff);
  EXPECT_TRUE(Win().bStartupOverlay);
  // Ctrl+W with no page open closes nothing, and the window stays.
  drive->Key(Qt::Key_W, Qt::ControlModifier);
  EXPECT_TRUE(Win().Visible());

  StartGame();
  drive->Key(Qt::Key_P, Qt::ControlModifier);
  EXPECT_TRUE(Win().bPaused);
  drive->Key(Qt::Key_P, Qt::ControlModifier);
  EXPECT_TRUE(Win().IsGameRunning());
  Board().GameOver();
  Win().HideOverlay();
  drive->Key(Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(Win().GameClock->Mode(), Timer::kModeOff);
  EXPECT_FALSE(Win().bPaused);
}

// On the start screen any key opens the new-game page, but not a key held
// with Alt: that one is the menu bar's, whose underlined letters open menus.
TEST_F(AppTest, KeysWithAltOnTheStartScreenAreTheMenuBars) {
  Start();
  auto startScreen = [&] { return Win().bStartupOverlay && !Win().cOverlay->Visible(); };
  ASSERT_TRUE(startScreen());
  for (Qt::Key key : {Qt::Key_D, Qt::Key_N, Qt::Key_Left, Qt::Key_Return}) {
    SCOPED_TRACE(key);
    drive->Key(key, Qt::AltModifier);
    EXPECT_TRUE(startScreen());
  }
  QMenu* file = nullptr;
  for (QAction* a : Win().Widget()->window()->findChild<QMenuBar*>()->actions()) {
    if (a->text() == "&File") file = a->menu();
  }
  drive->Key(Qt::Key_F, Qt::AltModifier);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(QApplication::activePopupWidget(), file);
  file->close();
  EXPECT_TRUE(startScreen());
  drive->Key(Qt::Key_H);
  EXPECT_TRUE(Win().cOverlay->Visible());
  EXPECT_EQ(Win().overlayPage->Value(), winGame::PageNewGameSetup);
}

TEST_F(AppTest, TheFullScreenItemsShortcutFollowsTheSystem) {
  // clang-format off
  const struct { int32_t version; const char* shortcut; const char* caption; } rows[] = {
      {SystemVersion::kDefault, "F11",   "Enter Full Screen"},
      {0x1068,                  "Cmd+F", "Fullscreen"},
  };
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(row.shortcut);
    SystemVersion::SetForTests(row.version);
    Start();
    Win().UpdateMenuItems();
    EXPECT_EQ(Item("FileFullscreen")->KeyboardShortcut(), row.shortcut);
    EXPECT_EQ(Item("FileFullscreen")->Text(), row.caption);
    drive.reset();
    app.reset();
  }
  SystemVersion::SetForTests(-1);
}

// Without a window manager that does full screen the item would do nothing:
// it is shown disabled, and enabled again once one runs. On either system.
TEST_F(AppTest, TheFullScreenItemIsEnabledOnlyWhileTheDesktopDoesFullScreen) {
  FakeWindowSystem windowSystem;
  auto shownEnabled = [&] {
    for (QAction* title : Win().Widget()->window()->findChild<QMenuBar*>()->actions()) {
      for (QAction* a : title->menu()->actions()) {
        if (a->text().startsWith(QString::fromStdString(Item("FileFullscreen")->Text()) + '\t'))
          return a->isEnabled();
      }
    }
    ADD_FAILURE() << "no full screen item in the menus";
    return false;
  };
  for (int32_t version : {SystemVersion::kDefault, 0x1068}) {
    SCOPED_TRACE(version);
    SystemVersion::SetForTests(version);
    Start();
    for (bool available : {false, true, false}) {
      SCOPED_TRACE(available ? "full screen there" : "no full screen");
      windowSystem.doesFullScreen = available;
      Win().UpdateMenuItems();
      EXPECT_EQ(Item("FileFullscreen")->Enabled(), available);
      EXPECT_EQ(shownEnabled(), available);
      // The other items are as the start screen has them.
      EXPECT_TRUE(Item("FileNewGame")->Enabled());
      EXPECT_TRUE(Item("FileSettings")->Enabled());
    }
    EXPECT_FALSE(Win().ChooseMenuItem(*Item("FileFullscreen")));
    EXPECT_FALSE(Win().FullScreen());
    drive.reset();
    app.reset();
    windowSystem.doesFullScreen = true;
  }
  SystemVersion::SetForTests(-1);
}

TEST_F(AppTest, HelpPagesOpenInTheBrowser) {
  std::vector<std::string> opened;
  SetShowURLHookForTests([&](const std::string& url) { opened.push_back(url); });
  Start();
  const std::string product = AppInfo::kProductPageURL;
  // clang-format off
  const struct { const char* item; const char* homepage; std::string url; } rows[] = {
      {"HelpFeedback",      "",                            AppInfo::kFeedbackURL},
      {"HelpShareFacebook", "",                            std::string(AppInfo::kShareURL) + EncodeURLComponent(product)},
      {"HelpWebsite",       "",                            AppInfo::kDefaultHomepageURL},
      {"HelpWebsite",       "https://example.org/fenwix/", "https://example.org/fenwix/"},
      {"HelpWebsite",       "javascript:alert(1)",         AppInfo::kDefaultHomepageURL},
      {"HelpWebsite",       "file:///etc/passwd",          AppInfo::kDefaultHomepageURL},
  };
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.item) + " " + row.homepage);
    opened.clear();
    PV::sSoftwareUpdateHomepageURL = row.homepage;
    EXPECT_TRUE(Win().ChooseMenuItem(*Item(row.item)));
    EXPECT_EQ(opened, std::vector<std::string>{row.url});
  }
  // The shared address carries no bare ":" or "/" of the product page.
  const std::string share = std::string(AppInfo::kShareURL) + EncodeURLComponent(product);
  const std::string query = share.substr(share.find("?u=") + 3);
  EXPECT_EQ(query.find_first_of(":/"), std::string::npos) << query;
  EXPECT_EQ(query.rfind("https%3A%2F%2F", 0), 0u) << query;
  SetShowURLHookForTests(nullptr);
}

// Where the desktop's opener finds no browser, the Help menu's pages are
// told not to have opened, each with its address.
TEST_F(AppTest, AHelpPageThatCannotBeOpenedIsToldWithItsAddress) {
  std::vector<std::string> messages;
  SetMessageHookForTests([&](const std::string& text) { messages.push_back(text); });
  SetURLOpenerForTests(QStandardPaths::findExecutable("false").toStdString());
  Start();
  const std::string share =
      std::string(AppInfo::kShareURL) + EncodeURLComponent(AppInfo::kProductPageURL);
  // clang-format off
  const struct { const char* item; std::string url; } rows[] = {
      {"HelpWebsite",       AppInfo::kDefaultHomepageURL},
      {"HelpFeedback",      AppInfo::kFeedbackURL},
      {"HelpShareFacebook", share},
  };
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(row.item);
    messages.clear();
    EXPECT_TRUE(Win().ChooseMenuItem(*Item(row.item)));
    ASSERT_TRUE(ServeEventsUntil([&] { return !messages.empty(); }));
    EXPECT_EQ(messages,
              std::vector<std::string>{
                  "Sorry, couldn't open the web page in a browser. Its address is:\n" + row.url});
  }
}

// Alt+H opens the Help menu, and each item's letter then chooses it.
TEST_F(AppTest, TheHelpMenuAndItsItemsAnswerTheirLetters) {
  std::vector<std::string> opened, messages;
  SetShowURLHookForTests([&](const std::string& url) { opened.push_back(url); });
  SetMessageHookForTests([&](const std::string& text) { messages.push_back(text); });
  Start();
  // A check so soon after the last one only answers that none is needed.
  PV::dLastUpdateCheck = Date().TotalSeconds() - 60;
  const std::string share =
      std::string(AppInfo::kShareURL) + EncodeURLComponent(AppInfo::kProductPageURL);
  // clang-format off
  const struct { Qt::Key letter; const char* url; bool message; bool about; } rows[] = {
      {Qt::Key_W, AppInfo::kDefaultHomepageURL, false, false},
      {Qt::Key_F, AppInfo::kFeedbackURL,        false, false},
      {Qt::Key_S, share.c_str(),                false, false},
      {Qt::Key_C, nullptr,                      true,  false},
      {Qt::Key_A, nullptr,                      false, true},
  };
  // clang-format on
  QMenu* help = nullptr;
  for (QAction* a : Win().Widget()->window()->findChild<QMenuBar*>()->actions()) {
    if (QString(a->text()).remove('&') == "Help") help = a->menu();
  }
  ASSERT_NE(help, nullptr);
  for (const auto& row : rows) {
    SCOPED_TRACE(QKeySequence(row.letter).toString().toStdString());
    opened.clear();
    messages.clear();
    drive->Key(Qt::Key_H, Qt::AltModifier);
    ASSERT_EQ(QApplication::activePopupWidget(), help);
    drive->Key(row.letter);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(opened, row.url ? std::vector<std::string>{row.url} : std::vector<std::string>{});
    EXPECT_EQ(messages.size(), row.message ? 1u : 0u);
    EXPECT_EQ(Win().cOverlay->Visible(), row.about);
  }
  SetShowURLHookForTests(nullptr);
}

TEST(EncodeURLComponent, EscapesAllButTheUnreservedCharacters) {
  // clang-format off
  const struct { const char* text; const char* encoded; } rows[] = {
      {"",                      ""},
      {"AZaz09-._~",            "AZaz09-._~"},
      {"http://a.b/c?d=e&f",    "http%3A%2F%2Fa.b%2Fc%3Fd%3De%26f"},
      {"a b+c%",                "a%20b%2Bc%25"},
      {"\xC3\xA9",              "%C3%A9"},
  };
  // clang-format on
  for (const auto& row : rows) EXPECT_EQ(EncodeURLComponent(row.text), row.encoded) << row.text;
}

}  // namespace
