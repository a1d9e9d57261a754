// The window's menus: its menu bar's items mirrored as Qt menus and
// shortcuts, the enabling step and the way a chosen item is handled.

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <algorithm>

#include "framework/Application.h"
#include "framework/Control.h"
#include "framework/MenuBar.h"
#include "framework/TextField.h"
#include "framework/Window.h"
#include "framework/internal/Widgets.h"

namespace {

// The standard Edit items, which the framework's text fields serve.
struct EditItem {
  const char* name;
  TextField::EditCommand command;
};
constexpr EditItem kEditItems[] = {
    {"EditUndo", TextField::EditCommand::Undo},
    {"EditCut", TextField::EditCommand::Cut},
    {"EditCopy", TextField::EditCommand::Copy},
    {"EditPaste", TextField::EditCommand::Paste},
    {"EditClear", TextField::EditCommand::Clear},
    {"EditSelectAll", TextField::EditCommand::SelectAll},
};

const EditItem* EditItemNamed(const std::string& name) {
  for (const EditItem& e : kEditItems) {
    if (name == e.name) return &e;
  }
  return nullptr;
}

QKeySequence KeyOf(const MenuItem& item) {
  return QKeySequence::fromString(
      QString::fromStdString(MenuItem::PortableShortcut(item.KeyboardShortcut())),
      QKeySequence::PortableText);
}

void ForEachItem(MenuItem& parent, const std::function<void(MenuItem&)>& visit) {
  for (int i = 0; i < parent.Count(); ++i) {
    visit(*parent.Item(i));
    ForEachItem(*parent.Item(i), visit);
  }
}

}  // namespace

void Window::SetMenuBar(::MenuBar* bar) {
  ownMenuBar_ = bar;
  SyncMenuBar(true);
}

void Window::AddMenuHandler(const std::string& itemName, std::function<bool()> handler) {
  menuHandlers_[itemName] = std::move(handler);
}

void Window::MenuBarGone(::MenuBar* bar) {
  if (ownMenuBar_ == bar) ownMenuBar_ = nullptr;
  if (shownMenuBar_ == bar) {
    shownMenuBar_ = nullptr;
    RebuildMenus();
  }
}

void Window::SyncMenuBar(bool structural) {
  if (destroying_) return;
  ::MenuBar* bar = ownMenuBar_;
  if (!bar && Application::Instance()) bar = Application::Instance()->MenuBar();
  if (bar != shownMenuBar_) {
    if (shownMenuBar_) {
      auto& list = shownMenuBar_->windows_;
      list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    shownMenuBar_ = bar;
    if (bar) bar->windows_.push_back(this);
    structural = true;
  }
  // The enabling step switches many items off and on again: the widgets of
  // every window showing the bar follow once, at its end.
  const bool stepping = bar && std::any_of(bar->windows_.begin(), bar->windows_.end(),
                                           [](Window* w) { return w->menuBatch_ > 0; });
  if (structural) {
    RebuildMenus();
  } else if (stepping) {
    menuWidgetsStale_ = true;
  } else {
    UpdateMenuWidgets();
  }
}

void Window::RebuildMenus() {
  QMenuBar* qbar = widget_->Bar();
  int barBefore = widget_->BarHeight();
  // Menus and shortcuts may be in the middle of a signal: cut them off now,
  // free them later.
  for (ShownMenuItem& shown : shownMenuItems_) {
    if (!shown.shortcut) continue;
    shown.shortcut->disconnect();
    shown.shortcut->setEnabled(false);
    shown.shortcut->deleteLater();
  }
  for (QMenu* menu : menus_) {
    for (QAction* action : menu->actions()) action->disconnect();
    menu->disconnect();
    menu->deleteLater();
  }
  qbar->clear();
  menus_.clear();
  shownMenuItems_.clear();

  if (shownMenuBar_) {
    for (int i = 0; i < shownMenuBar_->Count(); ++i) {
      MenuItem& top = *shownMenuBar_->Item(i);
      auto* menu = new QMenu(qbar);
      menus_.push_back(menu);
      qbar->addMenu(menu);
      AddShownMenuItem(menu->menuAction(), top);
      QObject::connect(menu, &QMenu::aboutToShow, menu, [this] { UpdateMenuItems(); });
      BuildMenu(menu, top);
    }
  }
  UpdateMenuWidgets();
  if (widget_->BarHeight() != barBefore) ApplySizeLimits(true);
}

void Window::BuildMenu(QMenu* menu, MenuItem& parent) {
  for (int i = 0; i < parent.Count(); ++i) {
    MenuItem& item = *parent.Item(i);
    if (item.IsSeparator()) {
      menu->addSeparator();
    } else if (item.Count() > 0) {
      QMenu* sub = menu->addMenu(QString());
      AddShownMenuItem(sub->menuAction(), item);
      BuildMenu(sub, item);
    } else {
      QAction* action = menu->addAction(QString());
      MenuItem* target = &item;
      QObject::connect(action, &QAction::triggered, action,
                       [this, target] { ChooseMenuItem(*target); });
      AddShownMenuItem(action, item);
    }
  }
}

void Window::AddShownMenuItem(QAction* action, MenuItem& item) {
  ShownMenuItem shown;
  shown.item = &item;
  shown.action = action;
  if (item.Count() == 0 && !item.IsSeparator()) {
    shown.shortcut = new QShortcut(widget_.get());
    shown.shortcut->setContext(Qt::WindowShortcut);
    MenuItem* target = &item;
    QObject::connect(shown.shortcut, &QShortcut::activated, shown.shortcut,
                     [this, target] { ChooseMenuItem(*target); });
  }
  shownMenuItems_.push_back(std::move(shown));
}

void Window::UpdateMenuWidgets() {
  menuWidgetsStale_ = false;
  // Compared with what was shown, not with Qt: an item switched off and on
  // again, or given a text and its old one back, costs no more than one
  // left alone, and Qt's text and key forms are made only for a change.
  for (ShownMenuItem& shown : shownMenuItems_) {
    const MenuItem& item = *shown.item;
    const bool keysChanged = shown.keys != item.KeyboardShortcut();
    if (keysChanged) {
      shown.keys = item.KeyboardShortcut();
      QKeySequence key = KeyOf(item);
      shown.keyText = key.toString(QKeySequence::NativeText).toStdString();
      // Setting a key, even the same one, registers the shortcut anew.
      if (shown.shortcut && shown.shortcut->key() != key) shown.shortcut->setKey(key);
    }
    if (keysChanged || shown.text != item.Text()) {
      shown.text = item.Text();
      QString text = QString::fromStdString(item.Text());
      // An item's key shows in the menu's shortcut column; the key itself is
      // a QShortcut of the window, so the enabling step can run before it
      // acts. A menu and the bar's own items show none.
      if (item.Count() == 0 && item.Parent() != shownMenuBar_ && !shown.keyText.empty())
        text += '\t' + QString::fromStdString(shown.keyText);
      shown.action->setText(text);
    }
    if (shown.enabled != item.Enabled()) {
      shown.enabled = item.Enabled();
      shown.action->setEnabled(shown.enabled);
    }
  }
}

Control* Window::FocusedControl() const {
  QWidget* focus = widget_->focusWidget();
  for (QWidget* w = focus; w && w != widget_.get(); w = w->parentWidget()) {
    for (const auto& c : controls_) {
      if (c->Widget() == w) return c.get();
    }
  }
  return nullptr;
}

void Window::UpdateMenuItems() {
  if (!shownMenuBar_ || destroying_) return;
  auto* field = dynamic_cast<TextField*>(FocusedControl());
  ++menuBatch_;
  ForEachItem(*shownMenuBar_, [&](MenuItem& item) {
    bool on = item.AutoEnable || item.Count() > 0;  // menus themselves stay open
    // The standard Edit items follow what the focused text field can do.
    if (on) {
      if (const EditItem* edit = EditItemNamed(item.Name))
        on = field && field->CanEdit(edit->command);
    }
    item.SetEnabled(on);
  });
  EnableMenuItems();
  --menuBatch_;
  // The last step on the bar to end brings the widgets of its windows up to
  // date.
  if (destroying_ || !shownMenuBar_) return;
  const auto& windows = shownMenuBar_->windows_;
  if (std::any_of(windows.begin(), windows.end(), [](Window* w) { return w->menuBatch_ > 0; }))
    return;
  for (Window* w : windows) {
    if (w->menuWidgetsStale_ && !w->destroying_) w->UpdateMenuWidgets();
  }
}

bool Window::ChooseMenuItem(MenuItem& item) {
  if (destroying_) return false;
  UpdateMenuItems();
  if (!item.Enabled()) return false;
  for (MenuItem* p = item.Parent(); p && p != shownMenuBar_; p = p->Parent()) {
    if (!p->Enabled()) return false;
  }
  const std::string name = item.Name;
  if (Control* focused = FocusedControl(); focused && focused->HandleMenuItem(name)) return true;
  auto found = menuHandlers_.find(name);
  if (found != menuHandlers_.end() && found->second) {
    auto handler = found->second;
    if (handler()) return true;
  }
  Application* app = Application::Instance();
  if (app && app->HandleMenuItem(name)) return true;
  // What the framework does itself for items nobody handled.
  if (const EditItem* edit = EditItemNamed(name)) {
    if (auto* field = dynamic_cast<TextField*>(FocusedControl())) {
      field->Edit(edit->command);
      return true;
    }
  }
  if (item.ItemRole() == MenuItem::Role::Quit && app) {
    app->Quit();
    return true;
  }
  return false;
}
