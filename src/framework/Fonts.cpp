#include "framework/Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

namespace {

struct StandIn {
  const char* name;
  const char* installed;
};

// Rounded bold face and the metric-compatible sans of the usual desktop
// fonts packages.
constexpr StandIn kStandIns[] = {{"Arial Rounded MT Bold", "Quicksand"},
                                 {"Arial", "Liberation Sans"}};

std::vector<std::string> gFakeInstalled;

std::vector<std::string> Installed() {
  if (!gFakeInstalled.empty()) return gFakeInstalled;
  // Read once: fonts installed while the program runs are not seen.
  static std::vector<std::string> cached;
  if (cached.empty() && QGuiApplication::instance()) {
    for (const QString& f : QFontDatabase::families()) cached.push_back(f.toStdString());
  }
  return cached;
}

std::vector<std::string> MakeListed() {
  std::vector<std::string> families = Installed();
  const size_t installedCount = families.size();
  for (const StandIn& s : kStandIns) {
    bool have = false, standIn = false;
    for (size_t i = 0; i < installedCount; ++i) {
      have |= families[i] == s.name;
      standIn |= families[i] == s.installed;
    }
    if (have || !standIn) continue;
    families.push_back(s.name);
    QFont::insertSubstitution(s.name, s.installed);
  }
  return families;
}

const std::vector<std::string>& Listed() {
  // The real list is made (and its stand-ins registered) once; a test's
  // list is made anew on every call.
  static std::vector<std::string> fake;
  if (!gFakeInstalled.empty()) return fake = MakeListed();
  static std::vector<std::string> real;
  static bool made = false;
  if (!made && QGuiApplication::instance()) {
    real = MakeListed();
    made = true;
  }
  return real;
}

}  // namespace

int FontCount() {
  return static_cast<int>(Listed().size());
}

std::string Font(int index) {
  const std::vector<std::string>& families = Listed();
  if (index < 0 || index >= static_cast<int>(families.size())) return {};
  return families[index];
}

std::string FontStandIn(const std::string& family) {
  for (const std::string& f : Installed()) {
    if (f == family) return f;
  }
  for (const StandIn& s : kStandIns) {
    if (family == s.name) {
      for (const std::string& f : Installed()) {
        if (f == s.installed) return f;
      }
    }
  }
  return {};
}

void SetInstalledFontsForTests(std::vector<std::string> families) {
  gFakeInstalled = std::move(families);
}
