/*
 * Drives the update check end to end against a local HTTP server. Every way the check reaches the
 * player is replaced by a recording hook: plain messages, message dialogs answered by pressing a
 * chosen button, opened web pages, launched programs and beeps. The preferences it reads and
 * writes are process-wide values that the fixture sets before each test and clears after it. A
 * test sets the check address and the last-check stamp, calls CheckNow or TimedCheck, and lets the
 * event loop serve the request. It then compares what was shown, what the server was asked and
 * what was stored. Clock::Advance moves time in milliseconds for the timer, timeout and
 * delayed-answer cases.
 */
#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/SoftwareUpdateManager.h"
#include "framework/AppInfo.h"
#include "framework/Clock.h"
#include "framework/Date.h"
#include "framework/Dialogs.h"
#include "framework/MessageDialog.h"
#include "framework/ShowURL.h"
#include "framework/SystemNetwork.h"
#include "platform/ApplicationLookup.h"
#include "storage/PreferenceVariables.h"
#include "support/LocalHttpServer.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;
namespace PV = PreferenceVariables;
namespace SUM = SoftwareUpdateManager;

namespace {

// The offer expected when the file's display version is 1.3.
const std::string kOffer13 =
    "Fenwix 1.3 is available for download. Would you like to visit the homepage to get this new "
    "version?";
// The no-update dialog answers a menu check that asked the server. The two shorter texts after it
// are said instead when a menu check comes within the hour: the first when the start-up check is
// on, the second when it is off.
const std::string kNoUpdateDialog = "No update is needed. You have the latest version of Fenwix.";
const std::string kEarlyOn = "No update needed. You will be notified when there is a new version.";
const std::string kEarlyOff = "No update needed.";
const std::string kFailed = "Sorry, an error occurred during the update check.";
const std::string kBusy = "An update check is already in progress.";
const std::string kNoServer = "An error occurred. Couldn't locate update server.";

// Builds an update file. Its sv field holds the version number the check compares, dv holds the
// version shown in the offer, and more is appended after the note.
std::string UpdateFileText(const std::string& sv, const std::string& dv = "1.3",
                           const std::string& more = "") {
  return "<sv>" + sv + "</sv>\n<dv>" + dv + "</dv>\n<note>Quicker turns</note>\n" + more;
}

// What the player saw: every message box and dialog, with its buttons.
struct Shown {
  std::string message;
  std::string explanation;
  std::vector<std::string> buttons;  // visible captions: action, cancel, alternate
};

class UpdateCheckTest : public ::testing::Test {
 protected:
  // Points the check at the local server and installs the hooks. The answerer returns the visible
  // button whose caption equals press, or the action button when none does, as if the player had
  // clicked it.
  void SetUp() override {
    PV::bSoftwareUpdateCheckOnStartup = true;
    PV::dLastUpdateCheck = 0;
    PV::sSoftwareUpdateCheckLastVersion.clear();
    PV::sSoftwareUpdateCheckURL = server.Url("/update.txt");
    PV::sSoftwareUpdateHomepageURL.clear();
    // Gives the machine a local address so the check counts as online. The offline test sets it
    // empty.
    SystemNetwork::SetLocalAddressForTests("192.0.2.7");
    // Only the loopback host may be contacted. Any other host a check tries is refused and
    // recorded, and TearDown fails the test if any was.
    HTTPSocket::SetHostFilterForTests([this](const std::string& host) {
      if (host == "127.0.0.1") return true;
      refusedHosts.push_back(host);
      return false;
    });
    // Plain messages are recorded with no explanation and no buttons.
    SetMessageHookForTests([this](const std::string& text) { shown.push_back({text, "", {}}); });
    MessageDialog::SetAnswererForTests([this](MessageDialog& dialog) {
      Shown s{dialog.Message, dialog.Explanation, {}};
      MessageDialogButton* pressed = &dialog.ActionButton;
      for (MessageDialogButton* button :
           {&dialog.ActionButton, &dialog.CancelButton, &dialog.AlternateActionButton}) {
        if (!button->Visible) continue;
        s.buttons.push_back(button->Caption);
        if (button->Caption == press) pressed = button;
      }
      shown.push_back(s);
      return pressed;
    });
    SetShowURLHookForTests([this](const std::string& url) { opened.push_back(url); });
    // Nothing is written into this folder here, so no settings program is found unless a test
    // points the lookup elsewhere.
    ApplicationLookup::SetFoldersForTests({TestHome() / "no-applications"});
    ApplicationLookup::SetLauncherForTests(
        [this](const std::string& program, const std::vector<std::string>& arguments) {
          launched.push_back(program);
          launched.insert(launched.end(), arguments.begin(), arguments.end());
          return true;
        });
  }

  // Drops the socket and timer the update manager keeps between calls, and resets every hook and
  // preference, since all of them outlive a single test.
  void TearDown() override {
    EXPECT_TRUE(refusedHosts.empty()) << "a test asked beyond this machine";
    HTTPSocket::SetHostFilterForTests(nullptr);
    SUM::sock.reset();
    SUM::tmr.reset();
    SystemNetwork::SetLocalAddressForTests(std::nullopt);
    SetMessageHookForTests(nullptr);
    MessageDialog::SetAnswererForTests(nullptr);
    SetShowURLHookForTests(nullptr);
    ApplicationLookup::SetFoldersForTests({});
    ApplicationLookup::SetLauncherForTests(nullptr);
    PV::bSoftwareUpdateCheckOnStartup = false;
    PV::dLastUpdateCheck = 0;
    PV::sSoftwareUpdateCheckLastVersion.clear();
    PV::sSoftwareUpdateCheckURL.clear();
    PV::sSoftwareUpdateHomepageURL.clear();
  }

  static double Now() { return Date().TotalSeconds(); }
  // A socket may remain after a check, so a socket that exists but is idle does not count as busy.
  static bool Busy() { return SUM::sock && SUM::sock->IsBusy(); }

  // A check, served until its request (if it made one) has ended.
  void Check(bool withFeedback) {
    SUM::CheckNow(withFeedback);
    Settle();
  }
  // Waits until no request is under way, then serves events once more so the dialog or message
  // that follows the answer has been shown before the test looks.
  void Settle() {
    ASSERT_TRUE(ServeEventsUntil([] { return !Busy(); }));
    ServePendingEvents();
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> messages;
    for (const Shown& s : shown) messages.push_back(s.message);
    return messages;
  }
  // Beeps since the last Forget, or since the fixture was made.
  int Beeps() const { return BeepCountForTests() - beepsBefore; }
  // Starts a new round of expectations. The server's list of asked paths is not cleared, so tests
  // compare its size before and after.
  void Forget() {
    beepsBefore = BeepCountForTests();
    shown.clear();
    opened.clear();
    launched.clear();
  }

  LocalHttpServer server;
  std::vector<Shown> shown;
  std::vector<std::string> opened, launched, refusedHosts;
  int beepsBefore = BeepCountForTests();
  std::string press;  // caption of the button the player presses; else the action button
};

using Texts = std::vector<std::string>;

}  // namespace

// An automatic check asks only when the stored stamp is 0 or at least 604800 seconds (a week) old.
// A stamp in the future asks nothing and is reset to 0. When it asks, the answer stamps the
// current time, which shows here as 0 seconds before now.
TEST_F(UpdateCheckTest, AutomaticCheckAtMostOnceAWeek) {
  server.Answer("/update.txt", ScriptedAnswer::Page(200, UpdateFileText("12")));
  struct Row {
    const char* what;
    double lastCheck;  // seconds before now; NAN for "never"
    bool asks;
    double lastCheckAfter;  // seconds before now, NAN for "never"; only an answer sets it
  };
  // clang-format off
  const Row rows[] = {
      {"first start",       NAN,     true,  0},
      {"just under a week", 604799,  false, 604799},
      {"a week",            604800,  true,  0},
      {"stored in future",  -1000,   false, NAN},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    size_t before = server.Paths().size();
    // Set again each round because a counted answer replaces the address with the file's own,
    // which is empty here.
    PV::sSoftwareUpdateCheckURL = server.Url("/update.txt");
    PV::dLastUpdateCheck = std::isnan(row.lastCheck) ? 0 : Now() - row.lastCheck;
    Check(false);
    EXPECT_EQ(server.Paths().size() - before, row.asks ? 1u : 0u);
    if (std::isnan(row.lastCheckAfter)) {
      EXPECT_EQ(PV::dLastUpdateCheck, 0);
    } else {
      EXPECT_EQ(Now() - PV::dLastUpdateCheck, row.lastCheckAfter);
    }
    EXPECT_TRUE(shown.empty());
    // An automatic check leaves no socket behind, whether it asked or not.
    EXPECT_EQ(SUM::sock, nullptr);
  }
}

// A menu check within 3599 seconds of the stamp gives the early text without asking, and the stamp
// stays. At 3600 seconds, and for a stamp equal to now or in the future, it asks, and the answer
// stamps the current time.
TEST_F(UpdateCheckTest, MenuCheckWithinTheHourOnlySaysNoUpdateIsNeeded) {
  server.Answer("/update.txt", ScriptedAnswer::Page(200, UpdateFileText("12")));
  struct Row {
    const char* what;
    double lastCheck;  // seconds before now
    bool startupChecks;
    bool asks;
    std::string said;
    double lastCheckAfter;
  };
  // clang-format off
  const Row rows[] = {
      {"just under an hour",      3599,  true,  false, kEarlyOn,        3599},
      {"just under, checks off",  3599,  false, false, kEarlyOff,       3599},
      {"an hour",                 3600,  true,  true,  kNoUpdateDialog, 0},
      {"this very second",        0,     true,  true,  kNoUpdateDialog, 0},
      {"stored in future",        -50,   true,  true,  kNoUpdateDialog, 0},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Forget();
    size_t before = server.Paths().size();
    PV::sSoftwareUpdateCheckURL = server.Url("/update.txt");
    // Chooses which of the two early texts is expected.
    PV::bSoftwareUpdateCheckOnStartup = row.startupChecks;
    PV::dLastUpdateCheck = Now() - row.lastCheck;
    Check(true);
    EXPECT_EQ(server.Paths().size() - before, row.asks ? 1u : 0u);
    EXPECT_EQ(Messages(), Texts{row.said});
    EXPECT_EQ(Now() - PV::dLastUpdateCheck, row.lastCheckAfter);
  }
}

// The timer fires 1500 ms after the first TimedCheck. A second call at 1000 ms keeps the same
// timer, so nothing is asked at 1499 ms, and the request starts at 1500 ms, when the timer is
// dropped. Ten more seconds bring no second request. An answer with no newer version shows
// nothing.
TEST_F(UpdateCheckTest, TimedCheckArmsOneTimerThatChecksOnceAfterTheDelay) {
  server.Answer("/update.txt", ScriptedAnswer::Page(200, UpdateFileText("12")));
  SUM::TimedCheck();
  VersionCheckTimer* first = SUM::tmr.get();
  ASSERT_NE(first, nullptr);
  Clock::Advance(1000);
  SUM::TimedCheck();  // neither doubled nor restarted
  EXPECT_EQ(SUM::tmr.get(), first);
  Clock::Advance(499);
  EXPECT_FALSE(SUM::sock);
  Clock::Advance(1);
  EXPECT_EQ(SUM::tmr, nullptr);
  EXPECT_TRUE(Busy());
  Settle();
  EXPECT_EQ(server.Paths(), Texts{"/update.txt"});
  Clock::Advance(10000);
  ServePendingEvents();
  EXPECT_EQ(server.Paths().size(), 1u);
  EXPECT_TRUE(shown.empty());
}

// The last check is set eight days back, so every row asks exactly once. press is Ignore, so an
// offer changes no setting.
TEST_F(UpdateCheckTest, WhatAnUpdateFileLeadsTo) {
  struct Row {
    const char* what;
    ScriptedAnswer answer;
    bool withFeedback;
    std::string lastVersionBefore;
    Texts said;
    std::string lastVersionAfter;
    bool counts;  // the check becomes the last one
  };
  // Address fields appended to the failing pages. The rows expect them to be ignored, because
  // those pages do not count.
  const std::string learnedUrl = "https://learned.example/u.txt";
  const std::string learned =
      "<url>" + learnedUrl + "</url><product_url>https://learned.example/</product_url>";
  // clang-format off
  const Row rows[] = {
      {"newer, first seen",      ScriptedAnswer::Page(200, UpdateFileText("13")),   false, "",   {kOffer13},        "13", true},
      {"newer, seen before",     ScriptedAnswer::Page(200, UpdateFileText("13")),   false, "13", {},                "13", true},
      {"newer, seen, from menu", ScriptedAnswer::Page(200, UpdateFileText("13")),   true,  "13", {kOffer13},        "13", true},
      {"same version",           ScriptedAnswer::Page(200, UpdateFileText("12")),   false, "",   {},                "12", true},
      {"same, from menu",        ScriptedAnswer::Page(200, UpdateFileText("12")),   true,  "",   {kNoUpdateDialog}, "12", true},
      {"older, from menu",       ScriptedAnswer::Page(200, UpdateFileText("11")),   true,  "13", {kNoUpdateDialog}, "11", true},
      {"empty sv",               ScriptedAnswer::Page(200, UpdateFileText("")),     true,  "13", {kNoUpdateDialog}, "",   true},
      {"no fields",              ScriptedAnswer::Page(200, "<html>hello</html>"),   true,  "13", {kNoUpdateDialog}, "",   true},
      {"not a number",           ScriptedAnswer::Page(200, UpdateFileText("new")),  true,  "13", {kNoUpdateDialog}, "new", true},
      {"404, from menu",         ScriptedAnswer::Page(404, UpdateFileText("14") + learned), true, "13", {kFailed}, "13", false},
      {"500, automatic",         ScriptedAnswer::Page(500, UpdateFileText("14") + learned), false, "13", {},      "13", false},
      {"302 going nowhere",      ScriptedAnswer::Page(302, UpdateFileText("14") + learned), true, "13", {kFailed}, "13", false},
  };
  // clang-format on
  press = "Ignore";
  // A 200 page counts whatever it holds: its sv becomes the stored last version even when empty or
  // not a number. Any other status keeps the stamp, both addresses and the last version, and only
  // a menu check reports it. An automatic check offers a newer version only if it differs from the
  // stored last version; a menu check offers it either way.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Forget();
    server.Answer("/update.txt", row.answer);
    PV::sSoftwareUpdateCheckURL = server.Url("/update.txt");
    PV::sSoftwareUpdateHomepageURL = "https://old.example/";
    PV::sSoftwareUpdateCheckLastVersion = row.lastVersionBefore;
    double lastCheck = Now() - 8 * 86400;
    PV::dLastUpdateCheck = lastCheck;
    size_t asked = server.Paths().size();
    Check(row.withFeedback);
    EXPECT_EQ(server.Paths().size() - asked, 1u);
    EXPECT_EQ(Messages(), row.said);
    // Only the failure dialog beeps, once.
    EXPECT_EQ(Beeps(), row.said == Texts{kFailed} ? 1 : 0);
    EXPECT_EQ(PV::sSoftwareUpdateCheckLastVersion, row.lastVersionAfter);
    // Compared exactly with Now() read after the check, so a counted answer stores that same time.
    EXPECT_EQ(PV::dLastUpdateCheck, row.counts ? Now() : lastCheck);
    // A page that counts sets both addresses, even to nothing.
    EXPECT_EQ(PV::sSoftwareUpdateCheckURL, row.counts ? "" : server.Url("/update.txt"));
    EXPECT_EQ(PV::sSoftwareUpdateHomepageURL, row.counts ? "" : "https://old.example/");
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(SUM::sock, nullptr);
    for (const Shown& s : shown) {
      if (s.message == kFailed) {
        // The explanation names the HTTP status, for example "(Server Error: HTTP status 404)".
        EXPECT_EQ(s.explanation,
                  "(Server Error: HTTP status " + std::to_string(row.answer.status) + ")");
      }
    }
  }
}

// Update opens the product_url the file named, and the file's url becomes the address asked next
// time.
TEST_F(UpdateCheckTest, OfferShowsTheVersionsAndItsButtonsAct) {
  const std::string homepage = server.Url("/fenwix.html");
  server.Answer("/update.txt",
                ScriptedAnswer::Page(
                    200, UpdateFileText("13", "1.3",
                                        "<url>" + server.Url("/next.txt") + "</url><product_url>" +
                                            homepage + "</product_url>")));
  server.Answer("/next.txt", ScriptedAnswer::Page(200, UpdateFileText("13")));
  press = "Update";
  Check(true);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].message, kOffer13);
  EXPECT_EQ(shown[0].explanation, std::string("You have Fenwix ") + AppInfo::kShortVersion);
  // Captions are in action, cancel, alternate order, and all three are visible.
  EXPECT_EQ(shown[0].buttons, (Texts{"Update", "Ignore", "Ignore All Updates"}));
  EXPECT_EQ(opened, Texts{homepage});
  EXPECT_EQ(PV::sSoftwareUpdateCheckURL, server.Url("/next.txt"));

  // The learned address is asked next; this file names no homepage.
  Forget();
  // Moves the stamp an hour back so the menu check asks instead of giving the early text.
  PV::dLastUpdateCheck -= 3600;
  Check(true);
  EXPECT_EQ(server.Paths(), (Texts{"/update.txt", "/next.txt"}));
  // /next.txt names no product_url, so Update opens the default homepage.
  EXPECT_EQ(opened, Texts{AppInfo::kDefaultHomepageURL});

  // Ignore changes nothing; Ignore All Updates turns the start-up check off.
  for (const char* button : {"Ignore", "Ignore All Updates"}) {
    SCOPED_TRACE(button);
    Forget();
    press = button;
    // Reset each time, since each counted answer replaces the address with that file's url, which
    // /next.txt does not give.
    PV::sSoftwareUpdateCheckURL = server.Url("/next.txt");
    PV::dLastUpdateCheck -= 3600;
    Check(true);
    EXPECT_EQ(Messages(), Texts{kOffer13});
    EXPECT_TRUE(opened.empty());
    // Only Ignore All Updates turns the start-up check off; Ignore leaves it on.
    EXPECT_EQ(PV::bSoftwareUpdateCheckOnStartup, std::string(button) == "Ignore");
  }
  // Menu checks still work with the start-up check off.
  Forget();
  PV::sSoftwareUpdateCheckURL = server.Url("/next.txt");
  PV::dLastUpdateCheck -= 3600;
  Check(true);
  EXPECT_EQ(Messages(), Texts{kOffer13});
}

// A refused connection, a connection closed before any answer, and a body over one megabyte each
// end the check with a socket error. A menu check shows the failure with that error and beeps; an
// automatic one stays silent. Neither changes the stamp, the address or the last version, and no
// socket remains.
TEST_F(UpdateCheckTest, FailuresAreReportedOnlyWhenAskedFor) {
  int closedPort;
  {
    // Lets the system choose a free port, then closes the server at the end of this block so
    // nothing listens there.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    closedPort = closed.serverPort();
  }
  // With the update text added, /big.txt goes past 1 << 20 bytes, that is 1048576.
  const std::string megabyte(1 << 20, ' ');
  struct Row {
    const char* what;
    std::string url;
    std::string explanation;
  };
  server.Answer("/big.txt", ScriptedAnswer::Page(200, UpdateFileText("14") + megabyte));
  server.Answer("/closes.txt", ScriptedAnswer::CloseAtOnce());
  // clang-format off
  const Row rows[] = {
      {"closed port",        "http://127.0.0.1:" + std::to_string(closedPort) + "/u.txt", "(Socket Error: Lost Connection)"},
      {"closed at once",     server.Url("/closes.txt"),                                  "(Socket Error: Lost Connection)"},
      {"body over the cap",  server.Url("/big.txt"),                                     "(Socket Error: Out of Memory Error)"},
  };
  // clang-format on
  for (const Row& row : rows) {
    for (bool withFeedback : {true, false}) {
      SCOPED_TRACE(std::string(row.what) + (withFeedback ? " from the menu" : " automatic"));
      Forget();
      PV::sSoftwareUpdateCheckURL = row.url;
      PV::sSoftwareUpdateCheckLastVersion = "13";
      double lastCheck = Now() - 8 * 86400;
      PV::dLastUpdateCheck = lastCheck;
      Check(withFeedback);
      if (withFeedback) {
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].message, kFailed);
        EXPECT_EQ(shown[0].explanation, row.explanation);
      } else {
        EXPECT_TRUE(shown.empty());
      }
      EXPECT_EQ(Beeps(), withFeedback ? 1 : 0);
      EXPECT_EQ(PV::dLastUpdateCheck, lastCheck);
      EXPECT_EQ(PV::sSoftwareUpdateCheckURL, row.url);
      EXPECT_EQ(PV::sSoftwareUpdateCheckLastVersion, "13");
      EXPECT_EQ(SUM::sock, nullptr);
    }
  }
}

// A stamp in the future followed by a failed menu check is cleared to 0. A minute later the menu
// check asks the server again instead of giving the early text, and its answer stamps the current
// time.
TEST_F(UpdateCheckTest, FailedCheckAfterTheClockWentBackStoresNoTime) {
  // The last answered check lies in the future: the clock was set back.
  PV::dLastUpdateCheck = Now() + 1000;
  server.Answer("/update.txt", ScriptedAnswer::CloseAtOnce());
  Check(true);
  EXPECT_EQ(Messages(), Texts{kFailed});
  EXPECT_EQ(PV::dLastUpdateCheck, 0);
  const size_t asked = server.Paths().size();
  // A minute on, the menu asks again instead of saying none is needed.
  Clock::Advance(60000);
  Forget();
  server.Answer("/update.txt", ScriptedAnswer::Page(200, UpdateFileText("12")));
  Check(true);
  EXPECT_EQ(Messages(), Texts{kNoUpdateDialog});
  EXPECT_EQ(server.Paths().size(), asked + 1);
  EXPECT_EQ(PV::dLastUpdateCheck, Now());
}

// Still busy at 119999 ms. At 120000 ms the check fails with the timeout explanation and one beep,
// and the socket is gone.
TEST_F(UpdateCheckTest, ServerThatNeverAnswersTimesOutAfterTwoMinutes) {
  server.Answer("/update.txt", ScriptedAnswer::NeverAnswer());
  SUM::CheckNow(true);
  // Waits until the server has the request before moving the clock, so the timeout runs from a
  // request that was actually sent.
  ASSERT_TRUE(ServeEventsUntil([this] { return server.Paths().size() == 1; }));
  Clock::Advance(119999);
  EXPECT_TRUE(Busy());
  EXPECT_TRUE(shown.empty());
  Clock::Advance(1);
  EXPECT_EQ(SUM::sock, nullptr);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].message, kFailed);
  EXPECT_EQ(shown[0].explanation, "Socket waited 120 seconds and got no response from server.");
  EXPECT_EQ(Beeps(), 1);
  // The failed check does not count: the menu asks again at once.
  Forget();
  server.Answer("/update.txt", ScriptedAnswer::Page(200, UpdateFileText("12")));
  // The failed check stored no time, so this menu check asks at once rather than giving the early
  // text.
  Check(true);
  EXPECT_EQ(Messages(), Texts{kNoUpdateDialog});
  EXPECT_EQ(server.Paths().size(), 2u);
}

// The answer is held for 90000 ms. At 60000 ms an automatic second check is dropped silently,
// while a menu one shows the busy message and beeps. Neither starts a request. The first answer
// still arrives at 90000 ms and shows its dialog.
TEST_F(UpdateCheckTest, SecondCheckWhileOneRunsGetsTheBusyAnswer) {
  server.Answer("/update.txt", ScriptedAnswer::Page(200, UpdateFileText("12"), 90000));
  SUM::CheckNow(true);
  ASSERT_TRUE(ServeEventsUntil([this] { return server.Paths().size() == 1; }));
  Clock::Advance(60000);  // a minute on: within the hour, but nothing has answered yet
  SUM::CheckNow(false);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(Beeps(), 0);
  SUM::CheckNow(true);
  EXPECT_EQ(Messages(), Texts{kBusy});
  EXPECT_EQ(Beeps(), 1);
  Clock::Advance(30000);
  Settle();
  EXPECT_EQ(Messages(), (Texts{kBusy, kNoUpdateDialog}));
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(server.Paths().size(), 1u);
}

// With no local address the check asks nothing. An automatic check is silent. A menu check offers
// two buttons, and Check Connection starts the settings program whose entry is written here.
TEST_F(UpdateCheckTest, OfflineMenuCheckOffersToCheckTheConnection) {
  fs::path apps = TestHome() / "offline-apps";
  fs::create_directories(apps);
  std::ofstream(apps / "nm-connection-editor.desktop")
      << "[Desktop Entry]\nType=Application\nName=Connections\nExec=sh nm-connection-editor\n";
  ApplicationLookup::SetFoldersForTests({apps});
  // An empty local address makes the machine count as offline.
  SystemNetwork::SetLocalAddressForTests("");

  Check(false);
  EXPECT_TRUE(shown.empty());

  for (const char* button : {"Aww Shucks", "Check Connection"}) {
    SCOPED_TRACE(button);
    Forget();
    press = button;
    Check(true);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].message, kNoServer);
    EXPECT_EQ(shown[0].buttons, (Texts{"Aww Shucks", "Check Connection"}));
    Texts expected;
    if (std::string(button) == "Check Connection") expected = {"sh", "nm-connection-editor"};
    EXPECT_EQ(launched, expected);
    // The idle socket stays for the next check.
    ASSERT_NE(SUM::sock, nullptr);
    EXPECT_FALSE(SUM::sock->IsBusy());
  }
  // The server was never asked and no time was stored.
  EXPECT_TRUE(server.Paths().empty());
  EXPECT_EQ(PV::dLastUpdateCheck, 0);
  fs::remove_all(apps);
}

// The offer shows the display version as given, tags included, but cut to 64 characters. Addresses
// starting with data:, file: or javascript: are not kept: the next check address stays empty, and
// Update opens the default homepage.
TEST_F(UpdateCheckTest, HostileUpdateFilesAreShownAndFollowedSafely) {
  struct Row {
    const char* what;
    std::string fields;
    std::string url;       // kept
    std::string homepage;  // opened by Update
    std::string shownVersion;
  };
  const std::string longName(100, 'v');
  // clang-format off
  const Row rows[] = {
      {"data: addresses",       "<url>data:text/plain,x</url><product_url>data:text/html,<b>x</b></product_url>", "", AppInfo::kDefaultHomepageURL, "1.3"},
      {"file: addresses",       "<url>file:///etc/passwd</url><product_url>file:///home</product_url>",           "", AppInfo::kDefaultHomepageURL, "1.3"},
      {"javascript: addresses", "<url>javascript:alert(1)</url><product_url>javascript:alert(1)</product_url>",   "", AppInfo::kDefaultHomepageURL, "1.3"},
      {"HTML display version",  "",  "", AppInfo::kDefaultHomepageURL, "<b>1.3</b><script>x()</script>"},
      {"long display version",  "",  "", AppInfo::kDefaultHomepageURL, std::string(64, 'v')},
  };
  // clang-format on
  press = "Update";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Forget();
    // A 64-character expected version stands for a 100-character one sent to the server, so that
    // row checks the cut.
    std::string dv = row.shownVersion.size() == 64 ? longName : row.shownVersion;
    server.Answer("/update.txt", ScriptedAnswer::Page(200, UpdateFileText("13", dv, row.fields)));
    PV::sSoftwareUpdateCheckURL = server.Url("/update.txt");
    PV::dLastUpdateCheck = 0;
    Check(true);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].message, "Fenwix " + row.shownVersion +
                                    " is available for download. Would you like to visit the "
                                    "homepage to get this new version?");
    EXPECT_EQ(PV::sSoftwareUpdateCheckURL, row.url);
    // The homepage preference stays empty in every row, yet Update still opens the default.
    EXPECT_EQ(PV::sSoftwareUpdateHomepageURL, "");
    EXPECT_EQ(opened, Texts{row.homepage});
  }
}

// Feeds display versions of many lengths and arbitrary bytes: nearly a megabyte of one byte value,
// a 100000-character run, and thirty random strings. It checks that the offer keeps its fixed text
// around at most 64 characters of version, and that the message is unchanged by a round trip
// through QString.
TEST_F(UpdateCheckTest, OfferShowsAtMostSixtyFourCharactersOfAnyDisplayVersion) {
  const std::string before = "Fenwix ";
  const std::string after =
      " is available for download. Would you like to visit the homepage to get this new version?";
  std::vector<std::string> versions = {
      std::string((1 << 20) - 20000, '\x80'),  // nearly the whole body allowed
      std::string(100000, 'v'),
      "\xe2\x82\xc0\xaf\xed\xa0\x80\xf4\x90\x80\x80",
  };
  // A fixed seed, so the same strings come up on every run.
  std::mt19937 random(20261214);
  for (int i = 0; i < 30; ++i) {
    // random() % 400 gives 0 to 399 bytes, so some versions are empty.
    std::string bytes(random() % 400, '\0');
    for (char& c : bytes) {
      c = static_cast<char>(random() % 256);
      // With '<' replaced, the version cannot contain a tag such as the closing one of its own
      // field.
      if (c == '<') c = '>';  // no tags of its own
    }
    versions.push_back(bytes);
  }
  press = "Ignore";
  for (const std::string& dv : versions) {
    // Traces the first 40 bytes in hex, since they may not be printable.
    SCOPED_TRACE(QByteArray::fromStdString(dv.substr(0, 40)).toHex().toStdString());
    Forget();
    // A long version number is kept no longer than the name shown.
    server.Answer("/update.txt",
                  ScriptedAnswer::Page(200, UpdateFileText("13" + std::string(10000, '0'), dv)));
    PV::sSoftwareUpdateCheckURL = server.Url("/update.txt");
    PV::dLastUpdateCheck = 0;
    Check(true);
    ASSERT_EQ(shown.size(), 1u);
    const std::string& message = shown[0].message;
    ASSERT_EQ(message.compare(0, before.size(), before), 0);
    ASSERT_GE(message.size(), before.size() + after.size());
    ASSERT_EQ(message.compare(message.size() - after.size(), after.size(), after), 0);
    // What the dialog shows is exactly these characters, and no more than 64.
    const QString text = QString::fromStdString(message);
    EXPECT_EQ(text.toStdString(), message);
    // toUcs4 counts code points, so the version part holds at most 64 characters however many
    // bytes each one takes.
    EXPECT_LE(text.toUcs4().size(), qsizetype(before.size() + 64 + after.size()));
    EXPECT_EQ(PV::sSoftwareUpdateCheckLastVersion, "13" + std::string(62, '0'));
  }
}
