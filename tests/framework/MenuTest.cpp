#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <map>
#include <string>

#include "framework/Application.h"
#include "framework/Canvas.h"
#include "framework/MenuBar.h"
#include "framework/TextField.h"
#include "framework/Window.h"
#include "support/WindowDriver.h"

namespace {

MenuItem* Add(MenuItem& parent, const std::string& name, const std::string& text,
              const std::string& shortcut = "", bool autoEnable = false) {
  return parent.Append(std::make_unique<MenuItem>(name, text, shortcut, autoEnable));
}

// A small bar in the program's shape: File, Edit and Help.
std::unique_ptr<MenuBar> MakeBar() {
  auto bar = std::make_unique<MenuBar>();
  MenuItem* file = Add(*bar, "FileMenu", "&File", "", true);
  Add(*file, "FileNewGame", "New Game", "Cmd+N");
  Add(*file, "FilePause", "Pause", "Cmd+P");
  Add(*file, "UntitledSeparator3", "-", "", true);
  Add(*file, "FileFullscreen", "Fullscreen", "F11", true);
  auto quit = std::make_unique<QuitMenuItem>();
  quit->Name = "FileQuit";
  quit->AutoEnable = true;
  quit->SetText("&Quit");
  quit->SetKeyboardShortcut("Cmd+Q");
  file->Append(std::move(quit));
  MenuItem* edit = Add(*bar, "EditMenu", "&Edit", "", true);
  for (auto [name, text, keys] :
       {std::tuple{"EditCut", "Cu&t", "Cmd+X"}, std::tuple{"EditCopy", "&Copy", "Cmd+C"},
        std::tuple{"EditPaste", "&Paste", "Cmd+V"},
        std::tuple{"EditSelectAll", "Select &All", "Cmd+A"}}) {
    Add(*edit, name, text, keys, true);
  }
  MenuItem* help = Add(*bar, "HelpMenu", "Help", "", true);
  Add(*help, "HelpAbout", "About");
  return bar;
}

QMenu* MenuTitled(Window& w, const QString& title) {
  for (QAction* a : w.Widget()->window()->findChild<QMenuBar*>()->actions()) {
    if (a->text() == title) return a->menu();
  }
  return nullptr;
}

QAction* ActionStarting(QMenu* menu, const QString& text) {
  for (QAction* a : menu->actions()) {
    if (a->text().startsWith(text)) return a;
  }
  return nullptr;
}

// Opens the menu and clicks an item, as a player would.
void Choose(QMenu* menu, const QString& text) {
  emit menu->aboutToShow();
  ActionStarting(menu, text)->trigger();
}

// A window with the program's menus, shown and active.
struct MenuWindow : ::testing::Test {
  Application app;
  std::unique_ptr<Window> w;
  std::unique_ptr<WindowDriver> drive;
  bool pauseAllowed = false;
  int pauses = 0;
  std::vector<std::string> previewed, keys;  // what the window saw, once RecordKeys

  // A control beside the menu bar that takes the focus.
  Canvas* AddFocusableBox() {
    auto* box = w->Add<Canvas>();
    box->SetBounds(10, 10, 40, 40);
    box->SetAcceptFocus(true);
    return box;
  }

  // Every key the window previews and takes, in turn; it takes them all.
  void RecordKeys() {
    w->KeyPreview.Bind([this](const std::string& key) {
      previewed.push_back(key);
      return false;
    });
    w->KeyDown.Bind([this](const std::string& key) {
      keys.push_back(key);
      return true;
    });
  }

  void SetUp() override {
    app.SetMenuBar(MakeBar());
    w = std::make_unique<Window>();
    w->SetSize(463, 336);
    w->EnableMenuItems.Bind([this] {
      w->MenuBar()->Find("FileNewGame")->SetEnabled(true);
      w->MenuBar()->Find("FilePause")->SetEnabled(pauseAllowed);
    });
    w->AddMenuHandler("FilePause", [this] {
      ++pauses;
      return true;
    });
    drive = std::make_unique<WindowDriver>(*w);
    ASSERT_TRUE(drive->ShowActive());
  }
};

}  // namespace

TEST(MenuShortcut, TextFormsBecomeKeys) {
  // clang-format off
  const std::pair<const char*, const char*> cases[] = {
      {"Cmd+N", "Ctrl+N"},         {"cmd+q", "Ctrl+Q"},     {"Cmd+,", "Ctrl+,"},
      {"Control Command F", "Ctrl+F"},                        {"F11", "F11"},
      {"Shift+Cmd+Z", "Ctrl+Shift+Z"},                        {"Option+Esc", "Alt+Esc"},
      {"Cmd++", "Ctrl++"},         {"", ""},                {"Cmd", ""},
      {"Cmd+N+P", ""},             {"Cmd+Nope", ""},
  };
  // clang-format on
  for (auto [text, keys] : cases) EXPECT_EQ(MenuItem::PortableShortcut(text), keys) << text;
}

TEST(MenuModel, ItemsAreFoundByNameAndAutoEnableIsOffByDefault) {
  auto bar = MakeBar();
  MenuItem item;
  EXPECT_FALSE(item.AutoEnable);
  EXPECT_EQ(bar->Find("FileQuit")->ItemRole(), MenuItem::Role::Quit);
  EXPECT_EQ(bar->Find("EditCopy")->Parent(), bar->Find("EditMenu"));
  EXPECT_EQ(bar->Find("Nothing"), nullptr);
  EXPECT_TRUE(bar->Find("UntitledSeparator3")->IsSeparator());
}

TEST_F(MenuWindow, TheMenuBarLiesAboveAContentAreaOfTheWindowsSize) {
  QWidget* frame = w->Widget()->window();
  int bar = frame->findChild<QMenuBar*>()->height();
  ASSERT_GT(bar, 0);
  EXPECT_EQ(w->Width(), 463);
  EXPECT_EQ(w->Height(), 336);
  EXPECT_EQ(w->Widget()->geometry(), QRect(0, bar, 463, 336));
  EXPECT_EQ(frame->height(), 336 + bar);
  int resized = 0;
  w->Resized.Bind([&] { ++resized; });
  w->SetMenuBarVisible(false);  // the content area takes the room
  EXPECT_EQ(w->Height(), 336 + bar);
  EXPECT_EQ(w->Widget()->y(), 0);
  w->SetMenuBarVisible(true);
  EXPECT_EQ(w->Height(), 336);
  EXPECT_EQ(resized, 2);
}

TEST_F(MenuWindow, ADisabledItemsShortcutDoesNothingAndEnablingIsAskedAtThatMoment) {
  drive->Key(Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(pauses, 0);
  pauseAllowed = true;  // no menu opened in between
  drive->Key(Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(pauses, 1);
  pauseAllowed = false;
  drive->Key(Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(pauses, 1);
}

TEST_F(MenuWindow, OpeningAMenuRunsTheEnablingStep) {
  QMenu* file = MenuTitled(*w, "&File");
  ASSERT_NE(file, nullptr);
  pauseAllowed = true;
  emit file->aboutToShow();
  EXPECT_TRUE(ActionStarting(file, "Pause")->isEnabled());
  EXPECT_TRUE(ActionStarting(file, "New Game")->isEnabled());
  EXPECT_EQ(ActionStarting(file, "Pause")->text(), "Pause\tCtrl+P");
  EXPECT_EQ(ActionStarting(file, "Fullscreen")->text(), "Fullscreen\tF11");
  EXPECT_TRUE(file->actions()[2]->isSeparator());
  QMenu* help = MenuTitled(*w, "Help");
  emit help->aboutToShow();
  EXPECT_FALSE(ActionStarting(help, "About")->isEnabled());  // AutoEnable off, not enabled
  pauseAllowed = false;
  emit file->aboutToShow();
  EXPECT_FALSE(ActionStarting(file, "Pause")->isEnabled());
  // Captions set while enabling show at once.
  w->MenuBar()->Find("FileNewGame")->SetText("Start");
  EXPECT_EQ(ActionStarting(file, "Start")->text(), "Start\tCtrl+N");
}

// The step runs before every key that may be a shortcut. It sets every
// item without AutoEnable off, and the window's handler sets its own on
// again, as the game's does: Qt's actions change only where an item
// differs at the step's end, also in another window showing the same bar.
TEST_F(MenuWindow, TheEnablingStepChangesOnlyTheActionsOfItemsThatChanged) {
  Window other;
  other.SetSize(200, 100);
  std::map<std::string, int> changes;
  QObject counting;  // the counts end with the test, the actions with the windows
  for (Window* win : {w.get(), &other}) {
    const std::string which = win == &other ? "other: " : "";
    for (QAction* menu : win->Widget()->window()->findChild<QMenuBar*>()->actions()) {
      if (!menu->menu()) continue;
      for (QAction* a : menu->menu()->actions()) {
        QObject::connect(a, &QAction::changed, &counting,
                         [&changes, a, which] { ++changes[which + a->text().toStdString()]; });
      }
    }
  }
  w->EnableMenuItems.Bind([this] {
    ::MenuBar& bar = *w->MenuBar();
    bar.Find("FileNewGame")->SetEnabled(true);
    bar.Find("HelpAbout")->SetEnabled(true);
    MenuItem* pause = bar.Find("FilePause");
    pause->SetText("Resume");  // a caption written first, then the right one
    pause->SetText("Pause");
    pause->SetEnabled(pauseAllowed);
    bar.Find("FileFullscreen")->SetEnabled(false);  // no window manager does it
  });
  w->UpdateMenuItems();
  changes.clear();
  for (int i = 0; i < 3; ++i) w->UpdateMenuItems();
  EXPECT_EQ(changes, (std::map<std::string, int>{}));
  EXPECT_TRUE(ActionStarting(MenuTitled(other, "Help"), "About")->isEnabled());
  EXPECT_FALSE(ActionStarting(MenuTitled(other, "&File"), "Fullscreen")->isEnabled());
  pauseAllowed = true;
  w->UpdateMenuItems();
  EXPECT_EQ(changes,
            (std::map<std::string, int>{{"Pause\tCtrl+P", 1}, {"other: Pause\tCtrl+P", 1}}));
  // The shortcuts follow what the step left.
  drive->Key(Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(pauses, 1);
}

TEST_F(MenuWindow, HandlersAreFoundFromTheFocusedControlToTheApplication) {
  auto* c = w->Add<Canvas>();
  c->SetAcceptFocus(true);
  c->SetBounds(0, 0, 20, 20);
  std::string order;
  bool controlTakes = false;
  c->AddMenuHandler("FileNewGame", [&] {
    order += "c";
    return controlTakes;
  });
  w->AddMenuHandler("FileNewGame", [&] {
    order += "w";
    return false;
  });
  app.AddMenuHandler("FileNewGame", [&] {
    order += "a";
    return true;
  });
  drive->Key(Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(order, "wa");  // the control has no focus yet
  c->SetFocus();
  order.clear();
  drive->Key(Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(order, "cwa");
  order.clear();
  controlTakes = true;
  drive->Key(Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(order, "c");
}

TEST_F(MenuWindow, PlainFunctionKeysAndTheQuitItemWork) {
  int fullscreen = 0;
  w->AddMenuHandler("FileFullscreen", [&] {
    ++fullscreen;
    return true;
  });
  drive->Key(Qt::Key_F11);
  EXPECT_EQ(fullscreen, 1);
  std::vector<bool> asked;
  w->CancelClose.Bind([&](bool quitting) {
    asked.push_back(quitting);
    return true;  // refuse: the program goes on
  });
  drive->Key(Qt::Key_Q, Qt::ControlModifier);  // nobody handles it: quit
  EXPECT_EQ(asked, std::vector<bool>{true});
}

// Keys held with Alt are the menu bar's: a menu's underlined letter opens
// it, and no such key, whether a menu has its letter or not, reaches the
// window's keys.
TEST_F(MenuWindow, KeysWithAltGoToTheMenuBarAlone) {
  RecordKeys();
  for (Qt::Key key : {Qt::Key_H, Qt::Key_X, Qt::Key_Left, Qt::Key_Return, Qt::Key_Space}) {
    SCOPED_TRACE(key);
    drive->Key(key, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  }
  EXPECT_EQ(keys, std::vector<std::string>());
  drive->Key(Qt::Key_F, Qt::AltModifier);
  QWidget* open = QApplication::activePopupWidget();
  EXPECT_EQ(open, MenuTitled(*w, "&File"));
  if (open) open->close();
  EXPECT_EQ(keys, std::vector<std::string>());
  drive->Key(Qt::Key_H);
  EXPECT_EQ(keys, std::vector<std::string>{"h"});
}

// A lone Alt hands the keys to the menu bar, which then shows its first
// menu as chosen, unless the window holds the keyboard: then the next key
// is the window's. Alt with a letter opens its menu either way, and so
// does a lone Alt once the window lets go of the keyboard.
TEST_F(MenuWindow, ALoneAltLeavesTheKeysWithAWindowThatHoldsTheKeyboard) {
  QMenuBar* qbar = w->Widget()->window()->findChild<QMenuBar*>();
  ASSERT_TRUE(qbar && qbar->isVisible());
  auto* box = AddFocusableBox();
  RecordKeys();
  bool holds = false;
  w->HoldsKeyboard.Bind([&] { return holds; });
  struct Row {
    const char* focus;
    std::function<void()> give;
  };
  const Row rows[] = {
      {"the window", [&] { w->SetFocus(); }},
      {"a control", [&] { box->SetFocus(); }},
      {"nothing", [&] { QApplication::focusWidget()->clearFocus(); }},
  };
  for (const Row& row : rows) {
    for (bool held : {true, false}) {
      SCOPED_TRACE(testing::Message() << row.focus << (held ? ", held" : ", not held"));
      holds = held;
      w->SetFocus();
      row.give();
      previewed.clear();
      keys.clear();
      drive->LoneAlt();
      EXPECT_EQ(qbar->hasFocus(), !held);
      EXPECT_EQ(qbar->activeAction() != nullptr, !held);
      drive->Key(Qt::Key_Right);
      const std::vector<std::string> right{"\x1D"};
      EXPECT_EQ(previewed, held ? right : std::vector<std::string>());
      EXPECT_EQ(keys, held ? right : std::vector<std::string>());
      drive->Key(Qt::Key_Escape);  // the menu bar gives the keys back
      EXPECT_EQ(qbar->activeAction(), nullptr);
      drive->Key(Qt::Key_F, Qt::AltModifier);
      QWidget* open = QApplication::activePopupWidget();
      EXPECT_EQ(open, MenuTitled(*w, "&File"));
      if (open) open->close();
      QApplication::processEvents();
    }
  }
}

// While the menu bar holds the keys after a lone Alt, a key that opens no
// menu goes nowhere: neither the focused control nor the window sees it.
// Escape, a click in the window or a chosen item gives the keys back to
// where they were.
TEST_F(MenuWindow, KeysOfNoMenuGoNowhereWhileTheMenuBarHoldsThem) {
  QMenuBar* qbar = w->Widget()->window()->findChild<QMenuBar*>();
  ASSERT_TRUE(qbar && qbar->isVisible());
  auto* box = AddFocusableBox();
  RecordKeys();
  std::vector<std::string> boxKeys;
  box->KeyDown.Bind([&](const std::string& key) {
    boxKeys.push_back(key);
    return false;
  });
  const std::vector<std::string> none, d{"d"};
  struct Focus {
    const char* name;
    std::function<void()> give;
    Control* control;
  };
  const Focus focuses[] = {
      {"the window", [&] { w->SetFocus(); }, nullptr},
      {"a control", [&] { box->SetFocus(); }, box},
      {"nothing", [&] { QApplication::focusWidget()->clearFocus(); }, nullptr},
  };
  struct Back {
    const char* name;
    std::function<void()> give;
  };
  const Back backs[] = {
      {"Escape", [&] { drive->Key(Qt::Key_Escape); }},
      {"a click on a control", [&] { drive->Click(*box, 5, 5); }},
      {"a click on the window", [&] { drive->ClickWindow(200, 200); }},
      {"a chosen item",
       [&] {
         drive->Key(Qt::Key_Down);
         drive->Key(Qt::Key_Return);
       }},
  };
  for (const Focus& focus : focuses) {
    for (const Back& back : backs) {
      SCOPED_TRACE(testing::Message() << focus.name << ", back by " << back.name);
      w->SetFocus();
      focus.give();
      previewed.clear();
      boxKeys.clear();
      keys.clear();
      drive->LoneAlt();
      ASSERT_TRUE(qbar->hasFocus());
      drive->Type("dtx");  // no menu's letter
      EXPECT_EQ(previewed, none);
      EXPECT_EQ(boxKeys, none);
      EXPECT_EQ(keys, none);
      EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
      EXPECT_NE(qbar->activeAction(), nullptr);  // it still holds them

      back.give();
      EXPECT_EQ(qbar->activeAction(), nullptr);
      EXPECT_FALSE(qbar->hasFocus());
      EXPECT_EQ(w->FocusedControl(), focus.control);
      drive->Type("d");
      EXPECT_EQ(previewed, d);
      EXPECT_EQ(boxKeys, focus.control ? d : none);
      EXPECT_EQ(keys, d);
    }
  }
}

// A menu closed under the bar, neither by Escape nor by a choice, leaves
// it holding nothing: the next key is the window's, a menu's letter too.
TEST_F(MenuWindow, AMenuClosedUnderTheBarLeavesItHoldingNothing) {
  RecordKeys();
  w->SetFocus();
  drive->Key(Qt::Key_F, Qt::AltModifier);
  QWidget* open = QApplication::activePopupWidget();
  ASSERT_EQ(open, MenuTitled(*w, "&File"));
  open->hide();
  drive->Type("de");  // e: the Edit menu's letter
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_EQ(previewed, (std::vector<std::string>{"d", "e"}));
  EXPECT_EQ(keys, (std::vector<std::string>{"d", "e"}));
}

TEST_F(MenuWindow, EditItemsServeTheFocusedTextField) {
  auto* field = w->Add<TextField>();
  field->SetBounds(10, 10, 200, 22);
  QMenu* edit = MenuTitled(*w, "&Edit");
  emit edit->aboutToShow();
  EXPECT_FALSE(ActionStarting(edit, "Select")->isEnabled());  // no field has the focus
  field->SetText("player one");
  field->SetFocus();
  field->SetSelStart(0);
  emit edit->aboutToShow();
  ASSERT_TRUE(ActionStarting(edit, "Select")->isEnabled());
  Choose(edit, "Select");
  EXPECT_EQ(field->SelLength(), 10);
  Choose(edit, "&Copy");
  field->SetText("");
  Choose(edit, "&Paste");
  EXPECT_EQ(field->Text(), "player one");
  // A field kind with its own Select All handler gets the item first.
  int own = 0;
  field->AddMenuHandler("EditSelectAll", [&] {
    ++own;
    return true;
  });
  Choose(edit, "Select");
  EXPECT_EQ(own, 1);
}

TEST(MenuBarOwnership, WindowsLetGoOfABarThatGoesAway) {
  Window w;
  w.SetSize(200, 100);
  {
    auto bar = MakeBar();
    w.SetMenuBar(bar.get());
    EXPECT_EQ(w.MenuBar(), bar.get());
    EXPECT_GT(w.Widget()->y(), 0);
  }
  EXPECT_EQ(w.MenuBar(), nullptr);
  EXPECT_EQ(w.Widget()->y(), 0);
  EXPECT_EQ(w.Height(), 100);
}
