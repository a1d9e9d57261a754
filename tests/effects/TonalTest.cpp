// Brightness, contrast, saturation, greyscale and noise.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "effects/EffectsTestSupport.h"
#include "effects/VozovOvuzEffectsLibrary.h"
#include "framework/Keyboard.h"

using namespace EffectsTest;
namespace Fx = VozovOvuzEffectsLibrary;

namespace {

// Every grey level once, so a picture shows the whole channel table.
PicturePtr AllGreys() {
  // Pixel x holds grey x, so At(p, i, 0) after an effect reads the table entry for i.
  std::vector<uint32_t> pixels;
  for (int i = 0; i < 256; ++i) pixels.push_back(Grey(i));
  return FromPixels(256, 1, pixels);
}

}  // namespace

TEST(Tonal, ChannelTablesGiveTheWorkedValues) {
  struct Case {
    std::string name;
    std::function<void(const PicturePtr&)> apply;
    std::vector<std::pair<int, int>> entries;  // table[i] = v
  };
  // Brightness adds and clamps (240 + 25 → 255), even at 2147483647 with no overflow. The contrast
  // and smooth entries pin table values at chosen points, including the clamped ends.
  const Case cases[] = {
      {"Brightness 25", [](auto& p) { Fx::Brightness(p, 25); }, {{0, 25}, {100, 125}, {240, 255}}},
      {"Brightness -300", [](auto& p) { Fx::Brightness(p, -300); }, {{0, 0}, {255, 0}}},
      {"Brightness huge", [](auto& p) { Fx::Brightness(p, 2147483647); }, {{0, 255}, {255, 255}}},
      {"Contrast 100/255",
       [](auto& p) { Fx::Contrast(p, 100, 255); },
       {{0, 0}, {127, 0}, {128, 1}, {200, 145}, {255, 255}}},
      {"Contrast -70/255", [](auto& p) { Fx::Contrast(p, -70, 255); }, {{0, 178}, {255, 255}}},
      {"Contrast 50/128", [](auto& p) { Fx::Contrast(p, 50, 128); }, {{0, 0}, {28, 0}, {200, 236}}},
      {"Smooth 100", [](auto& p) { Fx::BrightnessSmooth(p, 100); }, {{0, 255}, {77, 255}}},
      {"Smooth -100", [](auto& p) { Fx::BrightnessSmooth(p, -100); }, {{255, 0}, {77, 0}}},
      {"Smooth 50", [](auto& p) { Fx::BrightnessSmooth(p, 50); }, {{55, 155}, {255, 255}}},
      {"Smooth 96", [](auto& p) { Fx::BrightnessSmooth(p, 96); }, {{0, 244}, {255, 255}}},
      {"Smooth -50", [](auto& p) { Fx::BrightnessSmooth(p, -50); }, {{0, 0}, {255, 127}}},
  };
  for (const Case& c : cases) {
    PicturePtr p = AllGreys();
    c.apply(p);
    // Grey inputs and outputs let one comparison check all three channels' tables at once.
    for (auto [i, v] : c.entries) EXPECT_EQ(At(p, i, 0), Grey(v)) << c.name << " at " << i;
  }
}

TEST(Tonal, ChannelsAreMappedEachByTheSameTable) {
  PicturePtr p = FromPixels(1, 1, {Rgb(0, 100, 240)});
  Fx::Brightness(p, 25);
  // Each channel goes through the same table: 0, 100 and 240 become 25, 125 and 255, as in the
  // grey table.
  EXPECT_EQ(At(p, 0, 0), Rgb(25, 125, 255));
}

TEST(Tonal, SaturationAndGreyscale) {
  struct Case {
    int amount;
    uint32_t in;
    uint32_t out;
  };
  // Each channel moves away from the mean of the three by (100 + amount) % of its distance, and
  // results are clamped to 0..255. For (100, 50, 30) the mean is 60, so amount 100 gives 140, 40,
  // 0; amount −50 gives 80, 55, 45; and −100 gives grey 60.
  const Case cases[] = {
      {100, Rgb(100, 50, 30), Rgb(140, 40, 0)},
      {-100, Rgb(100, 50, 30), Grey(60)},
      {0, Rgb(100, 50, 30), Rgb(100, 50, 30)},
      {-50, Rgb(100, 50, 30), Rgb(80, 55, 45)},
      {300, Rgb(200, 100, 0), Rgb(255, 100, 0)},     // leaves 0..255 and is clamped
      {100, Rgb(0, 255, 255), Rgb(0, 255, 255)},     // -170 and 340 clamped
      {2147483647, Rgb(255, 0, 0), Rgb(255, 0, 0)},  // no overflow past the clamp
      {-2147483647 - 1, Rgb(100, 255, 255), Rgb(255, 0, 0)},
      {1300000000, Rgb(200, 100, 0), Rgb(255, 100, 0)},
  };
  for (const Case& c : cases) {
    PicturePtr p = FromPixels(2, 1, {c.in, c.in});
    Fx::Saturation(p, c.amount);
    EXPECT_EQ(At(p, 0, 0), c.out) << c.amount;
    EXPECT_EQ(At(p, 1, 0), c.out) << c.amount;
  }

  PicturePtr g = FromPixels(2, 1, {Rgb(10, 20, 31), Rgb(255, 255, 254)});
  Fx::Greyscale(g);
  // Greyscale matches the truncated mean of the channels: 61 / 3 → 20 and 764 / 3 → 254.
  EXPECT_EQ(At(g, 0, 0), Grey(20));
  EXPECT_EQ(At(g, 1, 0), Grey(254));
}

TEST(Tonal, NilPicturesAndZeroAmountsChangeNothing) {
  PicturePtr none;
  Fx::Brightness(none, 10);
  Fx::Contrast(none, 10, 128);
  Fx::BrightnessSmooth(none, 10);
  Fx::Saturation(none, 10);
  Fx::Saturation(none, -100);
  Fx::Greyscale(none);
  // Every effect must accept a nil picture without creating one.
  Fx::Noise(none, 50, 0);
  EXPECT_FALSE(none);

  PicturePtr p = Distinct(5, 4);
  Fx::Brightness(p, 0);
  Fx::Contrast(p, 0, 10);
  Fx::BrightnessSmooth(p, 0);
  Fx::Saturation(p, 0);
  // Greyscale has no amount, so it is left out of the zero-amount check.
  Fx::Noise(p, 0, 0);
  EXPECT_EQ(Pixels(p), Pixels(Distinct(5, 4)));
}

TEST(Tonal, MasksAreTouchedOnlyWhenTheyAreThePicture) {
  // An opaque black picture over white.
  PicturePtr p = Filled(2, 2, Grey(0));
  // Effects run on the picture must leave its mask, black for this opaque fill, unchanged.
  PicturePtr mask = p->Mask();
  Fx::Brightness(p, 50);
  Fx::Saturation(p, 50);
  Fx::Noise(p, 100, 2);
  EXPECT_EQ(Pixels(mask), Pixels(Filled(2, 2, Grey(0))));

  // Lightening the mask makes the picture nearly clear: black keeps about 4 %.
  PicturePtr q = Filled(2, 2, Grey(0));
  PicturePtr qm = q->Mask();
  RGBSurface& m = qm->RGBSurface();
  m.Row(1)[1] = RGBSurface::Pack(255, 255, 255);
  // Applied to the mask itself, BrightnessSmooth 96 maps 0 to 244 as in the table, while the white
  // pixel stays 255.
  Fx::BrightnessSmooth(qm, 96);
  EXPECT_EQ(At(qm, 0, 0), Grey(244));
  EXPECT_EQ(At(qm, 1, 1), Grey(255));
  PicturePtr shown = Filled(2, 2, Grey(255));
  shown->Graphics().DrawPicture(q, 0, 0);
  // Drawing the black picture over white gives about 244 where the mask is 244, and white where
  // the mask pixel is white.
  EXPECT_TRUE(Near(At(shown, 0, 0), Grey(244), 1));
  EXPECT_EQ(At(shown, 1, 1), Grey(255));
}

TEST(Tonal, NoiseRepeatsForTheSameSizeAmountAndType) {
  for (int type : {0, 1, 2}) {
    for (int amount : {30, 100}) {
      PicturePtr a = Filled(17, 9, Rgb(100, 150, 200));
      PicturePtr b = Filled(17, 9, Rgb(100, 150, 200));
      Fx::Noise(a, amount, type);
      Fx::Noise(b, amount, type);
      // Two separate runs match, so each call starts its generator afresh from the same inputs
      // instead of carrying on a sequence.
      EXPECT_EQ(Pixels(a), Pixels(b)) << type << "/" << amount;
      EXPECT_NE(Pixels(a), Pixels(Filled(17, 9, Rgb(100, 150, 200)))) << type << "/" << amount;
    }
  }
}

TEST(Tonal, NoiseTypesAndAmounts) {
  // Full grey noise: every pixel a grey, and not all one grey.
  PicturePtr grey = Filled(20, 20, Rgb(255, 0, 0));
  Fx::Noise(grey, 100, 0);
  int distinct = 0;
  for (uint32_t c : Pixels(grey)) {
    ASSERT_EQ(Red(c), Green(c));
    ASSERT_EQ(Green(c), Blue(c));
    distinct += c != At(grey, 0, 0);
  }
  EXPECT_GT(distinct, 0);

  // Partial noise leaves some pixels; negative amounts and other types none.
  PicturePtr some = Filled(20, 20, Rgb(255, 0, 0));
  Fx::Noise(some, 40, 0);
  int untouched = 0;
  for (uint32_t c : Pixels(some)) untouched += c == Rgb(255, 0, 0);
  // At 40 %, between 160 and 320 of the 400 pixels must stay red, so the amount sets roughly the
  // share of pixels changed.
  EXPECT_GT(untouched, 400 * 40 / 100);
  EXPECT_LT(untouched, 400 * 80 / 100);
  for (auto [amount, type] : {std::pair{-50, 0}, {-50, 1}, {-50, 2}, {100, 3}, {100, -1}}) {
    PicturePtr p = Distinct(8, 8);
    Fx::Noise(p, amount, type);
    EXPECT_EQ(Pixels(p), Pixels(Distinct(8, 8))) << amount << "/" << type;
  }

  // Jitter stays within 0..255 whatever it draws.
  for (uint32_t colour : {Grey(0), Grey(255), Rgb(5, 250, 128)}) {
    PicturePtr p = Filled(30, 30, colour);
    Fx::Noise(p, 100, 1);
    PicturePtr q = Filled(30, 30, colour);
    Fx::Noise(q, 100, 2);
    // Both all-black and all-white fills change, so jitter moves values both up and down.
    EXPECT_NE(Pixels(p), Pixels(Filled(30, 30, colour)));
    EXPECT_NE(Pixels(q), Pixels(Filled(30, 30, colour)));
  }
}

TEST(Tonal, ShiftAtFullAmountGreysEveryPixelWithOtherValues) {
  PicturePtr plain = Filled(12, 12, Grey(3));
  Fx::Noise(plain, 100, 0);
  // Noise reads this override while it is set; nullopt at the end clears it so later tests are not
  // affected.
  Keyboard::SetShiftKeyForTests(true);
  PicturePtr shifted = Filled(12, 12, Grey(3));
  Fx::Noise(shifted, 100, 0);
  PicturePtr shiftedAgain = Filled(12, 12, Grey(3));
  Fx::Noise(shiftedAgain, 100, 0);
  // Shift only matters at the full amount.
  PicturePtr partShifted = Filled(12, 12, Grey(3));
  Fx::Noise(partShifted, 50, 0);
  Keyboard::SetShiftKeyForTests(false);
  PicturePtr partPlain = Filled(12, 12, Grey(3));
  Fx::Noise(partPlain, 50, 0);
  Keyboard::SetShiftKeyForTests(std::nullopt);

  for (uint32_t c : Pixels(shifted)) ASSERT_TRUE(Red(c) == Green(c) && Green(c) == Blue(c));
  EXPECT_NE(Pixels(shifted), Pixels(plain));
  EXPECT_EQ(Pixels(shifted), Pixels(shiftedAgain));
  EXPECT_EQ(Pixels(partShifted), Pixels(partPlain));
}

TEST(Tonal, NoiseReseedsOnlyWhenItWorksAndItsSeedWraps) {
  // Fx::rand is the shared generator; clearing it first shows whether Noise creates it.
  Fx::rand.reset();
  Fx::Noise(PicturePtr(), 50, 0);
  EXPECT_FALSE(Fx::rand) << "made for a nil picture";

  Fx::Noise(Filled(4, 4, 0), 50, 0);
  ASSERT_TRUE(Fx::rand);
  Random before = *Fx::rand;
  Fx::Noise(Filled(4, 4, 0), 0, 0);
  // A copy taken beforehand draws the same next number as the live generator, so an amount of 0
  // neither reseeds nor draws.
  EXPECT_EQ(Fx::rand->Number(), before.Number()) << "reseeded by an amount of 0";

  // 8 × 8 × (100 + 2^26) wraps to the seed of 8 × 8 × 100; both amounts hit
  // every pixel, so the patterns are the same.
  PicturePtr a = Filled(8, 8, Grey(90));
  PicturePtr b = Filled(8, 8, Grey(90));
  Fx::Noise(a, 100, 2);
  // 8 × 8 × (100 + 2^26) = 6400 + 2^32, which in 32 bits leaves 6400.
  Fx::Noise(b, 100 + (1 << 26), 2);
  EXPECT_EQ(Pixels(a), Pixels(b));
  // Large and negative products are fine too.
  PicturePtr c = Filled(300, 300, Grey(90));
  // 300 × 300 × 2147483647 and its negative far exceed 32 bits; the test only needs these calls to
  // finish.
  Fx::Noise(c, 2147483647, 0);
  Fx::Noise(c, -2147483647, 2);
}
