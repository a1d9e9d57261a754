/*
 * Checks CutToCharacters, which turns any byte string into at most n characters of well-formed
 * UTF-8. A table of fixed inputs shows that malformed bytes are decoded to replacement characters
 * first, and those count against the limit like any other character. A seeded random run then
 * checks that, whatever the bytes, Qt reads the result back unchanged and finds no more than n
 * code points in it.
 */
#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <random>
#include <string>

#include "framework/CutToCharacters.h"

namespace {

const std::string kR = "\xEF\xBF\xBD";  // U+FFFD

// Joins n copies of text. When n is zero or negative the loop never runs, so the result is empty.
std::string Times(int n, const std::string& text) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

}  // namespace

TEST(CutToCharacters, DecodesFirstThenCuts) {
  // Each row gives a label for the trace, the input bytes, the character limit n and the exact
  // bytes expected back. The limit counts decoded characters, not bytes. For example, the
  // five-byte input made of two two-byte characters around 't' keeps three bytes when n = 2, and
  // the 1 << 20 = 1,048,576 stray bytes cut to 64 replacement characters, which is 192 bytes.
  struct Row {
    const char* what;
    std::string text;
    size_t n;
    std::string cut;
  };
  // clang-format off
  const Row rows[] = {
      {"short",                  "1.3",                          64, "1.3"},
      {"long",                   std::string(70, 'a'),           64, std::string(64, 'a')},
      {"two-byte characters",    "\xc3\xa9t\xc3\xa9",            2,  "\xc3\xa9t"},
      {"four bytes kept whole",  "ab\xf0\x9f\x8e\xae" "cd",      3,  "ab\xf0\x9f\x8e\xae"},
      {"four bytes left out",    "ab\xf0\x9f\x8e\xae" "cd",      2,  "ab"},
      {"stray continuations",    "\x80\x80x",                    1,  kR},
      {"each stray one counts",  "\x80\x80x",                    3,  kR + kR + "x"},
      {"a megabyte of them",     std::string(1 << 20, '\x80'),   64, Times(64, kR)},
      {"broken off sequence",    "\xe2\x82x",                    2,  kR + "x"},
      {"broken off at the end",  "a\xf0\x9f\x8e",                5,  "a" + kR},
      {"overlong",               "\xc0\xaf",                     5,  kR + kR},
      {"overlong three bytes",   "\xe0\x80\xaf",                 5,  Times(3, kR)},
      {"surrogate",              "\xed\xa0\x80",                 5,  Times(3, kR)},
      {"past the last",          "\xf4\x90\x80\x80",             5,  Times(4, kR)},
      {"bytes never used",       "\xf5\xff\xfe",                 5,  Times(3, kR)},
      {"the last there is",      "\xf4\x8f\xbf\xbf",             5,  "\xf4\x8f\xbf\xbf"},
      {"a zero byte",            std::string("a\0b", 3),         5,  std::string("a\0b", 3)},
      {"empty",                  "",                             64, ""},
      {"nothing kept",           "abc",                          0,  ""},
  };
  // clang-format on
  for (const Row& row : rows) {
    // Every row shares one EXPECT line, so the row's name is what tells the failures apart.
    SCOPED_TRACE(row.what);
    EXPECT_EQ(CutToCharacters(row.text, row.n), row.cut);
  }
}

// This is a property check. Whatever bytes come in, the result must be valid UTF-8 and no longer
// than n characters.
TEST(CutToCharacters, AnyBytesGiveWellFormedTextOfAtMostNCharacters) {
  // A fixed seed draws the same 2000 inputs on every run, so a failure reproduces.
  std::mt19937 random(20261214);
  // Bytes drawn mostly from the ranges UTF-8 is made of.
  const unsigned char kBytes[] = {'a',  0x00, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0,
                                  0xC2, 0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
  for (int round = 0; round < 2000; ++round) {
    // Lengths run from 0 to 199 bytes.
    std::string text(random() % 200, '\0');
    for (char& c : text) {
      // One byte in four is drawn from all 256 values, and the rest come from kBytes.
      c = static_cast<char>(random() % 4 == 0 ? random() % 256 : kBytes[random() % sizeof(kBytes)]);
    }
    // n runs from 0 to 69, so most inputs get cut and n = 0 is covered too.
    const size_t n = random() % 70;
    const std::string cut = CutToCharacters(text, n);
    // Qt replaces anything malformed while decoding, so ill-formed output would no longer match
    // cut byte for byte.
    const QString shown = QString::fromUtf8(cut.data(), static_cast<qsizetype>(cut.size()));
    // The input is traced as hex because the raw bytes may not print.
    SCOPED_TRACE(QByteArray::fromStdString(text).toHex().toStdString());
    // Well-formed: the toolkit reads it back byte for byte.
    ASSERT_EQ(shown.toStdString(), cut);
    // toUcs4 counts code points, which is the unit the limit is in. QString's own size counts
    // UTF-16 units and would count a four-byte character twice.
    ASSERT_LE(static_cast<size_t>(shown.toUcs4().size()), n);
  }
}
