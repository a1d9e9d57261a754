#include "framework/Dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

#include "framework/AppInfo.h"
#include "framework/Application.h"
#include "framework/StateReset.h"
#include "framework/internal/ModalDialog.h"

namespace {
std::function<void(const std::string&)> gHook;
std::function<void(const std::string&)> gUnanswered;
[[maybe_unused]] const bool kReset = StateReset::Register([] {
  gHook = nullptr;
  gUnanswered = nullptr;
});
}  // namespace

void MsgBox(const std::string& message) {
  // A quit a signal asked for may have nobody to answer a box, and a
  // desktop logging out waits for it to end.
  if (const Application* app = Application::Instance(); app && app->QuittingOnSignal()) {
    fprintf(stderr, "%s\n", message.c_str());
    return;
  }
  if (gHook) {
    gHook(message);
    return;
  }
  if (TakeUnansweredDialog(message)) return;
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  QMessageBox box;
  // Titled by hand: the toolkit's fallback is the executable's name, and
  // naming the application instead would title its hidden windows too.
  box.setWindowTitle(QString::fromUtf8(AppInfo::kName));
  box.setTextFormat(Qt::PlainText);
  box.setText(QString::fromStdString(message));
  RunModalDialog(box);
}

void SetMessageHookForTests(std::function<void(const std::string&)> hook) {
  gHook = std::move(hook);
}

void SetUnansweredDialogHookForTests(std::function<void(const std::string& text)> hook) {
  gUnanswered = std::move(hook);
}

bool TakeUnansweredDialog(const std::string& text) {
  if (!gUnanswered) return false;
  // A copy: the hook may replace itself.
  auto hook = gUnanswered;
  hook(text);
  return true;
}

namespace {
int gBeeps = 0;
}

int BeepCountForTests() {
  return gBeeps;
}

void Beep() {
  ++gBeeps;
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}
