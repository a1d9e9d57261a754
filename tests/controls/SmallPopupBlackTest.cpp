#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "controls/ControlsTestSupport.h"
#include "controls/SmallPopupBlack.h"
#include "framework/Graphics.h"

namespace {

class PopupTest : public ControlsTest {
 protected:
  SmallPopupBlack* Make(int width = 155, int height = 20) {
    auto* p = window.Add<SmallPopupBlack>();
    p->SetBounds(130, 70, width, height);
    p->Change.Bind([this, p] {
      ++changes;
      textsSeen.push_back(p->Text());
    });
    p->RaiseOpen();
    return p;
  }
  static void AddSizes(SmallPopupBlack& p) {
    p.AddRow("Small (16 x 16)", true);
    p.AddRow("Medium (20 x 20)", true);
    p.AddRow("Large (24 x 24)", true);
  }
  int changes = 0;
  std::vector<std::string> textsSeen;
};

Box WhiteInk(const PicturePtr& p, int fromX, int toX) {
  return BoundingBox(p->Width(), p->Height(), [&](int x, int y) {
    return x >= fromX && x < toX && PixelOf(p, x, y).red >= 200;
  });
}

}  // namespace

TEST_F(PopupTest, OpensWithNothingSelected) {
  auto* p = Make();
  EXPECT_EQ(p->ListIndex(), -1);
  EXPECT_EQ(p->ListCount(), 0);
  EXPECT_EQ(p->Text(), "");
  EXPECT_TRUE(p->AcceptFocus());
  EXPECT_FALSE(p->UseFocusRing);
}

TEST_F(PopupTest, ListIndexRaisesChangeOnceWithTheCaptionReady) {
  auto* p = Make();
  AddSizes(*p);
  EXPECT_EQ(changes, 0);
  p->SetListIndex(1);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(textsSeen.back(), "Medium (20 x 20)");
  p->SetListIndex(1);
  EXPECT_EQ(changes, 1);
  // Out of the rows: stored, with an empty caption.
  for (int32_t index : {3, 99, -1, -7}) {
    p->SetListIndex(index);
    EXPECT_EQ(p->ListIndex(), index);
    EXPECT_EQ(p->Text(), "");
  }
  EXPECT_EQ(changes, 5);
}

TEST_F(PopupTest, RowsComeAndGoUnderAKeptIndex) {
  auto* p = Make();
  p->AddRow("Black && White", true);
  p->AddRow("medium", true);
  p->AddRow("MEDIUM", true);
  p->SetListIndex(0);
  EXPECT_EQ(p->Text(), "Black & White");

  // Removing the selected row keeps the index: it now shows the next row.
  p->RemoveRow(0);
  EXPECT_EQ(p->ListIndex(), 0);
  EXPECT_EQ(p->Text(), "medium");
  // A title differing only in case is a new caption, drawn afresh.
  Painted(*p);
  PicturePtr drawn = p->pBuffer;
  ASSERT_NE(drawn, nullptr);
  p->RemoveRow(0);
  EXPECT_EQ(p->Text(), "MEDIUM");
  EXPECT_NE(p->pBuffer, drawn);

  // Emptied, the caption goes; rows added back bring it without Change.
  p->SetListIndex(1);
  int before = changes;
  p->DeleteAllRows();
  EXPECT_EQ(p->ListCount(), 0);
  EXPECT_EQ(p->ListIndex(), 1);
  EXPECT_EQ(p->Text(), "");
  p->AddRow("1", true);
  EXPECT_EQ(p->Text(), "");
  p->AddRow("2", false);
  EXPECT_EQ(p->Text(), "2");
  EXPECT_EQ(changes, before);
  EXPECT_FALSE(p->RowEnabled(1));
  EXPECT_TRUE(p->RowEnabled(0));
}

TEST_F(PopupTest, IndicesOutsideTheRowsDoNothing) {
  auto* p = Make();
  AddSizes(*p);
  p->AddSeparator();
  p->SetListIndex(2);
  p->SetRowTag(1, std::string("twenty"));
  for (int32_t index : {-1, 4, 5, 1000, -1000, INT32_MAX, INT32_MIN}) {
    SCOPED_TRACE(index);
    p->RemoveRow(index);
    p->SetRowTag(index, 7);
    p->SetRowEnabled(index, false);
    EXPECT_FALSE(p->RowTag(index).has_value());
    EXPECT_FALSE(p->RowEnabled(index));
  }
  EXPECT_EQ(p->ListCount(), 4);
  EXPECT_EQ(p->Text(), "Large (24 x 24)");
  EXPECT_EQ(std::any_cast<std::string>(p->RowTag(1)), "twenty");
  EXPECT_FALSE(p->RowTag(0).has_value());  // rows start with no tag
  EXPECT_TRUE(p->RowEnabled(3));           // a separator row is "enabled"
  // The owner may shorten the public enabled flags; reads stay inside.
  p->bRowEnabled.clear();
  EXPECT_FALSE(p->RowEnabled(0));
  p->SetRowEnabled(0, true);
  p->RemoveRow(0);
  EXPECT_EQ(p->ListCount(), 3);
}

TEST_F(PopupTest, DrawsCaptionLeftAndArrowInTheRightSquare) {
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    UseScale(scale);
    auto* p = Make(155, 20);
    AddSizes(*p);
    p->SetListIndex(1);
    QImage shown = Painted(*p);
    PicturePtr b = p->pBuffer;
    ASSERT_NE(b, nullptr);
    const int w = 155 * scale, h = 20 * scale;
    ASSERT_EQ(b->Width(), w);
    // The caption starts half the height in and stays left of the arrow.
    Box caption = WhiteInk(b, 0, w - h);
    ASSERT_FALSE(caption.Empty());
    EXPECT_NEAR(caption.left, h / 2, 2 * scale);
    EXPECT_NEAR(caption.CentreY(), h / 2.0, 3 * scale);
    // Two white triangles in the square at the right end, centred on it.
    Box arrow = WhiteInk(b, w - h + 3, w);
    ASSERT_FALSE(arrow.Empty());
    EXPECT_NEAR(arrow.CentreX(), w - h / 2.0, 1.5 * scale);
    EXPECT_NEAR(arrow.CentreY(), h / 2.0, 1.5 * scale);
    EXPECT_NEAR(arrow.bottom - arrow.top + 1, 10 * scale, 2);
    // A divider at the square's second column, brightest in the middle.
    const int divider = w - h + 1;
    Color middle = PixelOf(b, divider, h / 2), body = PixelOf(b, divider + 2, h / 2);
    EXPECT_GT(middle.red, body.red + 60);
    EXPECT_LT(PixelOf(b, divider, 2).red, middle.red);
    // Clear outside the capsule, opaque inside, on screen too.
    EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(shown.pixel(w - 1, h - 1)), 0);
    EXPECT_EQ(qAlpha(shown.pixel(w / 2, h / 2)), 255);
    EXPECT_EQ(PixelOf(b, w / 2, 0), Color::FromHex(0x111111));
  }
}

TEST_F(PopupTest, LongCaptionIsShortenedBeforeTheArrow) {
  auto* p = Make(70, 20);
  p->AddRow("Medium (20 x 20) and then some more", true);
  p->SetListIndex(0);
  Painted(*p);
  Box caption = WhiteInk(p->pBuffer, 0, 70 - 20);
  ASSERT_FALSE(caption.Empty());
  EXPECT_LT(caption.right, 70 - 20);
  EXPECT_EQ(caption.bottom - caption.top < 14, true);  // one line
}

TEST_F(PopupTest, FocusRingAndDisabledLook) {
  auto* p = Make();
  AddSizes(*p);
  p->SetListIndex(0);
  Painted(*p);
  const Color ring = Color::RGB(200, 100, 0);  // from the test's highlight
  Focus(*p, true);
  EXPECT_TRUE(Near(PixelOf(p->pBuffer, 60, 1), ring, 1));
  p->SetEnabled(false);
  Painted(*p);
  EXPECT_FALSE(Near(PixelOf(p->pBuffer, 60, 1), ring, 40));
  EXPECT_EQ(MaskOf(p->pBuffer, 60, 10), Color::FromHex(0xBFBFBF));
  Focus(*p, false);
  p->SetEnabled(true);
  Painted(*p);
  EXPECT_FALSE(Near(PixelOf(p->pBuffer, 60, 1), ring, 40));
  EXPECT_EQ(MaskOf(p->pBuffer, 60, 10), Color::FromHex(0x000000));
}

TEST_F(PopupTest, TooSmallPopupsDrawNothing) {
  // clang-format off
  struct Case { int width, height, scale; bool draws; };
  const Case cases[] = {
    {155, 0, 1, false}, {155, 2, 1, false}, {155, 3, 1, true}, {155, 1, 2, false},
    {155, 2, 2, true}, {0, 20, 1, false}, {1, 3, 1, true}, {5, 40, 1, true},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " at " +
                 std::to_string(c.scale));
    UseScale(c.scale);
    auto* p = Make(c.width, c.height);
    AddSizes(*p);
    p->SetListIndex(2);
    Painted(*p);
    Focus(*p, true);
    p->SetEnabled(false);
    Painted(*p);
    p->Render();
    EXPECT_EQ(p->pBuffer != nullptr, c.draws);
  }
}
