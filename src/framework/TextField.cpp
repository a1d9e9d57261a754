/*
 * Makes a TextField control over a private QLineEdit subclass that passes key, focus and
 * text-change events back to the control through Live. When a mouse click gives the focus and a
 * selection already exists, the subclass swallows that click so the selection stays. Selection
 * positions are converted between Qt's UTF-16 units and characters with CharsBefore and UnitsFor.
 * The length limit maps 0 to the toolkit's largest length, the font is built from a family and a
 * size, and the Edit commands map onto QLineEdit actions, each checked by CanEdit.
 */
#include "framework/TextField.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>

#include "framework/Fonts.h"
#include "framework/Keys.h"
#include "framework/Window.h"

namespace {

// SetLimitText stores this for 0 or a negative count, and LimitText reads it back as 0.
constexpr int kNoLimit = 32767;  // the toolkit's own largest length

// Qt counts UTF-16 units; the field's callers count characters.
int CharsBefore(const QString& text, int units) {
  // Clamped, so a position past the end counts the whole text.
  units = std::clamp(units, 0, static_cast<int>(text.size()));
  int chars = 0;
  for (int i = 0; i < units; ++i) {
    // A low surrogate right after a high one is the second half of a pair and is not counted. For
    // "a" plus an emoji, 3 units give 2 characters.
    if (!(text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate())) ++chars;
  }
  return chars;
}

int UnitsFor(const QString& text, int chars) {
  int i = 0;
  // The inverse of CharsBefore: a pair advances 2 units. For "a", an emoji, then "b", 2 characters
  // give 3 units. Asking for too many characters stops at text.size().
  for (int c = 0; c < chars && i < text.size(); ++c) {
    i += (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
  }
  return i;
}

class TextFieldWidget : public QLineEdit {
 public:
  TextFieldWidget(TextField* field, QWidget* parent) : QLineEdit(parent), field_(field) {
    setMaxLength(kNoLimit);
    // Black on white with a frame, whatever the window's colours.
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    setPalette(p);
    setFrame(true);
    // textChanged fires for setText as well as for typing, so TextChange comes from both.
    connect(this, &QLineEdit::textChanged, this, [this] {
      if (TextField* f = Live()) f->TextChange();
    });
  }

  void Detach() { field_ = nullptr; }

 private:
  // The field, while it may raise events: not once it or its window is
  // being torn down.
  TextField* Live() const { return field_ && field_->RaisesEvents() ? field_ : nullptr; }

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    auto key = TranslateKey(e->key(), e->modifiers().testFlag(Qt::KeypadModifier),
                            e->text().toStdString());
    // KeyDown handlers see the key before QLineEdit edits with it. An answer of true keeps the key
    // out of the field.
    if (TextField* f = Live(); f && key && f->KeyDown(*key)) {
      e->accept();
      return;
    }
    QLineEdit::keyPressEvent(e);  // ignores what it has no use for
  }

  void focusInEvent(QFocusEvent* e) override {
    QLineEdit::focusInEvent(e);
    TextField* f = Live();
    if (!f) return;
    f->GotFocus();
    // A selection made on focus (select-all fields) survives the click
    // that gave the focus.
    keepSelection_ = e->reason() == Qt::MouseFocusReason && hasSelectedText();
  }

  void focusOutEvent(QFocusEvent* e) override {
    // Cleared first, so a click after the focus has gone and come back by other means is not
    // swallowed.
    keepSelection_ = false;
    QLineEdit::focusOutEvent(e);
    if (TextField* f = Live()) f->LostFocus();
  }

  // Only the first press after a mouse focus with a selection is swallowed. swallowing_ then holds
  // through the moves and the release, so no drag or release changes the kept selection.
  void mousePressEvent(QMouseEvent* e) override {
    if (keepSelection_) {
      swallowing_ = true;
      keepSelection_ = false;
      e->accept();
      return;
    }
    QLineEdit::mousePressEvent(e);
  }

  void mouseMoveEvent(QMouseEvent* e) override {
    if (swallowing_) {
      e->accept();
      return;
    }
    QLineEdit::mouseMoveEvent(e);
  }

  void mouseReleaseEvent(QMouseEvent* e) override {
    if (swallowing_) {
      swallowing_ = false;
      e->accept();
      return;
    }
    QLineEdit::mouseReleaseEvent(e);
  }

 private:
  TextField* field_;
  bool keepSelection_ = false;
  bool swallowing_ = false;
};

QLineEdit* LineEdit(QWidget* w) {
  return static_cast<QLineEdit*>(w);
}

}  // namespace

TextField::TextField(::Window& window)
    : Control(window, new TextFieldWidget(this, window.Widget())) {
  SetAcceptFocus(true);
  ApplyFont();
  widget_->show();
}

TextField::~TextField() {
  static_cast<TextFieldWidget*>(widget_)->Detach();
}

std::string TextField::Text() const {
  return LineEdit(widget_)->text().toStdString();
}

void TextField::SetText(const std::string& text) {
  LineEdit(widget_)->setText(QString::fromStdString(text));
}

int TextField::SelStart() const {
  QLineEdit* e = LineEdit(widget_);
  // The start of the selection, or the cursor position when there is none.
  int units = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
  return CharsBefore(e->text(), units);
}

void TextField::SetSelStart(int start) {
  QLineEdit* e = LineEdit(widget_);
  // Deselecting first is what makes setting the start clear the selection. A negative start is
  // clamped to 0.
  e->deselect();
  e->setCursorPosition(UnitsFor(e->text(), std::max(0, start)));
}

int TextField::SelLength() const {
  QLineEdit* e = LineEdit(widget_);
  if (!e->hasSelectedText()) return 0;
  int start = e->selectionStart();
  // The length in characters is the number of characters before the selection's end minus those
  // before its start, so an emoji counts as 1.
  return CharsBefore(e->text(), start + static_cast<int>(e->selectedText().size())) -
         CharsBefore(e->text(), start);
}

void TextField::SetSelLength(int length) {
  QLineEdit* e = LineEdit(widget_);
  const QString text = e->text();
  // Measured from SelStart, so the new selection starts at the current selection's start, or at
  // the cursor when there is none.
  int startChars = SelStart();
  int start = UnitsFor(text, startChars);
  int end = UnitsFor(text, startChars + std::max(0, length));
  // A length of 0 or less leaves no selection, with the cursor placed at the start.
  if (end > start) {
    e->setSelection(start, end - start);
  } else {
    e->deselect();
    e->setCursorPosition(start);
  }
}

int TextField::LimitText() const {
  int limit = LineEdit(widget_)->maxLength();
  return limit >= kNoLimit ? 0 : limit;
}

void TextField::SetLimitText(int count) {
  // 50000 becomes 32767, and 0 or -1 both mean no limit.
  LineEdit(widget_)->setMaxLength(count <= 0 ? kNoLimit : std::min(count, kNoLimit));
}

void TextField::SetTextFont(const std::string& family) {
  textFont_ = family;
  ApplyFont();
}

void TextField::SetTextSize(double points) {
  textSize_ = std::max(0.0, points);
  ApplyFont();
}

void TextField::ApplyFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  // "System" or an empty family keeps the desktop's general font. Otherwise FontStandIn's answer
  // is used when it is non-empty, and the family itself when it is not.
  if (!textFont_.empty() && textFont_ != "System") {
    std::string standIn = FontStandIn(textFont_);
    font.setFamily(QString::fromStdString(standIn.empty() ? textFont_ : standIn));
  }
  // One point is one pixel, as everywhere in the window.
  if (textSize_ > 0) font.setPixelSize(std::max(1, static_cast<int>(std::lround(textSize_))));
  widget_->setFont(font);
}

bool TextField::CanEdit(EditCommand command) const {
  QLineEdit* e = LineEdit(widget_);
  // Undo, Cut, Clear and Paste need a field that is both enabled and editable. Copy and SelectAll
  // do not.
  bool writable = !e->isReadOnly() && e->isEnabled();
  switch (command) {
    case EditCommand::Undo:
      return writable && e->isUndoAvailable();
    case EditCommand::Cut:
    case EditCommand::Clear:
      return writable && e->hasSelectedText();
    case EditCommand::Copy:
      return e->hasSelectedText();
    case EditCommand::Paste:
      // Paste is offered only when a clipboard exists and holds text.
      return writable && QGuiApplication::clipboard() &&
             !QGuiApplication::clipboard()->text().isEmpty();
    case EditCommand::SelectAll:
      return !e->text().isEmpty();
  }
  return false;
}

void TextField::Edit(EditCommand command) {
  QLineEdit* e = LineEdit(widget_);
  switch (command) {
    case EditCommand::Undo:
      e->undo();
      break;
    case EditCommand::Cut:
      e->cut();
      break;
    case EditCommand::Copy:
      e->copy();
      break;
    case EditCommand::Paste:
      e->paste();
      break;
    case EditCommand::Clear:
      // Clear deletes only a selection. Without one, del() would remove the character after the
      // cursor, so it is not called.
      if (e->hasSelectedText()) e->del();
      break;
    case EditCommand::SelectAll:
      e->selectAll();
      break;
  }
}
