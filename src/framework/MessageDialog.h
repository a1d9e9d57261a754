#pragma once

#include <functional>
#include <string>

struct MessageDialogButton {
  bool Visible = false;
  std::string Caption;
};

// A modal dialog with a message, an explanation under it and up to three
// buttons: the action button (shown, the default), the cancel button (the
// answer to Escape) and the alternate action button, the last two hidden
// unless made visible. Every text is shown as plain text, never as markup.
class MessageDialog {
 public:
  std::string Message;
  std::string Explanation;
  MessageDialogButton ActionButton{true, "OK"};
  MessageDialogButton CancelButton{false, "Cancel"};
  MessageDialogButton AlternateActionButton{false, "Don't Save"};

  // Shows the dialog modal to the whole application and waits: the button
  // pressed (one of the three above), or nullptr when the dialog closed
  // without one.
  MessageDialogButton* ShowModal();

  // Tests press a button instead of a player, without a modal loop: the
  // answerer sees the dialog and answers one of its buttons. A hidden
  // button cannot be pressed, so answering one gives nullptr. Without an
  // answerer, the unanswered-dialog hook (Dialogs.h) takes the dialog.
  using Answerer = std::function<MessageDialogButton*(MessageDialog& dialog)>;
  static void SetAnswererForTests(Answerer answerer);
};
