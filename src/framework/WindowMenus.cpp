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

QString ActionText(const MenuItem& item) {
  QString text = QString::fromStdString(item.Text());
  std::string keys = MenuItem::PortableShortcut(item.KeyboardShortcut());
  if (!keys.empty()) {
    // Shown in the menu's shortcut column; the key itself is a QShortcut
    // of the window, so the enabling step can run before it acts.
    text +=
        '\t' + QKeySequence::fromString(QString::fromStdString(keys), QKeySequence::PortableText)
                   .toString(QKeySequence::NativeText);
  }
  return text;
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
  if (structural) {
    RebuildMenus();
  } else if (menuBatch_ > 0) {
    // The enabling step changes many items at once: the widgets follow
    // once, at its end.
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
  for (auto& [shortcut, item] : shortcuts_) {
    shortcut->disconnect();
    shortcut->setEnabled(false);
    shortcut->deleteLater();
  }
  for (QMenu* menu : menus_) {
    for (QAction* action : menu->actions()) action->disconnect();
    menu->disconnect();
    menu->deleteLater();
  }
  qbar->clear();
  shortcuts_.clear();
  menus_.clear();
  menuActions_.clear();

  if (shownMenuBar_) {
    for (int i = 0; i < shownMenuBar_->Count(); ++i) {
      MenuItem& top = *shownMenuBar_->Item(i);
      auto* menu = new QMenu(qbar);
      menus_.push_back(menu);
      qbar->addMenu(menu);
      menuActions_.push_back({menu->menuAction(), &top});
      QObject::connect(menu, &QMenu::aboutToShow, menu, [this] { UpdateMenuItems(); });
      BuildMenu(menu, top);
    }
    ForEachItem(*shownMenuBar_, [&](MenuItem& item) {
      if (item.Count() > 0 || item.IsSeparator()) return;
      auto* shortcut = new QShortcut(widget_.get());
      shortcut->setContext(Qt::WindowShortcut);
      MenuItem* target = &item;
      QObject::connect(shortcut, &QShortcut::activated, shortcut,
                       [this, target] { ChooseMenuItem(*target); });
      shortcuts_.push_back({shortcut, &item});
    });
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
      menuActions_.push_back({sub->menuAction(), &item});
      BuildMenu(sub, item);
    } else {
      QAction* action = menu->addAction(QString());
      menuActions_.push_back({action, &item});
      MenuItem* target = &item;
      QObject::connect(action, &QAction::triggered, action,
                       [this, target] { ChooseMenuItem(*target); });
    }
  }
}

void Window::UpdateMenuWidgets() {
  menuWidgetsStale_ = false;
  for (auto& [action, item] : menuActions_) {
    QString text = item->Count() > 0 || item->Parent() == shownMenuBar_
                       ? QString::fromStdString(item->Text())
                       : ActionText(*item);
    if (action->text() != text) action->setText(text);
    if (action->isEnabled() != item->Enabled()) action->setEnabled(item->Enabled());
  }
  for (auto& [shortcut, item] : shortcuts_) {
    std::string keys = MenuItem::PortableShortcut(item->KeyboardShortcut());
    QKeySequence key =
        QKeySequence::fromString(QString::fromStdString(keys), QKeySequence::PortableText);
    // Setting a key, even the same one, registers the shortcut anew.
    if (shortcut->key() != key) shortcut->setKey(key);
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
  if (menuBatch_ == 0 && menuWidgetsStale_ && !destroying_) UpdateMenuWidgets();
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
