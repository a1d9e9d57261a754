/*
 * Tests the small value helpers by feeding them fixed inputs and checking exact outputs. An
 * unbound Event answers its result type's default, number conversion saturates instead of
 * wrapping, and text parsing reads only a leading number. MemoryBlock switches byte order through
 * its LittleEndian field between calls, and Color and Random are checked for clamping, round trips
 * and seeded repeatability.
 */
#include <gtest/gtest.h>

#include <limits>

#include "framework/Color.h"
#include "framework/Event.h"
#include "framework/MemoryBlock.h"
#include "framework/Numbers.h"
#include "framework/Random.h"

TEST(Event, UnboundAnswersFalseAndBoundCalls) {
  Event<bool(int)> e;
  EXPECT_FALSE(e(3));
  e.Bind([](int x) { return x > 2; });
  EXPECT_TRUE(e(3));
  Event<void()> v;
  v();  // nothing happens
}

// Truncation goes toward zero, so -2.9 gives -2. Out-of-range values and infinity clamp to the
// int32 limits, and NaN gives 0.
TEST(Numbers, ToInt32TruncatesAndSaturates) {
  struct Case {
    double in;
    int32_t out;
  };
  const Case cases[] = {
      {2.9, 2},
      {-2.9, -2},
      {0.5, 0},
      {1e12, std::numeric_limits<int32_t>::max()},
      {-1e12, std::numeric_limits<int32_t>::min()},
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {std::numeric_limits<double>::infinity(), std::numeric_limits<int32_t>::max()}};
  for (const Case& c : cases) EXPECT_EQ(ToInt32(c.in), c.out) << c.in;
}

// Leading whitespace of any kind is skipped. "1e" stops at the bare exponent and yields 1, and
// words such as inf or nan yield 0.
TEST(Numbers, ValReadsTheLeadingNumber) {
  struct Case {
    const char* in;
    double out;
  };
  // clang-format off
  const Case cases[] = {
      {"", 0},
      {"42", 42},
      {"-7x", -7},
      {".25", 0.25},
      {"-.5", -0.5},
      {" 12", 12},
      {"\n12\n", 12},
      {"\r\n\t\v\f 12", 12},
      {"\n", 0},
      {"abc", 0},
      {"inf", 0},
      {"nan", 0},
      {"1e3", 1000},
      {"1e", 1},
      {"+3", 3},
      {"1e999", std::numeric_limits<double>::max()},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(Val(c.in), c.out) << c.in;
  // 99999999999 exceeds 2147483647, so CLong clamps to the maximum.
  EXPECT_EQ(CLong("99999999999"), std::numeric_limits<int32_t>::max());
}

TEST(MemoryBlock, ByteOrders) {
  MemoryBlock m(8);
  EXPECT_TRUE(m.LittleEndian);
  m.SetUInt16Value(0, 0x1234);
  EXPECT_EQ(m.Byte(0), 0x34);
  EXPECT_EQ(m.Byte(1), 0x12);
  m.LittleEndian = false;
  // In big-endian order, -2 (0xFFFFFFFE) is stored at bytes 2..5 as FF FF FF FE.
  m.SetInt32Value(2, -2);
  EXPECT_EQ(m.Byte(2), 0xFF);
  EXPECT_EQ(m.Byte(5), 0xFE);
  EXPECT_EQ(m.Int32Value(2), -2);
  // Bytes 0x34 then 0x12, now read big-endian, give 0x3412.
  EXPECT_EQ(m.UInt16Value(0), 0x3412);
  m.SetDoubleValue(0, 1.5);
  EXPECT_EQ(m.DoubleValue(0), 1.5);
  // 1.5 as an IEEE double is 0x3FF8000000000000.
  EXPECT_EQ(m.Byte(0), 0x3F);  // big-endian sign and exponent first
  // Outside the block: reads 0, writes nothing.
  EXPECT_EQ(m.Int32Value(6), 0);
  // Bytes 7..10 run past the 8-byte block, so nothing is written, and the serialised form must
  // still round-trip.
  m.SetInt32Value(7, 5);
  EXPECT_EQ(MemoryBlock::FromString(m.ToString()).ToString(), m.ToString());
}

TEST(Color, ClampsComponents) {
  EXPECT_EQ(Color::RGB(-5, 256, 300), Color::RGB(0, 255, 255));
  EXPECT_NE(Color::RGB(1, 2, 3), Color::RGB(1, 2, 4));
}

TEST(Color, HsvRoundTrips) {
  const Color colours[] = {Color::RGB(255, 0, 0),   Color::RGB(0, 255, 0),
                           Color::RGB(0, 0, 255),   Color::RGB(255, 128, 0),
                           Color::RGB(40, 90, 200), Color::RGB(128, 128, 128)};
  for (Color c : colours) {
    Color back = Color::HSV(c.Hue(), c.Saturation(), c.Value());
    EXPECT_NEAR(back.red, c.red, 1);
    EXPECT_NEAR(back.green, c.green, 1);
    EXPECT_NEAR(back.blue, c.blue, 1);
  }
  EXPECT_DOUBLE_EQ(Color::RGB(0, 255, 0).Hue(), 1.0 / 3.0);
  // Grey has no hue, and it reads as 0.
  EXPECT_EQ(Color::RGB(90, 90, 90).Hue(), 0.0);
  // A hue of 1.0 wraps around to red, the same as 0.
  EXPECT_EQ(Color::HSV(1.0, 1, 1), Color::RGB(255, 0, 0));
}

TEST(Random, SameSeedSameSequenceOnEveryMachine) {
  Random a(12345), b(12345);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Next32(), b.Next32());
  Random fixed(1);
  // Pinned values: a change of generator would change every saved replay.
  EXPECT_EQ(fixed.Next32(), 2433363436u);
  EXPECT_EQ(fixed.InRange(1, 6), 5);
}

TEST(Random, RangesAreInclusiveAndNumberBelowOne) {
  Random r(7);
  bool sawLow = false, sawHigh = false;
  // With 2000 draws over five values, both ends of the inclusive range are expected to show up.
  for (int i = 0; i < 2000; ++i) {
    int32_t v = r.InRange(-2, 2);
    ASSERT_GE(v, -2);
    ASSERT_LE(v, 2);
    sawLow |= v == -2;
    sawHigh |= v == 2;
    double n = r.Number();
    ASSERT_GE(n, 0.0);
    ASSERT_LT(n, 1.0);
  }
  EXPECT_TRUE(sawLow && sawHigh);
}
