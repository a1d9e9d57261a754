#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Fonts.h"

namespace {

// Collects Font(i) for every index below FontCount, in order.
std::vector<std::string> Listed() {
  std::vector<std::string> all;
  for (int i = 0; i < FontCount(); ++i) all.push_back(Font(i));
  return all;
}

struct FakeFonts {
  explicit FakeFonts(std::vector<std::string> f) { SetInstalledFontsForTests(std::move(f)); }
  // Clearing the fake list on destruction leaves nothing behind for the next case or test.
  ~FakeFonts() { SetInstalledFontsForTests({}); }
};

}  // namespace

TEST(Fonts, StandInsAreListedAfterTheInstalledFamilies) {
  struct Case {
    std::vector<std::string> installed;
    std::vector<std::string> listed;
  };
  const Case cases[] = {
      {{"DejaVu Sans"}, {"DejaVu Sans"}},
      {{"Quicksand", "DejaVu Sans"}, {"Quicksand", "DejaVu Sans", "Arial Rounded MT Bold"}},
      {{"Liberation Sans", "Quicksand"},
       {"Liberation Sans", "Quicksand", "Arial Rounded MT Bold", "Arial"}},
      {{"Arial", "Liberation Sans"}, {"Arial", "Liberation Sans"}},  // the real one wins
  };
  for (const Case& c : cases) {
    FakeFonts fake(c.installed);
    EXPECT_EQ(Listed(), c.listed);
  }
  FakeFonts fake({"Quicksand"});
  // FontStandIn names the installed family standing in for a name, or gives an empty string when
  // none is installed.
  EXPECT_EQ(FontStandIn("Arial Rounded MT Bold"), "Quicksand");
  EXPECT_EQ(FontStandIn("Arial"), "");
  // A negative index gives an empty name.
  EXPECT_EQ(Font(-1), "");
}

TEST(Fonts, TheBuildMachineHasBothStandIns) {
  // scripts/deps installs them; the score board reads as intended only then.
  EXPECT_FALSE(FontStandIn("Arial Rounded MT Bold").empty());
  EXPECT_FALSE(FontStandIn("Arial").empty());
}
