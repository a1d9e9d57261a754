// The about page: its three centred lines, the homepage link's hot spot,
// cursor and target, and the start-up setting it clears.

#include "framework/AppInfo.h"
#include "framework/ShowURL.h"
#include "gamewindow/PagesTestSupport.h"
#include "storage/Homepage.h"

namespace {

class AboutPage : public PagesTest, public testing::WithParamInterface<int> {
 protected:
  AboutPage() { scale = GetParam(); }

  std::vector<std::string> opened;
  void SetUp() override {
    PagesTest::SetUp();
    SetShowURLHookForTests([this](const std::string& url) { opened.push_back(url); });
  }
};

TEST_P(AboutPage, ShowsNameVersionMakerAndLinkCentred) {
  const int m = GetParam();
  PreferenceVariables::bShowRulesAtStartup = true;
  StartGame();
  Click(win->btnInfo, 5, 5);
  EXPECT_FALSE(PreferenceVariables::bShowRulesAtStartup);
  EXPECT_TRUE(win->bPaused);
  EXPECT_EQ(win->cOverlayTitle->Text(), "About");
  EXPECT_TRUE(Focused(win->btnOK1));
  SaveShot("page_about_scale" + std::to_string(m));

  const QImage info = Shown(win->cInfo);
  ASSERT_EQ(info.width(), 313 * m);
  // Three lines of white text, each centred on the canvas (the canvas is
  // clear around them, the shadows black).
  const int kLight = 0x80;
  auto bands = TextBands(info, 0, info.width() - 1, kLight);
  ASSERT_GE(bands.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const QRect line = LightBox(
        info, kLight, QRect(0, bands[i].first, info.width(), bands[i].second - bands[i].first + 1));
    // Measured and drawn widths differ by a few hinted pixels.
    EXPECT_NEAR(line.center().x(), info.width() / 2.0, 3.0 * m) << "line " << i + 1;
  }
  // The first line is the largest; the link's hot spot lies on the third.
  EXPECT_GT(bands[0].second - bands[0].first, bands[2].second - bands[2].first);
  const QRect link = LightBox(
      info, kLight, QRect(0, bands[2].first, info.width(), bands[2].second - bands[2].first + 1));
  // The hot spot covers the drawn link, and not much more.
  EXPECT_LE(win->AboutURLX * m, link.left() + m);
  EXPECT_GE((win->AboutURLX + win->AboutURLW) * m, link.right() - m);
  EXPECT_LE(win->AboutURLW * m, link.width() + 6 * m);
  EXPECT_LE(win->AboutURLY * m, link.top());
  // Within a backing pixel: the underline may sit just below a point.
  EXPECT_GE((win->AboutURLY + win->AboutURLH + 1) * m, link.bottom());
  // The engraved rule under the link.
  const int ruleY = bands[2].second + 1;
  const QRect rule = LightBox(info, 0xE0, QRect(0, ruleY, info.width(), info.height() - ruleY));
  ASSERT_TRUE(rule.isValid());
  EXPECT_LE(rule.left(), 3 * m);
  EXPECT_GE(rule.right(), info.width() - 5 * m);
  EXPECT_EQ(qGray(info.pixel(info.width() / 2, rule.top() + m)) < 0x20, true);

  // The version is the build's.
  EXPECT_STREQ(AppInfo::kShortVersion, FENWIX_VERSION);
  EXPECT_STRNE(AppInfo::kShortVersion, "0.0");
}

TEST_P(AboutPage, TheLinkOpensOnlyAWebAddress) {
  struct Row {
    const char* stored;
    const char* opens;
  };
  // clang-format off
  const Row rows[] = {
      {"",                                AppInfo::kDefaultHomepageURL},
      {"https://example.org/fenwix",      "https://example.org/fenwix"},
      {"http://example.org/a-much-longer-homepage-address/index.html",
                                          "http://example.org/a-much-longer-homepage-address/index.html"},
      {"javascript:alert(1)",             AppInfo::kDefaultHomepageURL},
      {"file:///etc/passwd",              AppInfo::kDefaultHomepageURL},
      {"ftp://example.org/",              AppInfo::kDefaultHomepageURL},
      {"https://",                        AppInfo::kDefaultHomepageURL},
      {"example.org",                     AppInfo::kDefaultHomepageURL},
  };
  // clang-format on
  int32_t lastWidth = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stored);
    PreferenceVariables::sSoftwareUpdateHomepageURL = row.stored;
    win->ShowInfo();
    Shown(win->cInfo);
    // The hot spot follows the address drawn.
    if (std::string(row.opens).size() > 60) {
      EXPECT_GT(win->AboutURLW, lastWidth);
    }
    lastWidth = win->AboutURLW;
    opened.clear();
    // Its right and bottom edges still count; one point beyond does not.
    const int32_t right = win->AboutURLX + win->AboutURLW;
    const int32_t bottom = win->AboutURLY + win->AboutURLH;
    Click(win->cInfo, right + 1, bottom);
    EXPECT_TRUE(opened.empty());
    Click(win->cInfo, right, bottom);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], row.opens);
  }
}

TEST_P(AboutPage, ALongOrGarbledHomepageIsShownAsItsFirstSixtyFourCharacters) {
  const std::string start = "https://example.org/";
  const std::string replaced = "\xEF\xBF\xBD";  // U+FFFD
  std::string garbled = start, replacedStart = start;
  for (size_t i = start.size(); i < 64; ++i) replacedStart += replaced;
  garbled += std::string(1 << 20, '\x80');
  struct Row {
    std::string stored;
    std::string looksLike;  // drawn the same width as this
  };
  const Row rows[] = {
      {start + std::string(1 << 20, 'a'), start + std::string(64 - start.size(), 'a')},
      {garbled, replacedStart},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.looksLike);
    PreferenceVariables::sSoftwareUpdateHomepageURL = row.looksLike;
    win->ShowInfo();
    Shown(win->cInfo);
    const int32_t width = win->AboutURLW;
    PreferenceVariables::sSoftwareUpdateHomepageURL = row.stored;
    win->ShowInfo();
    Shown(win->cInfo);
    EXPECT_EQ(win->AboutURLW, width);
    // The link still opens the whole address.
    opened.clear();
    Click(win->cInfo, win->AboutURLX + 1, win->AboutURLY + 1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0] == row.stored);
  }
}

TEST_P(AboutPage, ThePointerBecomesAFingerOverTheLink) {
  win->ShowInfo();
  Shown(win->cInfo);
  const int32_t x = win->AboutURLX + win->AboutURLW / 2;
  const int32_t y = win->AboutURLY + win->AboutURLH / 2;
  QWidget* w = win->cInfo->Widget();
  MoveMouse(w, x, y);
  EXPECT_EQ(win->cInfo->MouseCursor(), MouseCursor::FingerPointer);
  MoveMouse(w, x + 3, y);
  EXPECT_EQ(win->cInfo->MouseCursor(), MouseCursor::FingerPointer);
  MoveMouse(w, x, win->AboutURLY - 2);
  EXPECT_EQ(win->cInfo->MouseCursor(), MouseCursor::None);
  // A click beside the link opens nothing.
  Click(win->cInfo, 2, 2);
  EXPECT_TRUE(opened.empty());
}

TEST_P(AboutPage, NewGameGoesOnToTheSetupPage) {
  win->ShowInfo();
  Click(win->btnNewGame2, 5, 5);
  EXPECT_EQ(win->overlayPage->Value(), winGame::PageNewGameSetup);
  EXPECT_EQ(win->cOverlayTitle->Text(), "New Game Setup");
  win->ShowInfo();
  Click(win->btnOK1, 5, 5);
  EXPECT_FALSE(win->cOverlay->Visible());
}

INSTANTIATE_TEST_SUITE_P(Scale, AboutPage, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int>& info) {
                           return "x" + std::to_string(info.param);
                         });

}  // namespace
