/*
 * Checks which stored update homepage address GetHomepage returns as it is, and when it falls back
 * to the built-in one.
 */
#include <gtest/gtest.h>

#include "framework/AppInfo.h"
#include "storage/Homepage.h"
#include "storage/PreferenceVariables.h"

TEST(Homepage, StoredWebAddressOrTheBuiltInOne) {
  struct Row {
    const char* stored;
    const char* homepage;
  };
  // clang-format off
  const Row rows[] = {
      {"",                             AppInfo::kDefaultHomepageURL},
      {"https://new.example/fenwix",   "https://new.example/fenwix"},
      {"http://127.0.0.1:8080/",       "http://127.0.0.1:8080/"},
      {"file:///etc/passwd",           AppInfo::kDefaultHomepageURL},
      {"javascript:alert(1)",          AppInfo::kDefaultHomepageURL},
      {"www.example.org",              AppInfo::kDefaultHomepageURL},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stored);
    // Of these rows, the two with an http or https scheme come back as stored. Empty text, other
    // schemes and a bare host name all give the default.
    PreferenceVariables::sSoftwareUpdateHomepageURL = row.stored;
    EXPECT_EQ(Globals::GetHomepage(), row.homepage);
  }
  PreferenceVariables::sSoftwareUpdateHomepageURL.clear();
}
