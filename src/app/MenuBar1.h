#pragma once

#include "framework/MenuBar.h"

// The application's menu bar: File, Edit and Help. Handlers are bound to
// the items' names by the application object and the game window.
class MenuBar1 : public MenuBar {
 public:
  MenuBar1();

  // Build the File, Edit and Help menus, in that order.
  void Untitled0();
  void Untitled1();
  void Untitled2();
};
