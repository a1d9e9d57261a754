/*
 * Shows a list of rows as a pop-up menu and turns the player's pick into a row index. PopUp either
 * asks the test runner or builds a fresh QMenu from Rows each time, then puts the answer through
 * the same Choosable check, so both paths refuse separators, disabled rows and indices outside
 * Rows alike.
 */
#include "framework/PopupMenu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>

#include "framework/StateReset.h"
#include "framework/Window.h"

namespace {

// Shared by every menu in the process and cleared when StateReset runs.
PopupMenu::Runner gRunner;
[[maybe_unused]] const bool kReset = StateReset::Register([] { gRunner = nullptr; });

// The control itself is a hidden anchor: the menu is a window of its own,
// made for each PopUp.
QWidget* MakeAnchor(QWidget* parent) {
  auto* anchor = new QWidget(parent);
  anchor->setFocusPolicy(Qt::NoFocus);
  anchor->setAttribute(Qt::WA_TransparentForMouseEvents);
  anchor->hide();
  return anchor;
}

}  // namespace

PopupMenu::PopupMenu(::Window& window) : Control(window, MakeAnchor(window.Widget())) {}

PopupMenu::~PopupMenu() = default;

void PopupMenu::AddRow(const std::string& text, int tag, bool enabled, bool checked) {
  Rows.push_back(Row{text, tag, enabled, checked});
}

void PopupMenu::AddSeparator() {
  AddRow("-");
}

int PopupMenu::PopUp(int screenX, int screenY) {
  int chosen = -1;
  if (gRunner) {
    chosen = gRunner(*this, screenX, screenY);
  } else {
    // Without a QApplication no widget can be shown, so such a run answers -1.
    if (Rows.empty() || !qobject_cast<QApplication*>(QCoreApplication::instance())) return -1;
    QPointer<QMenu> menu = new QMenu(widget_->window());
    menu->setAttribute(Qt::WA_DeleteOnClose, false);
    // One entry per row, separators included, so an action's position here is its row's index.
    std::vector<QAction*> actions;
    for (const Row& row : Rows) {
      if (row.IsSeparator()) {
        actions.push_back(menu->addSeparator());
        continue;
      }
      QAction* a = menu->addAction(QString::fromStdString(row.Text));
      a->setEnabled(row.Enabled);
      // Only a checked row is made checkable, so an unchecked row shows no check mark.
      a->setCheckable(row.Checked);
      a->setChecked(row.Checked);
      actions.push_back(a);
    }
    QPointer<QWidget> alive = widget_;
    QAction* picked = menu->exec(QPoint(screenX, screenY));
    // Handlers run during the menu's loop; the menu and its window may be
    // gone when it returns.
    if (!alive) return -1;
    for (size_t i = 0; picked && i < actions.size(); ++i) {
      if (actions[i] == picked) chosen = static_cast<int>(i);
    }
    delete menu.data();
  }
  if (chosen < 0 || chosen >= static_cast<int>(Rows.size()) || !Rows[chosen].Choosable()) {
    return -1;
  }
  return chosen;
}

void PopupMenu::SetRunnerForTests(Runner runner) {
  gRunner = std::move(runner);
}
