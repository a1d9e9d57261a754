#include "framework/internal/ModalDialog.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

int RunModalDialog(QDialog& dialog) {
  QPointer<QWidget> over = QApplication::activeWindow();
  const int result = dialog.exec();
  // As the dialog goes, the X server hands the keyboard to the screen's
  // root, and without a window manager nobody gives it back: keys would
  // still reach the window under the pointer, but its shortcuts and menu
  // letters, which answer only in the active window, would stay dead until
  // a click. Asked with no window manager there, the toolkit sets the
  // keyboard's focus itself; a window manager has done so already.
  if (over && over->isVisible() && !over->isMinimized()) over->activateWindow();
  return result;
}
