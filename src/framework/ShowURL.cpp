/*
 * Checks that text is an absolute http or https address with a host, then opens it through a test
 * hook, the desktop's opener or the toolkit. A failure to open after that point does not change
 * the answer; the player is shown the address in a message instead.
 */
#include "framework/ShowURL.h"

#include <QDesktopServices>
#include <QStandardPaths>

#include "framework/Dialogs.h"
#include "framework/StateReset.h"
#include "framework/internal/URLOpener.h"
#include "framework/internal/WebAddress.h"

namespace {
std::function<void(const std::string&)> gHook;
std::string gOpener;
[[maybe_unused]] const bool kReset = StateReset::Register([] { gOpener.clear(); });

void TellNotOpened(const std::string& url) {
  MsgBox("Sorry, couldn't open the web page in a browser. Its address is:\n" + url);
}

}  // namespace

bool IsWebUrl(const QUrl& url) {
  if (!url.isValid() || url.isRelative()) return false;
  QString scheme = url.scheme().toLower();
  if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return false;
  return !url.host().isEmpty();
}

QUrl ParseWebAddress(const std::string& text) {
  return QUrl(QString::fromStdString(text), QUrl::StrictMode);
}

bool IsWebAddress(const std::string& url) {
  return IsWebUrl(ParseWebAddress(url));
}

bool ShowURL(const std::string& url) {
  QUrl parsed = ParseWebAddress(url);
  if (!IsWebUrl(parsed)) return false;
  if (gHook) {
    gHook(url);
    return true;
  }
  // The desktop's opener, run by hand: the toolkit starts it detached and
  // counts that as done, though it fails later where no browser is
  // installed, and says so only on standard error.
  std::string opener = gOpener;
  if (opener.empty()) opener = QStandardPaths::findExecutable("xdg-open").toStdString();
  if (!opener.empty()) {
    // The callback runs when the opener ends and reports only a run that did not open the page. An
    // opener that cannot be started is reported just below.
    const bool started = RunURLOpener(opener, url, [url](bool opened) {
      if (!opened) TellNotOpened(url);
    });
    if (!started) TellNotOpened(url);
    return true;
  }
  // Reached only when no xdg-open is found on the path.
  if (!QDesktopServices::openUrl(parsed)) TellNotOpened(url);
  return true;
}

void SetShowURLHookForTests(std::function<void(const std::string&)> hook) {
  gHook = std::move(hook);
}

void SetURLOpenerForTests(const std::string& program) {
  gOpener = program;
}
