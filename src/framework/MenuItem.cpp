/*
 * Keeps a tree of menu items: each owns its children through unique_ptr and points back at its
 * parent. Every setter that changes something calls Changed, which climbs the parent chain until
 * an override such as the menu bar's acts on it. Setters return early when the value is the same,
 * so no change is reported for nothing. PortableShortcut separately turns a free-form shortcut
 * text into the toolkit's portable spelling, using a table of key names and a check by
 * QKeySequence.
 */
#include "framework/MenuItem.h"

#include <QKeySequence>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

MenuItem::MenuItem(std::string name, std::string text, std::string shortcut, bool autoEnable)
    : Name(std::move(name)),
      AutoEnable(autoEnable),
      text_(std::move(text)),
      shortcut_(std::move(shortcut)) {}

MenuItem::~MenuItem() = default;

void MenuItem::SetText(const std::string& text) {
  if (text == text_) return;
  // Only a switch to or from a separator counts as structural, since it changes the kind of entry
  // shown; a plain change of text does not.
  bool separatorChange = (text == "-") != IsSeparator();
  text_ = text;
  Changed(separatorChange);
}

void MenuItem::SetKeyboardShortcut(const std::string& shortcut) {
  if (shortcut == shortcut_) return;
  shortcut_ = shortcut;
  Changed(false);
}

void MenuItem::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Changed(false);
}

MenuItem* MenuItem::Append(std::unique_ptr<MenuItem> item) {
  // A null item is ignored and no change is reported.
  if (!item) return nullptr;
  item->parent_ = this;
  items_.push_back(std::move(item));
  Changed(true);
  // The pointer answered stays valid while this item lives, because items_ owns the item through a
  // unique_ptr.
  return items_.back().get();
}

MenuItem* MenuItem::Item(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return items_[static_cast<size_t>(index)].get();
}

MenuItem* MenuItem::Find(const std::string& name) {
  // This item is checked first, then each child's whole subtree before the next child, so when
  // names repeat the first match in depth-first order wins.
  if (Name == name) return this;
  for (const auto& item : items_) {
    if (MenuItem* found = item->Find(name)) return found;
  }
  return nullptr;
}

void MenuItem::Changed(bool structural) {
  // A root item with no parent drops the change; only an override reacts to it.
  if (parent_) parent_->Changed(structural);
}

namespace {

// A key word in the toolkit's own spelling.
QString KeyName(const QString& word) {
  // A single character is upper-cased, so "n" becomes "N".
  if (word.size() == 1) return word.toUpper();
  static const std::pair<const char*, const char*> kNames[] = {
      {"esc", "Esc"},
      {"escape", "Esc"},
      {"return", "Return"},
      {"enter", "Enter"},
      {"space", "Space"},
      {"tab", "Tab"},
      {"backspace", "Backspace"},
      {"delete", "Del"},
      {"del", "Del"},
      {"home", "Home"},
      {"end", "End"},
      {"pageup", "PgUp"},
      {"pgup", "PgUp"},
      {"pagedown", "PgDown"},
      {"pgdown", "PgDown"},
      {"left", "Left"},
      {"right", "Right"},
      {"up", "Up"},
      {"down", "Down"},
      {"insert", "Ins"},
      {"ins", "Ins"},
      {"help", "Help"},
  };
  QString lower = word.toLower();
  for (const auto& [name, qt] : kNames) {
    if (lower == name) return qt;
  }
  // Any other word starting with f is spelled as a function key ("f11" gives "F11"), and the
  // result must still pass the QKeySequence check below.
  if (lower.startsWith('f')) return "F" + lower.mid(1);  // function keys
  return word;
}

}  // namespace

std::string MenuItem::PortableShortcut(const std::string& shortcut) {
  // Words apart by spaces or "+"; a "+" at the very end is the plus key.
  QString text = QString::fromStdString(shortcut).trimmed();
  QString plusKey;
  // A trailing "+" is the plus key only when it stands alone or follows another "+" or a space.
  // "Cmd++" and "Cmd +" keep it, while "Cmd+" is left with no key and gives empty.
  if (text.endsWith('+') && (text.size() == 1 || text.endsWith("++") || text.endsWith(" +"))) {
    plusKey = "+";
    text.chop(1);
  }
  // Made once: the enabling step reads every item's keys before each key
  // that may be a shortcut.
  static const QRegularExpression kApart("[\\s+]+");
  QStringList words = text.split(kApart, Qt::SkipEmptyParts);
  if (!plusKey.isEmpty()) words << plusKey;
  bool ctrl = false, shift = false, alt = false;
  QString key;
  for (const QString& word : words) {
    QString w = word.toLower();
    if (w == "cmd" || w == "command" || w == "ctrl" || w == "control") {
      ctrl = true;
    } else if (w == "shift") {
      shift = true;
    } else if (w == "alt" || w == "option" || w == "opt") {
      alt = true;
    } else if (key.isEmpty()) {
      key = KeyName(word);
    } else {
      // A second word that is not a modifier makes the text name two keys, so the whole shortcut
      // is refused.
      return {};  // two keys
    }
  }
  if (key.isEmpty()) return {};
  // Modifiers are written in one fixed order, whatever order the text used: "Shift+Cmd+Z" becomes
  // "Ctrl+Shift+Z".
  QString portable =
      QString(ctrl ? "Ctrl+" : "") + (shift ? "Shift+" : "") + (alt ? "Alt+" : "") + key;
  QKeySequence sequence = QKeySequence::fromString(portable, QKeySequence::PortableText);
  // The parsed sequence must be exactly one recognised combination, and the answer is the
  // toolkit's own spelling of it.
  if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown) return {};
  return sequence.toString(QKeySequence::PortableText).toStdString();
}
