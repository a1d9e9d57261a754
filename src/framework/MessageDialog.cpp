/*
 * Shows a MessageDialog by the first of three routes that applies: a test answerer, then the
 * unanswered-dialog hook, then a real QMessageBox when a widget application exists. The answer is
 * always mapped back to one of the dialog's own three button fields, or to nullptr.
 */
#include "framework/MessageDialog.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

#include "framework/AppInfo.h"
#include "framework/Dialogs.h"
#include "framework/StateReset.h"
#include "framework/internal/ModalDialog.h"

namespace {

MessageDialog::Answerer gAnswerer;
// The registered reset clears the answerer.
[[maybe_unused]] const bool kReset = StateReset::Register([] { gAnswerer = nullptr; });

bool Pressable(const MessageDialog& d, const MessageDialogButton* b) {
  // A button counts only if it is visible and is one of this dialog's three fields; a hidden
  // button or another dialog's button is refused.
  return b && b->Visible &&
         (b == &d.ActionButton || b == &d.CancelButton || b == &d.AlternateActionButton);
}

}  // namespace

MessageDialogButton* MessageDialog::ShowModal() {
  if (gAnswerer) {
    MessageDialogButton* pressed = gAnswerer(*this);
    return Pressable(*this, pressed) ? pressed : nullptr;
  }
  // The hook gets the message and explanation joined by a line break. A dialog it takes closes
  // with no button.
  if (TakeUnansweredDialog(Explanation.empty() ? Message : Message + "\n" + Explanation)) {
    return nullptr;
  }
  // Without a QApplication no widget can be shown, so the answer is nullptr.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;

  QMessageBox box(QApplication::activeWindow());
  box.setWindowTitle(QString::fromUtf8(AppInfo::kName));
  box.setTextFormat(Qt::PlainText);
  box.setText(QString::fromStdString(Message));
  box.setInformativeText(QString::fromStdString(Explanation));
  // The explanation's label guesses its format on its own; texts may come
  // from outside (an update file), so no markup is ever read.
  for (QLabel* label : box.findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);

  struct Shown {
    MessageDialogButton* button;
    QPushButton* widget;
  };
  std::vector<Shown> shown;
  auto add = [&](MessageDialogButton& b, QMessageBox::ButtonRole role) {
    if (!b.Visible) return;
    shown.push_back({&b, box.addButton(QString::fromStdString(b.Caption), role)});
  };
  add(ActionButton, QMessageBox::AcceptRole);
  add(AlternateActionButton, QMessageBox::DestructiveRole);
  add(CancelButton, QMessageBox::RejectRole);
  // The action button, when visible, is added first, so front() is its widget. The cancel button
  // is added last, so back() is its widget.
  if (ActionButton.Visible) box.setDefaultButton(shown.front().widget);
  if (CancelButton.Visible) box.setEscapeButton(shown.back().widget);

  RunModalDialog(box);
  for (const Shown& s : shown) {
    // A clicked widget that is none of those added, or no click at all, ends in nullptr.
    if (box.clickedButton() == s.widget) return s.button;
  }
  return nullptr;
}

void MessageDialog::SetAnswererForTests(Answerer answerer) {
  gAnswerer = std::move(answerer);
}
