/*
 * Tests MessageDialog's default buttons, the test answerer that picks a button without showing
 * anything, the hook that fails a test when a dialog appears with no answer ready, and the real
 * QMessageBox path. Tests that show the real box clear that hook and queue a zero-delay timer
 * before ShowModal, so the answer runs inside the dialog's own modal loop. The last test checks
 * that the parent window's menu shortcut works again after each kind of dialog closes.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <string>
#include <vector>

#include "framework/Application.h"
#include "framework/Dialogs.h"
#include "framework/MenuBar.h"
#include "framework/MessageDialog.h"
#include "framework/Window.h"
#include "support/WindowDriver.h"

namespace {

// Installs an answerer for one scope and clears it on destruction, so a failed assertion cannot
// leave it set for later tests.
struct AnswererGuard {
  explicit AnswererGuard(MessageDialog::Answerer a) {
    MessageDialog::SetAnswererForTests(std::move(a));
  }
  ~AnswererGuard() { MessageDialog::SetAnswererForTests(nullptr); }
};

// The reset dialog of the highscores page.
MessageDialog ClearDialog() {
  MessageDialog d;
  d.Message = "Are you sure you want to clear out the highscores?";
  d.Explanation = "This can not be undone.";
  d.ActionButton.Caption = "Clear";
  // Only the cancel button is switched on; the alternate action stays hidden, which the answerer
  // test relies on.
  d.CancelButton.Visible = true;
  return d;
}

}  // namespace

TEST(MessageDialog, StartsWithOnlyTheActionButton) {
  MessageDialog d;
  EXPECT_TRUE(d.ActionButton.Visible);
  EXPECT_EQ(d.ActionButton.Caption, "OK");
  EXPECT_FALSE(d.CancelButton.Visible);
  EXPECT_EQ(d.CancelButton.Caption, "Cancel");
  EXPECT_FALSE(d.AlternateActionButton.Visible);
}

TEST(MessageDialog, AnswererPressesOnlyShownButtons) {
  MessageDialog d = ClearDialog();
  std::string seen;
  // The answerer calls through this pointer, so each case swaps in its picker before ShowModal
  // without reinstalling the answerer.
  MessageDialogButton* (*pick)(MessageDialog&) = nullptr;
  AnswererGuard guard([&](MessageDialog& shown) {
    seen = shown.Message;
    return pick(shown);
  });
  // clang-format off
  const struct { MessageDialogButton* (*pick)(MessageDialog&); MessageDialogButton* want; } cases[] = {
      {[](MessageDialog& x) { return &x.ActionButton; }, &d.ActionButton},
      {[](MessageDialog& x) { return &x.CancelButton; }, &d.CancelButton},
      {[](MessageDialog& x) { return &x.AlternateActionButton; }, nullptr},  // hidden
      {[](MessageDialog&) -> MessageDialogButton* { return nullptr; }, nullptr},
  };
  // clang-format on
  for (const auto& c : cases) {
    // ShowModal returns the picked button only when it is one of this dialog's shown buttons; the
    // hidden alternate and a null pick both come back as nullptr.
    pick = c.pick;
    EXPECT_EQ(d.ShowModal(), c.want);
  }
  EXPECT_EQ(seen, "Are you sure you want to clear out the highscores?");
  MessageDialog other;
  // A static button outside the dialog is returned, so ShowModal is handed a pointer that is not
  // one of its own.
  pick = [](MessageDialog&) -> MessageDialogButton* {
    static MessageDialogButton foreign{true, "x"};
    return &foreign;
  };
  EXPECT_EQ(other.ShowModal(), nullptr);  // not one of its own
}

// A test that leaves a dialog unanswered fails at once with its text, and
// the dialog closes without a button, instead of waiting in a modal loop.
TEST(MessageDialog, UnansweredInATestFailsItAtOnceWithTheText) {
  // Had a modal loop run, this would end it and tell.
  bool loopRan = false;
  // Polls every 10 ms; a modal dialog found here is recorded and closed, so a dialog that does
  // block fails the final check instead of hanging the run.
  QTimer guard;
  QObject::connect(&guard, &QTimer::timeout, [&loopRan] {
    if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      loopRan = true;
      modal->done(0);
    }
  });
  guard.start(10);

  MessageDialog d = ClearDialog();
  // Starting from a non-null value shows the assignment inside the macro really stored nullptr.
  MessageDialogButton* pressed = &d.ActionButton;
  // With no answerer installed, the failure text must quote Message and Explanation joined by a
  // newline.
  EXPECT_NONFATAL_FAILURE(
      pressed = d.ShowModal(),
      "a dialog was shown with no answer ready: \"Are you sure you want to clear "
      "out the highscores?\nThis can not be undone.\"");
  EXPECT_EQ(pressed, nullptr);
  EXPECT_NONFATAL_FAILURE(MsgBox("Error saving preferences."),
                          "a dialog was shown with no answer ready: \"Error saving preferences.\"");
  EXPECT_FALSE(loopRan);
}

// The real dialog, answered from inside its own loop.
TEST(MessageDialog, RealDialogShowsPlainTextAndAnswersThePressedButton) {
  SetUnansweredDialogHookForTests(nullptr);  // this one is shown
  struct Seen {
    std::vector<std::string> labels;
    std::vector<std::string> buttons;
    bool plain = true;
    std::string title;
  } seen;
  // Schedules a zero-delay callback that runs once ShowModal's loop is active, records the box's
  // title, non-empty labels, whether every label is plain text, and button captions, then calls
  // press to close it.
  auto answer = [&seen](std::function<void(QMessageBox*)> press) {
    QTimer::singleShot(0, [&seen, press] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      seen = Seen{};
      seen.title = box->windowTitle().toStdString();
      for (QLabel* l : box->findChildren<QLabel*>()) {
        if (l->text().isEmpty()) continue;
        seen.labels.push_back(l->text().toStdString());
        seen.plain = seen.plain && l->textFormat() == Qt::PlainText;
      }
      for (QAbstractButton* b : box->buttons()) seen.buttons.push_back(b->text().toStdString());
      press(box);
    });
  };
  // Builds a press action that clicks every button whose caption matches exactly.
  auto clickCaption = [](const std::string& caption) {
    return [caption](QMessageBox* box) {
      for (QAbstractButton* b : box->buttons()) {
        if (b->text().toStdString() == caption) b->click();
      }
    };
  };

  MessageDialog offer;
  // The markup in these captions must appear verbatim in the labels, which checks that the box
  // does not interpret rich text.
  offer.Message = "Fenwix <b>1.3</b> is available for download.";
  offer.Explanation = "You have <a href=\"x\">Fenwix</a> 1.0";
  offer.ActionButton.Caption = "Update";
  offer.CancelButton.Visible = true;
  offer.CancelButton.Caption = "Ignore";
  offer.AlternateActionButton.Visible = true;
  offer.AlternateActionButton.Caption = "Ignore All Updates";

  answer(clickCaption("Ignore All Updates"));
  EXPECT_EQ(offer.ShowModal(), &offer.AlternateActionButton);
  EXPECT_EQ(seen.title, "Fenwix");  // the program's name, as the window's
  EXPECT_TRUE(seen.plain);
  // The test does not rely on the order in which the box lays out labels and buttons, so both
  // lists are sorted before comparing.
  std::sort(seen.labels.begin(), seen.labels.end());
  EXPECT_EQ(seen.labels, (std::vector<std::string>{"Fenwix <b>1.3</b> is available for download.",
                                                   "You have <a href=\"x\">Fenwix</a> 1.0"}));
  std::sort(seen.buttons.begin(), seen.buttons.end());
  EXPECT_EQ(seen.buttons, (std::vector<std::string>{"Ignore", "Ignore All Updates", "Update"}));

  answer(clickCaption("Update"));
  EXPECT_EQ(offer.ShowModal(), &offer.ActionButton);
  answer([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
  EXPECT_EQ(offer.ShowModal(), &offer.CancelButton);
  answer([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
  EXPECT_EQ(offer.ShowModal(), &offer.ActionButton);  // the default button

  MessageDialog thanks;
  thanks.Message = "No update is needed. You have the latest version of Fenwix.";
  thanks.ActionButton.Caption = "Thank You";
  // With no cancel button shown, Escape still closes the box and ShowModal reports the action
  // button.
  answer([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
  EXPECT_EQ(thanks.ShowModal(), &thanks.ActionButton);  // the only way out
  EXPECT_EQ(seen.buttons, (std::vector<std::string>{"Thank You"}));

  // The plain message, titled alike.
  answer([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
  MsgBox("Error saving preferences.");
  EXPECT_EQ(seen.labels, std::vector<std::string>{"Error saving preferences."});
  EXPECT_EQ(seen.title, "Fenwix");
}

// Where nobody gives the keyboard back when a dialog closes (X11 without a
// window manager, as on the test platform), the window it came up over
// takes it back itself: its shortcuts answer again.
TEST(MessageDialog, TheWindowTakesTheKeyboardBackWhenItsDialogCloses) {
  SetUnansweredDialogHookForTests(nullptr);  // these are shown
  Application app;
  auto bar = std::make_unique<MenuBar>();
  MenuItem* file = bar->Append(std::make_unique<MenuItem>("FileMenu", "&File", "", true));
  file->Append(std::make_unique<MenuItem>("FilePause", "Pause", "Cmd+P", true));
  app.SetMenuBar(std::move(bar));
  Window w;
  w.SetSize(300, 200);
  int pauses = 0;
  w.AddMenuHandler("FilePause", [&pauses] {
    ++pauses;
    return true;
  });
  WindowDriver drive(w);
  ASSERT_TRUE(drive.ShowActive());
  QWidget* window = w.Widget()->window();
  // Queues a key press on whichever modal widget is active once the dialog's loop starts, closing
  // it without touching the window.
  auto closeWith = [](Qt::Key key) {
    QTimer::singleShot(0, [key] {
      QWidget* box = QApplication::activeModalWidget();
      ASSERT_NE(box, nullptr);
      QTest::keyClick(box, key);
    });
  };
  // Flushes pending events, sends Ctrl+P, and counts it as answered only if the window is active
  // again and the pause handler ran exactly once.
  auto pauseAnswers = [&] {
    QApplication::processEvents();
    const int before = pauses;
    drive.Key(Qt::Key_P, Qt::ControlModifier);
    return QApplication::activeWindow() == window && pauses == before + 1;
  };
  // The shortcut must work before any dialog, so a later failure points at the dialog's closing.
  ASSERT_TRUE(pauseAnswers());

  closeWith(Qt::Key_Return);
  MsgBox("Error saving preferences.");
  EXPECT_TRUE(pauseAnswers()) << "after a message";

  MessageDialog offer;
  offer.CancelButton.Visible = true;
  closeWith(Qt::Key_Escape);
  EXPECT_EQ(offer.ShowModal(), &offer.CancelButton);
  EXPECT_TRUE(pauseAnswers()) << "after a dialog";
}
