#pragma once

#include <memory>
#include <string>
#include <vector>

// One item of a menu, or a menu itself (an item with items below it).
// Handlers are bound to items by name (Control, Window and Application
// AddMenuHandler), never to the item object.
//
// Text: "&" marks the next letter as the access key ("&&" is a plain "&");
// a text of "-" makes a separator. KeyboardShortcut is text such as
// "Cmd+N", "Cmd+,", "Shift+Cmd+Z", "Control Command F" or a plain "F11";
// on this desktop Command and Control both mean the Ctrl key.
//
// An item with AutoEnable is enabled by the framework itself every time the
// menus are brought up to date; one without it is disabled then, until the
// window's EnableMenuItems enables it.
class MenuItem {
 public:
  // Where an item belongs on desktops that have an application menu; here
  // only a quit item behaves differently: unhandled, it quits.
  enum class Role { Standard, ApplicationMenu, Preferences, Quit };

  explicit MenuItem(std::string name = {}, std::string text = {}, std::string shortcut = {},
                    bool autoEnable = false);
  virtual ~MenuItem();
  MenuItem(const MenuItem&) = delete;
  MenuItem& operator=(const MenuItem&) = delete;

  std::string Name;
  bool AutoEnable = false;

  const std::string& Text() const { return text_; }
  void SetText(const std::string& text);
  const std::string& KeyboardShortcut() const { return shortcut_; }
  void SetKeyboardShortcut(const std::string& shortcut);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsSeparator() const { return text_ == "-"; }
  Role ItemRole() const { return role_; }

  // Appends an item below this one and answers it.
  MenuItem* Append(std::unique_ptr<MenuItem> item);
  int Count() const { return static_cast<int>(items_.size()); }
  MenuItem* Item(int index) const;
  MenuItem* Parent() const { return parent_; }
  // This item or the first below it with that name, depth first.
  MenuItem* Find(const std::string& name);

  // The shortcut in the toolkit's portable form ("Ctrl+N"), or empty when
  // the text names no key.
  static std::string PortableShortcut(const std::string& shortcut);

 protected:
  explicit MenuItem(Role role) : role_(role) {}
  // Passes a change up to the menu bar, which brings its windows' menus up
  // to date. Structural changes add or remove items.
  virtual void Changed(bool structural);

 private:
  Role role_ = Role::Standard;
  std::string text_;
  std::string shortcut_;
  bool enabled_ = true;
  MenuItem* parent_ = nullptr;
  std::vector<std::unique_ptr<MenuItem>> items_;
};

// Kinds of item that a desktop with an application menu moves there.
class AppleMenuItem : public MenuItem {
 public:
  AppleMenuItem() : MenuItem(Role::ApplicationMenu) {}
};

class PrefsMenuItem : public MenuItem {
 public:
  PrefsMenuItem() : MenuItem(Role::Preferences) {}
};

// Chosen and handled by nobody, it quits the application.
class QuitMenuItem : public MenuItem {
 public:
  QuitMenuItem() : MenuItem(Role::Quit) {}
};
