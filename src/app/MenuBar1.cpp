/*
 * Builds the application's menu bar as three top-level menus, File, Edit and Help, each filled by
 * one Untitled method. A shared helper makes each item, sets its name, AutoEnable, caption and
 * shortcut, and appends it. Other code finds items and binds handlers by these names, so renaming
 * an item breaks those links. A caption of "-" gives a separator and & marks the keyboard letter.
 */
#include "app/MenuBar1.h"

#include <memory>
#include <string>

namespace {

// Properties are given in the order name, AutoEnable, caption, shortcut.
template <class Kind = MenuItem>
MenuItem* AddItem(MenuItem& menu, const std::string& name, bool autoEnable, const std::string& text,
                  const std::string& shortcut = "") {
  auto item = std::make_unique<Kind>();
  item->Name = name;
  item->AutoEnable = autoEnable;
  item->SetText(text);
  item->SetKeyboardShortcut(shortcut);
  // Append takes ownership and returns the item, so a menu title can then receive its own items.
  return menu.Append(std::move(item));
}

}  // namespace

// The order of these calls sets the order of the menus on the bar.
MenuBar1::MenuBar1() {
  Untitled0();
  Untitled1();
  Untitled2();
}

void MenuBar1::Untitled0() {
  MenuItem& file = *AddItem(*this, "FileMenu", true, "&File");
  AddItem(file, "FileNewGame", false, "New Game", "Cmd+N");
  AddItem(file, "FilePause", false, "Pause", "Cmd+P");
  AddItem(file, "UntitledSeparator3", true, "-");
  AddItem(file, "FileFullscreen", true, "Fullscreen", "Cmd+F");
  // The Kind argument gives Settings and Quit their own item types while they are set up like the
  // rest.
  AddItem<PrefsMenuItem>(file, "FileSettings", false, "Settings", "Cmd+,");
  AddItem(file, "UntitledSeparator0", true, "-");
  AddItem(file, "FileClose", false, "Close", "Cmd+W");
  AddItem(file, "UntitledSeparator", true, "-");
  AddItem<QuitMenuItem>(file, "FileQuit", true, "&Quit", "Cmd+Q");
}

void MenuBar1::Untitled1() {
  MenuItem& edit = *AddItem(*this, "EditMenu", true, "&Edit");
  AddItem(edit, "EditUndo", true, "&Undo", "Cmd+Z");
  AddItem(edit, "UntitledMenu1", true, "-");
  AddItem(edit, "EditCut", true, "Cu&t", "Cmd+X");
  AddItem(edit, "EditCopy", true, "&Copy", "Cmd+C");
  AddItem(edit, "EditPaste", true, "&Paste", "Cmd+V");
  // Delete has no shortcut, so the default empty string is used.
  AddItem(edit, "EditClear", true, "&Delete");
  AddItem(edit, "UntitledMenu0", true, "-");
  AddItem(edit, "EditSelectAll", true, "Select &All", "Cmd+A");
}

void MenuBar1::Untitled2() {
  // The title and each item have a letter of their own for the keyboard.
  MenuItem& help = *AddItem(*this, "HelpMenu", true, "&Help");
  AddItem<AppleMenuItem>(help, "HelpAbout", false, "&About");
  // App binds its update check to this item's name.
  AddItem<AppleMenuItem>(help, "HelpCheckforUpdates", true, "&Check for Updates...");
  AddItem<AppleMenuItem>(help, "UntitledSeparator1", true, "-");
  AddItem(help, "HelpWebsite", true, "&Website...");
  AddItem(help, "HelpFeedback", true, "&Feedback...");
  AddItem(help, "UntitledSeparator2", true, "-");
  AddItem(help, "HelpShareFacebook", true, "&Share on Facebook...");
}
