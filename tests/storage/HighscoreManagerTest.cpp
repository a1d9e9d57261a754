/*
 * Tests the high-score table, which lives in the static vector HighscoreManager::dEntry. AddScore
 * turns a board into a marked row, TrimList sorts and cuts the table, StoreScores writes it as
 * nested binary KeyList bytes, and LoadScores replaces the table from such bytes. Most tests fill
 * dEntry directly, store it, load it back, and compare the names and star marks that Names prints.
 * Because the table is shared static state, the fixture clears it before each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "framework/BinaryStream.h"
#include "framework/Date.h"
#include "storage/EasyPreferenceManager.h"
#include "storage/HighscoreManager.h"
#include "storage/KeyList.h"
#include "storage/StorageTestSupport.h"

namespace {

// The board's public state, as the table reads it.
struct FakeBoard {
  // AddScore reads these fields in brace order: score, level, lines, time, width and height. So
  // {1200, 3, 25, 7200, 20, 20} is the Ann game described above AnnBytes.
  int32_t score, Level, linesCleared, iGameTotalTime, FieldWidth, FieldHeight;
};

// Gives a fixed date and user mark, and the board size "20x20", which is one of the sizes
// LoadScores keeps. This lets rows built here survive a store-and-load round trip.
HighscoreEntry Row(const std::string& name, int32_t score) {
  HighscoreEntry e;
  e.name = name;
  e.score = score;
  e.user = true;
  e.date = 3900000000.0;
  e.size = "20x20";
  return e;
}

// Every name is followed by a comma, including the last, and new rows carry a star. An empty table
// gives "".
std::string Names() {
  std::string out;
  for (const auto& e : HighscoreManager::dEntry) out += e.name + (e.isNew ? "*" : "") + ",";
  return out;
}

// One entry: name Ann, score 1200, entered here, ten-digit date, 7200
// ticks, level 3, 25 lines, 20 x 20.
std::string AnnBytes(const std::string& dateDigits) {
  // The date item's header announces ten bytes of content, so dateDigits must be exactly ten long;
  // the caller asserts that before comparing.
  return Hex("01 01 69 37") + Hex("01") + Hex("01 6E 03 41 6E 6E") + Hex("01 73 04 31 32 30 30") +
         Hex("01 75 01 74") + Hex("01 64 0A") + dateDigits + Hex("01 74 04 37 32 30 30") +
         Hex("01 4C 01 33") + Hex("01 65 02 32 35") + Hex("01 62 05 32 30 78 32 30");
}

// A row's board item, 20 x 20.
const std::string kBoardItem = Hex("01 62 05 32 30 78 32 30");

class HighscoreTest : public ::testing::Test {
 protected:
  void SetUp() override { HighscoreManager::dEntry.clear(); }
};

}  // namespace

TEST_F(HighscoreTest, AddScoreStoresTheExampleBytesAndWritesThePreferences) {
  // Ann is the first score, so she becomes the only row and is marked new.
  HighscoreManager::AddScore("Ann", FakeBoard{1200, 3, 25, 7200, 20, 20});
  ASSERT_EQ(HighscoreManager::dEntry.size(), 1u);
  const HighscoreEntry& e = HighscoreManager::dEntry[0];
  EXPECT_TRUE(e.isNew);
  EXPECT_TRUE(e.user);
  EXPECT_EQ(e.date, Date().TotalSeconds());
  // The stored form of the date is StrLong's text of it, as the StrLong test below shows for whole
  // numbers.
  std::string digits = EasyPreferenceManager::StrLong(e.date);
  ASSERT_EQ(digits.size(), 10u);
  std::string stored = HighscoreManager::StoreScores();
  EXPECT_EQ(stored.size(), 59u);
  EXPECT_EQ(stored, AnnBytes(digits));

  // The file was written at once and holds the table.
  auto file = BinaryStream::ReadAll(EasyPreferenceManager::GetPrefFile(false), 1 << 20);
  ASSERT_TRUE(file);
  KeyList prefs;
  prefs.AddData(*file);
  EXPECT_EQ(prefs.GetItem("HighscoreList"), stored);

  // Bo scores lower and so sorts after Ann. The new mark moves to Bo, and his 24 x 24 board is
  // stored as "24x24".
  HighscoreManager::AddScore("Bo", FakeBoard{10, 1, 0, 0, 24, 24});
  EXPECT_EQ(HighscoreManager::dEntry[1].size, "24x24");
  EXPECT_EQ(Names(), "Ann,Bo*,");
}

// The table starts full: 101 rows scored 1010 down to 10, with the first one marked new so the
// test can see that the old mark is cleared.
TEST_F(HighscoreTest, TableKeepsTheHighest101) {
  struct Case {
    const char* name;
    int32_t added;
    int32_t lowestLeft;
    bool newEntryKept;
  };
  for (Case c : {Case{"lower than all", 5, 10, false},
                 {"in the middle", 505, 20, true},
                 {"ties the lowest", 10, 10, false}}) {
    SCOPED_TRACE(c.name);
    HighscoreManager::dEntry.clear();
    // For example, i = 101 gives 1010 and i = 1 gives 10, so 10 is the lowest before the add.
    for (int i = 101; i >= 1; --i) HighscoreManager::dEntry.push_back(Row("r", i * 10));
    HighscoreManager::dEntry[0].isNew = true;
    // 5 falls below every row and is dropped. 505 lands between 510 and 500 and pushes 10 out,
    // leaving 20 lowest. 10 ties the lowest row and sorts after it, so it is the 102nd row and is
    // cut.
    HighscoreManager::AddScore("new", FakeBoard{c.added, 1, 1, 1, 20, 20});
    const auto& table = HighscoreManager::dEntry;
    ASSERT_EQ(table.size(), 101u);
    EXPECT_EQ(table.back().score, c.lowestLeft);
    EXPECT_TRUE(std::is_sorted(table.begin(), table.end(),
                               [](auto& a, auto& b) { return a.score > b.score; }));
    int marked = static_cast<int>(
        std::count_if(table.begin(), table.end(), [](auto& e) { return e.isNew; }));
    EXPECT_EQ(marked, c.newEntryKept ? 1 : 0);
  }
  // TrimList(n) keeps n + 1 rows, so -1 keeps none.
  HighscoreManager::TrimList(-1);
  EXPECT_TRUE(HighscoreManager::dEntry.empty());
}

TEST_F(HighscoreTest, SortKeepsStoredOrderForEqualScoresAndCopesWithExtremes) {
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  // The three scores of 5 are stored in the order a, b, c. The int32 minimum and maximum check
  // that the comparison still orders the extremes.
  HighscoreManager::dEntry = {Row("a", 5), Row("low", kMin), Row("b", 5), Row("high", kMax),
                              Row("c", 5)};
  // With 5 rows, a limit of 100 cuts nothing and only sorts; the sort is stable, so a, b and c
  // keep their order.
  HighscoreManager::TrimList(100);
  EXPECT_EQ(Names(), "high,a,b,c,low,");
  // TrimList(1) keeps two rows, the highest and the first of the ties.
  HighscoreManager::TrimList(1);
  EXPECT_EQ(Names(), "high,a,");
}

TEST_F(HighscoreTest, StoreThenLoadKeepsEveryFieldButTheNewMark) {
  // The explicit length 7 keeps the embedded NUL. The name also holds non-ASCII bytes and angle
  // brackets, which the binary form must carry unchanged.
  HighscoreEntry odd = Row(std::string("N\0\xC3\xA9<x>", 7), -40);
  odd.user = false;
  odd.isNew = true;
  // The fraction .25 checks that the date's stored text keeps its decimal part.
  odd.date = 3900000000.25;
  odd.gt = 123456789;
  odd.level = 10;
  odd.Lines = 0;
  odd.size = "24x24";
  HighscoreEntry big = Row("Big", std::numeric_limits<int32_t>::max());
  HighscoreManager::dEntry = {big, odd};
  std::string stored = HighscoreManager::StoreScores();
  auto before = HighscoreManager::dEntry;

  // The loaded rows must match before field by field except isNew, which is not stored, so every
  // loaded row comes back unmarked.
  ASSERT_TRUE(HighscoreManager::LoadScores(stored));
  ASSERT_EQ(HighscoreManager::dEntry.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const auto &a = before[i], &b = HighscoreManager::dEntry[i];
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.score, b.score);
    EXPECT_FALSE(b.isNew);
    EXPECT_EQ(a.user, b.user);
    EXPECT_EQ(a.date, b.date);
    EXPECT_EQ(a.gt, b.gt);
    EXPECT_EQ(a.level, b.level);
    EXPECT_EQ(a.Lines, b.Lines);
    EXPECT_EQ(a.size, b.size);
  }
  // Storing the loaded table again gives identical bytes, so the stored form is fully determined
  // by the fields.
  EXPECT_EQ(HighscoreManager::StoreScores(), stored);

  // An entry not made here has no "u" item.
  KeyList outer;
  outer.BinaryFormat = true;
  outer.AddData(stored);
  KeyList row;
  row.BinaryFormat = true;
  // The rows are the outer items in table order: big sorts first at index 0, so odd is item 1.
  row.AddData(outer.GetItem(1));
  EXPECT_FALSE(row.HasItem("u"));
  EXPECT_EQ(row.GetItem("e"), "");  // 0 is stored as empty text
}

TEST_F(HighscoreTest, EmptyTablesAndForeignItems) {
  // An empty table stores as the single width byte that an optimised writer emits.
  EXPECT_EQ(HighscoreManager::StoreScores(), Hex("01"));
  struct Case {
    const char* name;
    std::string stored;
    std::string names;
    bool userMarks;  // of the first row
  };
  Case cases[] = {
      {"empty text", "", "", false},
      {"no rows", Hex("01"), "", false},
      {"other outer keys", Hex("01 01 78 02 01 00 01 69 0D 01 01 6E 01 41") + kBoardItem, "A,",
       false},
      {"any non-empty u", Hex("01 01 69 11 01 01 6E 01 41 01 75 01 78") + kBoardItem, "A,", true},
      {"empty u", Hex("01 01 69 10 01 01 6E 01 41 01 75 00") + kBoardItem, "A,", false},
  };
  for (const auto& c : cases) {
    // Each case starts from a stale row to show that LoadScores replaces the table rather than
    // adding to it.
    HighscoreManager::dEntry = {Row("stale", 1)};
    EXPECT_TRUE(HighscoreManager::LoadScores(c.stored)) << c.name;
    EXPECT_EQ(Names(), c.names) << c.name;
    if (!HighscoreManager::dEntry.empty()) {
      EXPECT_EQ(HighscoreManager::dEntry[0].user, c.userMarks) << c.name;
    }
  }
}

// Every writer stores the table sorted, so its first rows are its highest:
// no more rows are read than the table keeps.
TEST_F(HighscoreTest, LargeStoredTableLoadsAsItsFirstRowsInOrder) {
  // Scores (i * 37) % 50 repeat: i = 0, 1, 2 give 0, 37, 24. The many ties therefore test that
  // equal scores keep their stored order.
  for (bool sorted : {true, false}) {
    for (int rows : {150, 1000}) {
      SCOPED_TRACE(std::to_string(rows) + (sorted ? " sorted" : " in no order"));
      HighscoreManager::dEntry.clear();
      for (int i = 0; i < rows; ++i) {
        HighscoreManager::dEntry.push_back(Row("r" + std::to_string(i), (i * 37) % 50));
      }
      auto sort = [](std::vector<HighscoreEntry>& table) {
        std::stable_sort(table.begin(), table.end(),
                         [](auto& a, auto& b) { return a.score > b.score; });
      };
      if (sorted) sort(HighscoreManager::dEntry);
      // The expected table is the first 101 stored rows, stably sorted. StoreScores writes dEntry
      // in its current order, so an unsorted table loads as its first 101 rows put in order.
      std::vector<HighscoreEntry> expected(HighscoreManager::dEntry.begin(),
                                           HighscoreManager::dEntry.begin() + 101);
      sort(expected);
      ASSERT_TRUE(HighscoreManager::LoadScores(HighscoreManager::StoreScores()));
      ASSERT_EQ(HighscoreManager::dEntry.size(), 101u);
      for (size_t i = 0; i < 101; ++i) {
        EXPECT_EQ(HighscoreManager::dEntry[i].name, expected[i].name) << i;
      }
    }
  }
}

TEST_F(HighscoreTest, DamagedTablesEndTheReadingAndSaySo) {
  HighscoreManager::dEntry = {Row("A", 3), Row("B", 2), Row("C", 1)};
  // Three rows, A, B and C, at width 1.
  std::string good = HighscoreManager::StoreScores();
  KeyList rows;
  rows.BinaryFormat = true;
  rows.AddData(good);
  // The last row's outer item is 3 bytes of header plus its content: the key-length byte, the key
  // "i" and a one-byte length.
  size_t lastRow = 3 + rows.GetItem(2).size();
  struct Case {
    const char* name;
    std::string stored;
    std::string names;
    size_t messages;
  };
  // The results: a cut or half-announced last row drops that row with no message. An unknown outer
  // format reads nothing and reports once. An unknown inner format skips only that row and reports
  // it. A negative four-byte length ends the reading silently. A row whose inner item is cut still
  // loads, with an empty name. Each case makes LoadScores return false.
  Case cases[] = {
      {"last row cut short", good.substr(0, good.size() - 1), "A,B,", 0},
      // Announces a row "i" that never comes.
      {"only a row's key", good.substr(0, good.size() - lastRow) + Hex("01 69"), "A,B,", 0},
      {"unknown outer format", Hex("09") + good.substr(1), "", 1},
      {"unknown row format", Hex("01 01 69 03 07 01 6E 01 69 0D 01 01 6E 01 42") + kBoardItem, "B,",
       1},
      {"negative four-byte length", Hex("04 01 69 80 00 00 00 01 6E"), "", 0},
      {"row whose inner item is cut", Hex("01 01 69 0C 01") + kBoardItem + Hex("01 6E 05"), ",", 0},
  };
  for (const auto& c : cases) {
    MessageCatcher catcher;
    EXPECT_FALSE(HighscoreManager::LoadScores(c.stored)) << c.name;
    EXPECT_EQ(Names(), c.names) << c.name;
    EXPECT_EQ(catcher.messages.size(), c.messages) << c.name;
  }
}

// Only the game's own boards make rows: a row of any other size text is
// no game of this program and is left out of the table.
TEST_F(HighscoreTest, RowWhoseBoardIsNoneOfTheGamesSizesIsDropped) {
  // clang-format off
  const std::pair<std::string, bool> sizes[] = {
      {"16x16", true}, {"20x20", true}, {"24x24", true},
      {"", false}, {"x", false}, {"999999x999999", false}, {"20x16", false}, {"12x12", false},
      {"20X20", false}, {" 20x20", false}, {"20x20 ", false}, {"020x20", false},
      {std::string("20x20\0", 6), false},
  };
  // clang-format on
  for (const auto& [size, kept] : sizes) {
    SCOPED_TRACE("'" + size + "'");
    // The row under test sits between two good rows, so a dropped row must leave both neighbours
    // in place.
    HighscoreManager::dEntry = {Row("above", 3), Row("row", 2), Row("below", 1)};
    HighscoreManager::dEntry[1].size = size;
    MessageCatcher catcher;
    // A dropped row is no damage: the load still succeeds and nothing is reported.
    EXPECT_TRUE(HighscoreManager::LoadScores(HighscoreManager::StoreScores()));
    EXPECT_EQ(Names(), kept ? "above,row,below," : "above,below,");
    EXPECT_TRUE(catcher.messages.empty());
  }
}
