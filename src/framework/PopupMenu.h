#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/Control.h"

// A pop-up menu owned by its window. It shows nothing of its own until
// PopUp, which opens the menu at a place on the screen and waits for the
// player's choice.
class PopupMenu : public Control {
 public:
  struct Row {
    // "-" makes a separator line. "&" marks the next letter as the access
    // key and is not shown; "&&" shows one "&".
    std::string Text;
    int Tag = 0;
    bool Enabled = true;
    bool Checked = false;

    bool IsSeparator() const { return Text == "-"; }
    // Whether the player can choose it.
    bool Choosable() const { return Enabled && !IsSeparator(); }
  };

  explicit PopupMenu(::Window& window);
  ~PopupMenu() override;

  std::vector<Row> Rows;
  void AddRow(const std::string& text, int tag = 0, bool enabled = true, bool checked = false);
  void AddSeparator();

  // Opens the menu with its top-left corner at the screen point and
  // returns once it has closed: the chosen row's index, or -1 when the
  // menu was dismissed. A menu without rows opens nothing and answers -1.
  int PopUp(int screenX, int screenY);

  // Tests choose instead of a player, without a modal loop: the runner
  // sees the menu and the point and answers a row index, -1 for none. A
  // row the player could not choose (a separator, a disabled row, one
  // that does not exist) counts as none. nullptr shows the real menu.
  using Runner = std::function<int(const PopupMenu& menu, int screenX, int screenY)>;
  static void SetRunnerForTests(Runner runner);
};
