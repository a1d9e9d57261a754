#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/Dialogs.h"
#include "framework/ShowURL.h"
#include "framework/internal/URLOpener.h"
#include "support/LocalHttpServer.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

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

namespace {

// A stand-in for the desktop's opener: it notes what it was given, one
// argument a line, and ends with the status given.
std::string OpenerScript(int status) {
  const fs::path script = TestHome() / ("opener" + std::to_string(status));
  std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done >> \"$0.args\"\nexit "
                        << status << "\n";
  fs::permissions(script, fs::perms::owner_all);
  return script.string();
}

std::string ArgsOf(const std::string& script) {
  std::ifstream in(script + ".args");
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// The opener runs on its own with the address as its one argument, and
// whether it succeeded comes later, from the event loop, once it has ended.
TEST(URLOpener, TellsFromTheEventLoopWhetherTheOpenerSucceeded) {
  const std::string url = "https://www.example.org/a b?c=\"d\"&e=$HOME";
  // clang-format off
  const struct { int status; bool opened; } rows[] = {
      {0, true},
      {3, false},  // the desktop's opener found no browser
      {4, false},
  };
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(row.status);
    const std::string opener = OpenerScript(row.status);
    std::vector<bool> ended;
    ASSERT_TRUE(RunURLOpener(opener, url, [&](bool opened) { ended.push_back(opened); }));
    EXPECT_TRUE(ended.empty());  // nothing waits for it
    ASSERT_TRUE(ServeEventsUntil([&] { return !ended.empty(); }));
    EXPECT_EQ(ended, std::vector<bool>{row.opened});
    EXPECT_EQ(ArgsOf(opener), url + "\n");
  }
  bool called = false;
  EXPECT_FALSE(
      RunURLOpener((TestHome() / "no-such-opener").string(), url, [&](bool) { called = true; }));
  ServePendingEvents();
  EXPECT_FALSE(called);
}

// A page that cannot be opened is the player's to know, with its address.
TEST(ShowURL, TellsThePlayerWhenThePageCannotBeOpened) {
  std::vector<std::string> messages;
  SetMessageHookForTests([&](const std::string& text) { messages.push_back(text); });
  const std::string url = "https://www.example.org/fenwix/";
  const std::string told =
      "Sorry, couldn't open the web page in a browser. Its address is:\n" + url;

  // The opener fails some time after it started, as one with no browser.
  SetURLOpenerForTests(OpenerScript(3));
  EXPECT_TRUE(ShowURL(url));
  EXPECT_TRUE(messages.empty());
  ASSERT_TRUE(ServeEventsUntil([&] { return !messages.empty(); }));
  EXPECT_EQ(messages, std::vector<std::string>{told});

  // No opener to start, and none at all: at once.
  for (const char* opener : {"/nonexistent/opener", ""}) {
    SCOPED_TRACE(opener);
    messages.clear();
    SetURLOpenerForTests(opener);
    const std::string path = getenv("PATH");
    setenv("PATH", "", 1);  // no desktop opener either
    EXPECT_TRUE(ShowURL(url));
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(messages, std::vector<std::string>{told});
  }

  // Opened: nothing to tell. Refused: nothing opened, nothing to tell.
  const std::string opener = OpenerScript(0);
  SetURLOpenerForTests(opener);
  messages.clear();
  EXPECT_TRUE(ShowURL(url));
  EXPECT_FALSE(ShowURL("file:///etc/passwd"));
  ASSERT_TRUE(ServeEventsUntil([&] { return !ArgsOf(opener).empty(); }));
  ServePendingEvents();
  EXPECT_EQ(ArgsOf(opener), url + "\n");
  EXPECT_TRUE(messages.empty());
}
