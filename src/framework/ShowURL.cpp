#include "framework/ShowURL.h"

#include <QDesktopServices>

#include "framework/internal/WebAddress.h"

namespace {
std::function<void(const std::string&)> gHook;
}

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
  return QDesktopServices::openUrl(parsed);
}

void SetShowURLHookForTests(std::function<void(const std::string&)> hook) {
  gHook = std::move(hook);
}
