#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ShowURL.h"

TEST(ShowURL, OpensOnlyWebAddressesWithAHost) {
  std::vector<std::string> opened;
  SetShowURLHookForTests([&](const std::string& url) { opened.push_back(url); });
  struct Row {
    const char* url;
    bool opens;
  };
  // clang-format off
  const Row rows[] = {
      {"https://www.example.org/fenwix.html", true},
      {"http://127.0.0.1:8080/a?b=1#c",       true},
      {"HTTPS://Example.ORG",                 true},
      {"http://user@example.org/",            true},
      {"file:///etc/passwd",                  false},
      {"javascript:alert(1)",                 false},
      {"data:text/html,<b>hi</b>",            false},
      {"mailto:someone@example.org",          false},
      {"ftp://example.org/file",              false},
      {"smb://example.org/share",             false},
      {"http://",                             false},
      {"http:///path",                        false},
      {"https:example.org",                   false},
      {"www.example.org",                     false},
      {"/usr/bin/xterm",                      false},
      {"",                                    false},
      {"https://exa mple.org/",               false},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE(row.url);
    opened.clear();
    EXPECT_EQ(IsWebAddress(row.url), row.opens);
    EXPECT_EQ(ShowURL(row.url), row.opens);
    EXPECT_EQ(opened, row.opens ? std::vector<std::string>{row.url} : std::vector<std::string>{});
  }
  SetShowURLHookForTests(nullptr);
}
