/*
 * Tests the bridge that turns full-screen requests into changes on a fake window system and
 * announces each step as will/did enter/exit notifications through a shared local notification
 * center. It also covers gating on the reported system version, tolerance of a null window, and
 * the center's own matching by name and poster, including removal during a post. gHeard collects
 * every notification Listen receives; SetUp clears it. TearDown removes both windows' observers
 * and resets the version override, which the registration counts and the first version check rely
 * on.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <string>
#include <vector>

#include "framework/Window.h"
#include "platform/CarbonWindowAttributes.h"
#include "platform/LocalNotificationCenter.h"
#include "platform/SystemVersion.h"
#include "platform/modOSXLion.h"
#include "support/FakeWindowSystem.h"

namespace {

struct Heard {
  std::string name;
  const void* object;
};
std::vector<Heard> gHeard;

// Each announcement must come from the shared center, with no observer pointer and no user info;
// only its name and posting window are kept.
void Listen(LocalNotificationCenter* center, const void* observer, const std::string& name,
            const void* object, const void* userInfo) {
  EXPECT_EQ(center, &LocalNotificationCenter::Get());
  EXPECT_EQ(observer, nullptr);
  EXPECT_EQ(userInfo, nullptr);
  gHeard.push_back({name, object});
}

std::vector<std::string> HeardNames() {
  std::vector<std::string> names;
  for (const auto& h : gHeard) names.push_back(h.name);
  return names;
}

class FullScreenBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override { gHeard.clear(); }
  void TearDown() override {
    modOSXLion::NSWindowDelegate_RemoveObserver(&window);
    modOSXLion::NSWindowDelegate_RemoveObserver(&other);
    // Resets the version override, so each test starts from the real version check that the first
    // test's opening line expects to pass.
    SystemVersion::SetForTests(-1);
  }
  FakeWindowSystem windowSystem;
  Window window, other;
};

}  // namespace

TEST_F(FullScreenBridgeTest, NativeFullScreenStartsAtTheFirstVersionWithIt) {
  EXPECT_TRUE(modOSXLion::IsLion());  // the desktop has its own full screen
  struct Case {
    int32_t version;
    bool lion;
  };
  // Versions from 0x1070 upwards count as having native full screen, and the ones below it count
  // as lacking it, as does 0.
  for (Case c :
       {Case{0x106F, false}, {0x1070, true}, {0x1068, false}, {0x1095, true}, {0, false}}) {
    SystemVersion::SetForTests(c.version);
    EXPECT_EQ(modOSXLion::IsLion(), c.lion) << std::hex << c.version;
  }
}

TEST_F(FullScreenBridgeTest, ToggleAnnouncesEachChangeInOrderToTheWindowsObservers) {
  modOSXLion::NSWindowDelegate_AddObserver(&window, Listen);
  // Adding the same window again registers nothing new; the four registrations match the four
  // notification names heard below.
  modOSXLion::NSWindowDelegate_AddObserver(&window, Listen);  // once is enough
  EXPECT_EQ(LocalNotificationCenter::Get().RegistrationCount(), 4u);

  // The first toggle switches the window at once and posts the will-enter notice, but the
  // did-enter notice and IsFullScreen wait for the event loop.
  modOSXLion::ToggleFullScreen(&window);
  EXPECT_TRUE(window.FullScreen());
  // Full screen once the window system has filled the screen; a toggle
  // before that waits for it, like the system mid-transition.
  EXPECT_FALSE(modOSXLion::IsFullScreen(&window));
  EXPECT_EQ(HeardNames(), (std::vector<std::string>{"NSWindowWillEnterFullScreenNotification"}));
  // A second toggle during that wait does not switch back; the window is still full screen once
  // events run.
  modOSXLion::ToggleFullScreen(&window);
  QCoreApplication::processEvents();
  EXPECT_TRUE(window.FullScreen());
  EXPECT_TRUE(modOSXLion::IsFullScreen(&window));
  EXPECT_FALSE(modOSXLion::IsFullScreen(&other));
  // The unobserved window toggles in and out again without adding anything to gHeard, which the
  // check that every object is &window confirms.
  modOSXLion::ToggleFullScreen(&other);  // not observed
  QCoreApplication::processEvents();
  modOSXLion::ToggleFullScreen(&other);
  modOSXLion::ToggleFullScreen(&window);
  EXPECT_FALSE(window.FullScreen());
  EXPECT_FALSE(modOSXLion::IsFullScreen(&window));
  QCoreApplication::processEvents();
  EXPECT_EQ(HeardNames(), (std::vector<std::string>{"NSWindowWillEnterFullScreenNotification",
                                                    "NSWindowDidEnterFullScreenNotification",
                                                    "NSWindowWillExitFullScreenNotification",
                                                    "NSWindowDidExitFullScreenNotification"}));
  for (const auto& h : gHeard) EXPECT_EQ(h.object, &window);

  gHeard.clear();
  // Once the observers are removed, no registrations remain and toggles post nothing; the last
  // toggle leaves the window windowed again.
  modOSXLion::NSWindowDelegate_RemoveObserver(&window);
  EXPECT_EQ(LocalNotificationCenter::Get().RegistrationCount(), 0u);
  modOSXLion::ToggleFullScreen(&window);
  EXPECT_TRUE(window.FullScreen());
  QCoreApplication::processEvents();
  EXPECT_TRUE(gHeard.empty());
  modOSXLion::ToggleFullScreen(&window);
  QCoreApplication::processEvents();
}

// On a desktop that does not do full screen the toggle leaves the window
// as it is and announces nothing.
TEST_F(FullScreenBridgeTest, ToggleOnADesktopWithoutFullScreenChangesNothing) {
  modOSXLion::NSWindowDelegate_AddObserver(&window, Listen);
  // With a desktop that cannot go full screen the toggle is refused entirely; the flag is set back
  // afterwards.
  windowSystem.doesFullScreen = false;
  modOSXLion::ToggleFullScreen(&window);
  QCoreApplication::processEvents();
  EXPECT_FALSE(window.FullScreen());
  EXPECT_FALSE(modOSXLion::IsFullScreen(&window));
  EXPECT_TRUE(gHeard.empty());
  windowSystem.doesFullScreen = true;
}

TEST_F(FullScreenBridgeTest, OlderSystemLeavesEverythingAlone) {
  // On the older version, adding an observer registers nothing, toggling does nothing, and
  // IsFullScreen ignores the window's own full-screen mode. The collection and presentation calls
  // post nothing either.
  SystemVersion::SetForTests(0x1068);
  modOSXLion::NSWindowDelegate_AddObserver(&window, Listen);
  EXPECT_EQ(LocalNotificationCenter::Get().RegistrationCount(), 0u);
  modOSXLion::ToggleFullScreen(&window);
  EXPECT_FALSE(window.FullScreen());
  window.SetFullScreen(true);  // the window's own full-screen mode
  EXPECT_FALSE(modOSXLion::IsFullScreen(&window));
  window.SetFullScreen(false);
  modOSXLion::SetCollectionBehavior(&window, modOSXLion::kCollectionFullScreenPrimary);
  modOSXLion::SetPresentationOptions(nullptr, modOSXLion::NSApplicationPresentation(0xC05));
  EXPECT_TRUE(gHeard.empty());
}

// Every entry point accepts a null window. The attribute and drag calls on a real window change
// neither its full-screen state nor its title.
TEST_F(FullScreenBridgeTest, MissingWindowIsNoFailure) {
  modOSXLion::ToggleFullScreen(nullptr);
  EXPECT_FALSE(modOSXLion::IsFullScreen(nullptr));
  modOSXLion::NSWindowDelegate_AddObserver(nullptr, Listen);
  modOSXLion::NSWindowDelegate_RemoveObserver(nullptr);
  modOSXLion::SetCollectionBehavior(nullptr, modOSXLion::kCollectionFullScreenPrimary);
  CarbonWindowAttributes::Attribute(nullptr, 0x200000, true);
  CarbonWindowAttributes::Attribute(&window, 0x200, true);
  CarbonWindowAttributes::StartDrag(&window);
  EXPECT_EQ(LocalNotificationCenter::Get().RegistrationCount(), 0u);
  EXPECT_FALSE(window.FullScreen());
  EXPECT_TRUE(window.Title().empty());
}

namespace {

int gCalls = 0;
// Removes every registration for this name and poster from inside the post, itself included; it
// counts 1 so its call can be told apart from Counts's 100.
void RemovesOthers(LocalNotificationCenter* center, const void*, const std::string& name,
                   const void* object, const void*) {
  ++gCalls;
  center->RemoveObserver(nullptr, name, object);
}
void Counts(LocalNotificationCenter*, const void*, const std::string&, const void*, const void*) {
  gCalls += 100;
}

}  // namespace

TEST(LocalNotificationCenter, PostsByNameAndObjectAndHonoursRemovalDuringAPost) {
  LocalNotificationCenter center;
  int a = 0, b = 0;
  // Posting "n" from &a reaches the observer tied to &a and the one for any poster, but never the
  // "m" observer: 200. Posting from &b reaches only the any-poster one: 100.
  center.AddObserver(nullptr, Counts, "n", &a);
  center.AddObserver(nullptr, Counts, "n", nullptr);  // any poster
  center.AddObserver(&b, Counts, "m", &a);
  gCalls = 0;
  center.Post("n", &a);
  EXPECT_EQ(gCalls, 200);
  gCalls = 0;
  center.Post("n", &b);
  EXPECT_EQ(gCalls, 100);

  LocalNotificationCenter second;
  second.AddObserver(nullptr, RemovesOthers, "n", &a);
  second.AddObserver(nullptr, Counts, "n", &a);
  gCalls = 0;
  second.Post("n", &a);
  EXPECT_EQ(gCalls, 1);  // the second registration went before its turn
  EXPECT_EQ(second.RegistrationCount(), 0u);
}
