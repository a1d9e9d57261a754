/*
 * Checks the menu bar three ways: its full contents against a table, the keyboard letters of its
 * titles and items, and where a window places it. The first two tests build the bar on its own and
 * read it through Find, Item, Count and each item's accessors. The third sets the bar on an
 * Application before creating a Window, then looks for the Qt menu bar the window shows.
 */
#include <gtest/gtest.h>

#include <QMenuBar>
#include <QWidget>
#include <cctype>
#include <map>
#include <string>

#include "app/MenuBar1.h"
#include "framework/Application.h"
#include "framework/Window.h"

TEST(MenuBar1, EveryItemWithItsNameKindCaptionShortcutAndEnabling) {
  using R = MenuItem::Role;
  // clang-format off
  struct Row { const char* menu; const char* name; R role; const char* text; const char* keys; bool autoEnable; };
  // Rows are in menu order. The loop takes each menu's next index from the map, so a row out of
  // place fails on that item's name.
  const Row rows[] = {
      {"FileMenu", "FileNewGame",         R::Standard,       "New Game",             "Cmd+N", false},
      {"FileMenu", "FilePause",           R::Standard,       "Pause",                "Cmd+P", false},
      {"FileMenu", "UntitledSeparator3",  R::Standard,       "-",                    "",      true},
      {"FileMenu", "FileFullscreen",      R::Standard,       "Fullscreen",           "Cmd+F", true},
      {"FileMenu", "FileSettings",        R::Preferences,    "Settings",             "Cmd+,", false},
      {"FileMenu", "UntitledSeparator0",  R::Standard,       "-",                    "",      true},
      {"FileMenu", "FileClose",           R::Standard,       "Close",                "Cmd+W", false},
      {"FileMenu", "UntitledSeparator",   R::Standard,       "-",                    "",      true},
      {"FileMenu", "FileQuit",            R::Quit,           "&Quit",                "Cmd+Q", true},
      {"EditMenu", "EditUndo",            R::Standard,       "&Undo",                "Cmd+Z", true},
      {"EditMenu", "UntitledMenu1",       R::Standard,       "-",                    "",      true},
      {"EditMenu", "EditCut",             R::Standard,       "Cu&t",                 "Cmd+X", true},
      {"EditMenu", "EditCopy",            R::Standard,       "&Copy",                "Cmd+C", true},
      {"EditMenu", "EditPaste",           R::Standard,       "&Paste",               "Cmd+V", true},
      {"EditMenu", "EditClear",           R::Standard,       "&Delete",              "",      true},
      {"EditMenu", "UntitledMenu0",       R::Standard,       "-",                    "",      true},
      {"EditMenu", "EditSelectAll",       R::Standard,       "Select &All",          "Cmd+A", true},
      {"HelpMenu", "HelpAbout",           R::ApplicationMenu, "&About",               "",     false},
      {"HelpMenu", "HelpCheckforUpdates", R::ApplicationMenu, "&Check for Updates...", "",     true},
      {"HelpMenu", "UntitledSeparator1",  R::ApplicationMenu, "-",                     "",     true},
      {"HelpMenu", "HelpWebsite",         R::Standard,       "&Website...",            "",     true},
      {"HelpMenu", "HelpFeedback",        R::Standard,       "&Feedback...",           "",     true},
      {"HelpMenu", "UntitledSeparator2",  R::Standard,       "-",                      "",     true},
      {"HelpMenu", "HelpShareFacebook",   R::Standard,       "&Share on Facebook...",  "",     true},
  };
  // clang-format on
  MenuBar1 bar;
  ASSERT_EQ(bar.Count(), 3);
  EXPECT_EQ(bar.Item(0)->Text(), "&File");
  EXPECT_EQ(bar.Item(1)->Text(), "&Edit");
  EXPECT_EQ(bar.Item(2)->Text(), "&Help");
  // Counts the rows seen for each menu name, starting from 0 the first time a name is looked up.
  std::map<std::string, int> next;
  for (const Row& r : rows) {
    MenuItem* menu = bar.Find(r.menu);
    ASSERT_NE(menu, nullptr) << r.menu;
    EXPECT_TRUE(menu->AutoEnable);
    MenuItem* item = menu->Item(next[r.menu]++);
    ASSERT_NE(item, nullptr) << r.name;
    EXPECT_EQ(item->Name, r.name);
    EXPECT_EQ(item->ItemRole(), r.role) << r.name;
    EXPECT_EQ(item->Text(), r.text) << r.name;
    EXPECT_EQ(item->KeyboardShortcut(), r.keys) << r.name;
    EXPECT_EQ(item->AutoEnable, r.autoEnable) << r.name;
  }
  // The loop only checks items that have a row, so this catches a menu with more items than the
  // table lists.
  for (auto& [menu, count] : next) EXPECT_EQ(bar.Find(menu)->Count(), count) << menu;
}

// A title's or an item's letter for the keyboard is the one after its "&".
TEST(MenuBar1, TheHelpMenuAndEachOfItsItemsHaveALetterNoneTwiceInAMenu) {
  // Yields the upper-cased character after the first "&", so "Cu&t" gives 'T'. It yields 0 when
  // there is no "&" or when the "&" is the last character.
  auto letterOf = [](const MenuItem& item) -> char {
    const std::string& text = item.Text();
    const size_t at = text.find('&');
    if (at == std::string::npos || at + 1 == text.size()) return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text[at + 1])));
  };
  MenuBar1 bar;
  std::string titles;
  for (int i = 0; i < bar.Count(); ++i) {
    const MenuItem& menu = *bar.Item(i);
    titles += letterOf(menu);
    std::string letters;
    for (int j = 0; j < menu.Count(); ++j) {
      const MenuItem& item = *menu.Item(j);
      // Separators have no letter and are neither checked nor recorded.
      if (item.Text() == "-") continue;
      if (const char letter = letterOf(item)) {
        // Letters are compared upper-cased, so "&a" and "&A" in one menu count as a repeat.
        EXPECT_EQ(letters.find(letter), std::string::npos) << item.Name << " repeats " << letter;
        letters += letter;
      } else {
        // Items without a letter are allowed in the File and Edit menus but not in Help.
        EXPECT_NE(menu.Name, "HelpMenu") << item.Name << " has no letter";
      }
    }
  }
  // The titles "&File", "&Edit" and "&Help" give these three letters in bar order.
  EXPECT_EQ(titles, "FEH");
}

TEST(MenuBar1, EveryWindowShowsItAboveItsContent) {
  Application app;
  // The bar is set on the application before the window is created.
  app.SetMenuBar(std::make_unique<MenuBar1>());
  Window w;
  w.SetSize(463, 336);
  // The bar is searched for among all descendants of the window's top-level widget.
  auto* qbar = w.Widget()->window()->findChild<QMenuBar*>();
  ASSERT_NE(qbar, nullptr);
  ASSERT_EQ(qbar->actions().size(), 3);
  EXPECT_EQ(qbar->actions()[0]->text(), "&File");
  // The size set is the content's. The height stays 336, and the content widget starts just below
  // the bar, at a y equal to the bar's height.
  EXPECT_EQ(w.Height(), 336);
  EXPECT_EQ(w.Widget()->y(), qbar->height());
}
