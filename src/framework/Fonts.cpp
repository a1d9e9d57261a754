#include "framework/Fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>

int FontCount() {
  if (!QGuiApplication::instance()) return 0;
  return static_cast<int>(QFontDatabase::families().size());
}

std::string Font(int index) {
  if (!QGuiApplication::instance()) return {};
  QStringList families = QFontDatabase::families();
  if (index < 0 || index >= families.size()) return {};
  return families[index].toStdString();
}
