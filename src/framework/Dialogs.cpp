#include "framework/Dialogs.h"

#include <QApplication>
#include <QMessageBox>

#include "framework/StateReset.h"

namespace {
std::function<void(const std::string&)> gHook;
[[maybe_unused]] const bool kReset = StateReset::Register([] { gHook = nullptr; });
}  // namespace

void MsgBox(const std::string& message) {
  if (gHook) {
    gHook(message);
    return;
  }
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  QMessageBox box;
  box.setTextFormat(Qt::PlainText);
  box.setText(QString::fromStdString(message));
  box.exec();
}

void SetMessageHookForTests(std::function<void(const std::string&)> hook) {
  gHook = std::move(hook);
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
