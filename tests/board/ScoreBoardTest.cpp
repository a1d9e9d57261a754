// The score board's figures as the panel grows with the window and the
// screen's backing scale.

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <string>

#include "board/BoardTestSupport.h"
#include "effects/RetinaSupport.h"
#include "framework/Canvas.h"
#include "framework/Graphics.h"
#include "framework/RGBSurface.h"
#include "support/TestSupport.h"

namespace {

class ScoreBoardTest : public BoardTest {
 protected:
  void TearDown() override { Canvas::SetBackingScaleForTests(0); }

  // The panel drawn at side x side points and the given scale, figures as
  // a player sees them a minute into a game.
  void Draw(int32_t side, int scale) {
    RetinaSupport::lastRetinaMultiple = 0;  // the multiple is sticky once 2
    Canvas::SetBackingScaleForTests(scale);
    board->IsRunning.Bind([] { return true; });
    StartGame(20, 1);
    board->ReDrawBoard();  // the board learns the scale
    board->score = 265;
    board->linesCleared = 12;
    board->iGameTotalTime = 82 * 60;
    auto* panel = window.Add<Canvas>();
    panel->SetBounds(0, 0, side, side);
    board->DrawScoreBoard(&panel->Graphics(), false);
    const std::filesystem::path folder =
        TestResources().parent_path().parent_path() / "screenshots";
    std::filesystem::create_directories(folder);
    const std::string name =
        "scoreboard-" + std::to_string(side) + "-scale" + std::to_string(scale) + ".png";
    EXPECT_TRUE(board->pScoreBuffer->ImageForReading().save(
        QString::fromStdString((folder / name).string())));
  }

  // Pixels clear between the words' right end and the values' left end,
  // over the lower half.
  int ClearAcrossTheMiddle() {
    RGBSurface& px = board->pScoreBuffer->RGBSurface();
    const int w = board->pScoreBuffer->Width();
    const int h = board->pScoreBuffer->Height();
    int wordsEnd = -1, valuesStart = w;
    for (int y = h / 2 + 2; y < h - 2; ++y) {
      for (int x = 2; x < w - 2; ++x) {
        if (px.Pixel(x, y).red <= 100) continue;
        if (x < w / 2) {
          wordsEnd = std::max(wordsEnd, x);
        } else {
          valuesStart = std::min(valuesStart, x);
        }
      }
    }
    EXPECT_GE(wordsEnd, 0);
    EXPECT_LT(valuesStart, w);
    return valuesStart - wordsEnd - 1;
  }
};

// The gap between a word and its value grows with the text, so a larger
// panel reads "Score 265", not "Score265".
TEST_F(ScoreBoardTest, WordsAndValuesKeepAGapThatGrowsWithTheText) {
  // The smallest panel, at the window's least width.
  Draw(108, 1);
  const int normalClear = ClearAcrossTheMiddle();
  EXPECT_GE(normalClear, 4);
  struct Case {
    int32_t side;
    int scale;
  };
  // clang-format off
  const Case cases[] = {
      {108, 2},  // the same window at scale 2
      {244, 1},  // full screen at 1280 pixels wide
      {244, 2},
      {372, 1},  // full screen at 1920 pixels wide
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.side << " points at scale " << c.scale);
    Draw(c.side, c.scale);
    const double growth = c.side * c.scale / 108.0;
    EXPECT_GE(ClearAcrossTheMiddle(), 0.8 * normalClear * growth);
  }
}

}  // namespace
