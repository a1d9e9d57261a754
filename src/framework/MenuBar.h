#pragma once

#include <vector>

#include "framework/MenuItem.h"

class Window;

// A menu bar: its items are the menus. Every window shows the
// application's menu bar (Application::SetMenuBar) unless it was given one
// of its own; a change to any item shows in every window at once.
class MenuBar : public MenuItem {
 public:
  MenuBar();
  ~MenuBar() override;

 protected:
  void Changed(bool structural) override;

 private:
  friend class Window;
  std::vector<Window*> windows_;  // the windows showing it
};
