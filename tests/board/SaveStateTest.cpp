// The saved-game record: its bytes, saving and loading a game, and the
// records that are refused.

#include <algorithm>
#include <functional>
#include <sstream>
#include <utility>

#include "board/BoardTestSupport.h"
#include "framework/Clock.h"
#include "framework/Dialogs.h"
#include "storage/KeyList.h"

namespace {

// "02 00 1F" as bytes.
std::string Hex(const std::string& hex) {
  std::string bytes;
  std::istringstream in(hex);
  std::string byte;
  while (in >> byte) bytes.push_back(static_cast<char>(std::stoi(byte, nullptr, 16)));
  return bytes;
}

// Everything a record holds, as text.
std::string PlayState(TestBoard& b) {
  std::ostringstream o;
  // Each matrix flattens to its rows joined by slashes, so both its shape and its cells are
  // compared.
  auto matrix = [](const Array2D<bool>& m) {
    std::string s;
    for (const std::string& row : Rows(m)) s += row + "/";
    return s;
  };
  o << "field " << b.FieldWidth << "x" << b.FieldHeight << " bounds " << b.xBoardBounds << ","
    << b.yBoardBounds << "\nlevel " << b.Level << " score " << b.score << " time "
    << b.iGameTotalTime << " lines " << b.linesCleared << " rtr " << b.RotateToRight << " rt "
    << b.IsRotated << " cm " << b.CheatMode << "\ncurrent " << b.mCurrentPieceType << " at "
    << b.mCurrentX << "," << b.mCurrentY << " " << matrix(b.mCurrentPiece) << "\nnext "
    << b.mNextPieceType << " " << matrix(b.mNextPiece) << "\n";
  // Field cells are printed row by row, one character each, as '0' + value, with the eliminator
  // shown as 'e'.
  for (int32_t r = 0; r <= b.mBlockField.Ubound2(); ++r) {
    for (int32_t c = 0; c <= b.mBlockField.Ubound1(); ++c) {
      int32_t v = b.mBlockField(c, r);
      o << (v == GameCanvas::kEleminator ? 'e' : static_cast<char>('0' + v));
    }
    o << "\n";
  }
  return o.str();
}

// Everything a refused record must leave untouched.
std::string WholeState(TestBoard& b) {
  std::ostringstream o;
  // Besides the played state, this captures the running flag, start level, shape history, last
  // cycle tick, ghost setting, blink, grid state and the buffer's address, so even a reallocated
  // buffer counts as a change.
  o << PlayState(b) << "running " << b.mRunning << " start level " << b.mStartLevel << " history "
    << b.LastLastShapeNumber << "," << b.LastShapeNumber << " last cycle " << b.iGameLastCycleTick
    << " ghost " << b.ShowGhost << " animating " << b.IsAnimating() << " grid "
    << b.grid->GetState() << " buffer " << b.Buffer.get();
  return o.str();
}

using Items = std::vector<std::pair<std::string, std::string>>;

// A record as the game writes them, from its items in the given order.
std::string Record(const Items& items) {
  KeyList list;
  list.BinaryFormat = true;
  // With optimized lengths, KeyList picks the narrowest length width that fits the largest
  // content. The exact-bytes test shows the layout: one byte giving that width, then for each item
  // a one-byte key length, the key, a big-endian content length of that width, and the content.
  list.OptimizeBinaryLengthData = true;
  for (const auto& [key, content] : items) list.AddItem(key, content);
  return list.GetData();
}

// Replaces the first item with this key in place, keeping the order; a key not yet present is
// appended at the end.
void Set(Items& items, const std::string& key, const std::string& content) {
  for (auto& item : items) {
    if (item.first == key) {
      item.second = content;
      return;
    }
  }
  items.emplace_back(key, content);
}

void Remove(Items& items, const std::string& key) {
  // Drops every item with this key; a missing key leaves the list unchanged.
  std::erase_if(items, [&](const auto& item) { return item.first == key; });
}

// A 20 x 20 game made by hand: a StepUp falling at (5, 7), an Arch next,
// a few cells at the bottom.
Items HandMadeGame() {
  // Cells are stored row by row at row × width + column, so 19 * 20 + 1 is column 1 of the bottom
  // row.
  std::string cells(400, '\0');
  cells[19 * 20 + 0] = 1;
  cells[19 * 20 + 1] = 6;
  cells[19 * 20 + 19] = 10;
  cells[18 * 20 + 3] = 2;
  // A piece matrix is written as its last column index, its last row index, then one byte per
  // cell, row by row. np 02 01 is three wide and two tall, with rows 00 01 00 and 01 00 01, which
  // is .X. / X.X. Types 3 and 5 read back as kStepUp and kArch. The piece at (5, 7) spans columns
  // 5 to 7 and rows 7 to 8.
  return {
      {"lv", "4"},
      {"sc", "1234"},
      {"tm", "5678"},
      {"ln", "31"},
      {"rtr", "True"},
      {"rt", "True"},
      {"cm", "False"},
      {"bd", cells},
      {"np", Hex("02 01 00 01 00 01 00 01")},
      {"npt", "5"},
      {"cp", Hex("02 01 00 01 01 01 00 00")},
      {"cpt", "3"},
      {"px", "5"},
      {"py", "7"},
      {"fw", "20"},
      {"fh", "20"},
  };
}

// The board's save, read back into its items.
Items ItemsOf(const std::string& record) {
  KeyList list;
  list.BinaryFormat = true;
  list.AddData(record);
  Items items;
  // Items are listed in their stored order, so tests can check both the keys and their sequence.
  for (int32_t i = 0; i < list.ItemCount(); ++i) {
    items.emplace_back(list.GetItemKey(i), list.GetItem(i));
  }
  return items;
}

std::string Content(const std::string& record, const std::string& key) {
  KeyList list;
  list.BinaryFormat = true;
  list.AddData(record);
  // Reads a single item's content by key.
  return list.GetItem(key);
}

class SaveStateTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    // A second board on the same window; it plays and saves the games that the fixture's board
    // then loads.
    source = window.Add<TestBoard>();
    source->SetBounds(0, 0, 20, 20);
    source->RaiseOpen();
    messages.clear();
    // Messages are collected here so a test can check that none were shown, or exactly which ones.
    // TearDown removes the hook before the fixture and its list go away.
    SetMessageHookForTests([this](const std::string& m) { messages.push_back(m); });
  }
  void TearDown() override { SetMessageHookForTests(nullptr); }

  // A game on the source board, played a few steps in.
  void PlaySource(int32_t size, int64_t seed, int steps) {
    source->FieldWidth = source->FieldHeight = size;
    // Seeding the default generator before Start, and using a separate generator for the moves,
    // makes one seed replay the same game.
    Random::Default().Seed(seed);
    source->Start(1);
    Random play(seed);
    for (int i = 0; i < steps && source->Running(); ++i) Step(*source, play);
    // A blink still running is played out, so the game is not saved mid-clear.
    if (source->IsAnimating()) Clock::Advance(1000);
  }

  // One random step of play, as the window makes them.
  static void Step(TestBoard& b, Random& rnd) {
    // During a blink a step only advances one frame interval, 116 ms, and makes no move.
    if (b.IsAnimating()) {
      Clock::Advance(116);
      return;
    }
    // Values 7 to 12 all run a game cycle, so cycles are the most common step. Values 5 and 6 act
    // only one time in ten.
    switch (rnd.InRange(0, 12)) {
      case 0:
        b.MoveLeft();
        break;
      case 1:
        b.MoveRight();
        break;
      case 2:
        b.RotateLeft();
        break;
      case 3:
        b.RotateRight();
        break;
      case 4:
        b.DropPiece();
        break;
      case 5:
        if (rnd.InRange(0, 9) == 0) b.DoNextPieceIsEleminator();
        break;
      case 6:
        if (rnd.InRange(0, 9) == 0) {
          // The window's quarter turn after a clear.
          bool counterClockwise = b.RotateToRight ? b.IsRotated : !b.IsRotated;
          b.IsRotated = !b.IsRotated;
          b.grid->Rotate(0);
          counterClockwise ? b.RotateBoardLeft() : b.RotateBoardRight();
          b.UpdateToDimensions();
        }
        break;
      default:
        b.GameCycle();
        // The score and tick count move every cycle, so saved records carry non-zero figures.
        b.score += 7;
        Clock::AdvanceTicks(20);
        break;
    }
  }

  TestBoard* source = nullptr;
  std::vector<std::string> messages;
};

}  // namespace

TEST_F(SaveStateTest, ExactBytesOfASmallGame) {
  StartGame(16, 1);
  board->ClearField();
  board->mBlockField(3, 1) = 2;     // byte 1 x 16 + 3 = 19
  board->mBlockField(0, 15) = 6;    // byte 240
  board->mBlockField(15, 15) = 10;  // byte 255
  board->Level = 3;
  board->score = 0;
  board->iGameTotalTime = 1234;
  board->linesCleared = 25;
  board->RotateToRight = true;
  board->IsRotated = false;
  board->CheatMode = false;
  board->mNextPieceType = GameCanvas::kBar3;
  board->mNextPiece = TestBoard::ShapeMatrix(GameCanvas::kBar3);
  board->SetPiece(GameCanvas::kCorner3, 7, 0);

  std::string cells(256, '\0');
  cells[19] = 2;
  cells[240] = 6;
  cells[255] = 10;
  // Contents of 256 bytes take two-byte lengths throughout.
  const std::string items[] = {
      Hex("02") + "lv" + Hex("00 01") + "3",
      Hex("02") + "sc" + Hex("00 00"),  // 0 is written empty
      Hex("02") + "tm" + Hex("00 04") + "1234",
      Hex("02") + "ln" + Hex("00 02") + "25",
      Hex("03") + "rtr" + Hex("00 04") + "True",
      Hex("02") + "rt" + Hex("00 05") + "False",
      Hex("02") + "cm" + Hex("00 05") + "False",
      Hex("02") + "bd" + Hex("01 00") + cells,
      Hex("02") + "np" + Hex("00 05") + Hex("02 00 01 01 01"),
      Hex("03") + "npt" + Hex("00 01") + "1",
      Hex("02") + "cp" + Hex("00 06") + Hex("01 01 01 01 00 01"),
      Hex("03") + "cpt" + Hex("00 01") + "2",
      Hex("02") + "px" + Hex("00 01") + "7",
      Hex("02") + "py" + Hex("00 00"),
      Hex("02") + "fw" + Hex("00 02") + "16",
      Hex("02") + "fh" + Hex("00 02") + "16",
  };
  // The record opens with the length-width byte, 02 here, followed by the items in the game's
  // fixed order.
  std::string want = Hex("02");
  for (const std::string& item : items) want += item;
  const std::string before = WholeState(*board);
  EXPECT_EQ(board->SaveState(), want);
  EXPECT_EQ(WholeState(*board), before);  // saving changes nothing
  // Saving raises no events.
  EXPECT_TRUE(log.empty());
}

TEST_F(SaveStateTest, ContentsOfTheRecord) {
  struct Case {
    int32_t size;
    std::function<void(TestBoard&)> arrange;
    std::string key;
    std::function<void(const std::string&)> check;
  };
  const Case cases[] = {
      {20, [](TestBoard& b) { b.ClearField(), b.mBlockField(3, 1) = 4; }, "bd",
       [](const std::string& bd) {
         ASSERT_EQ(bd.size(), 400u);
         // Cell (3, 1) is byte 1 × 20 + 3 = 23.
         EXPECT_EQ(bd[23], 4);
         EXPECT_EQ(std::count(bd.begin(), bd.end(), '\0'), 399);
       }},
      {24, [](TestBoard& b) { b.ClearField(), b.mBlockField(23, 23) = 10; }, "bd",
       [](const std::string& bd) {
         // A 24 × 24 field is 576 bytes, and (23, 23) is the last of them, index 575.
         ASSERT_EQ(bd.size(), 576u);
         EXPECT_EQ(bd[575], 10);
       }},
      {20, [](TestBoard& b) { b.DoNextPieceIsEleminator(); }, "np",
       [](const std::string& np) { EXPECT_EQ(np, Hex("00 00 01")); }},
      {20, [](TestBoard& b) { b.SetPiece(GameCanvas::kGapBar, 2, 3); }, "cp",
       [](const std::string& cp) { EXPECT_EQ(cp, Hex("03 00 01 01 00 01")); }},
      {20,
       [](TestBoard& b) {
         b.SetPiece(GameCanvas::kArch, 2, 3);
         b.RotateRight();  // three tall, two wide: X. / .X / X.
       },
       "cp", [](const std::string& cp) { EXPECT_EQ(cp, Hex("01 02 01 00 00 01 01 00")); }},
      {16, [](TestBoard& b) { b.score = -5, b.Level = 0; }, "sc",
       [](const std::string& sc) { EXPECT_EQ(sc, "-5"); }},
      {16, [](TestBoard& b) { b.Level = 0; }, "lv",
       [](const std::string& lv) { EXPECT_EQ(lv, ""); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + " of a " + std::to_string(c.size) + " board");
    StartGame(c.size, 1);
    c.arrange(*board);
    std::string record = board->SaveState();
    std::vector<std::string> keys;
    for (const auto& item : ItemsOf(record)) keys.push_back(item.first);
    EXPECT_EQ(keys, (std::vector<std::string>{"lv", "sc", "tm", "ln", "rtr", "rt", "cm", "bd", "np",
                                              "npt", "cp", "cpt", "px", "py", "fw", "fh"}));
    // Even the smallest field, 16 × 16, takes 256 bytes, one more than a one-byte length can hold.
    EXPECT_EQ(record[0], 2);  // the field alone is over 255 bytes
    c.check(Content(record, c.key));
  }
}

TEST_F(SaveStateTest, RoundTripMidGameOnEveryBoardSize) {
  struct Case {
    int32_t size;
    int64_t seed;
    bool turned, cheat, oneCellNext, oneCellFalling;
  };
  const Case cases[] = {
      {16, 3, false, false, false, false},
      {20, 4, true, false, true, false},
      {24, 5, true, true, false, true},
      {20, 6, false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "size " << c.size << " seed " << c.seed);
    PlaySource(c.size, c.seed, 120);
    ASSERT_TRUE(source->Running());
    source->CheatMode = c.cheat;
    source->score = 98765;
    source->iGameTotalTime = 3 * 3600 * 60 + 17;
    if (c.turned) {
      source->RotateToRight = true;
      source->IsRotated = true;
      // Only the source is turned; the loaded board must still match its dimensions and cells.
      source->RotateBoardRight();
    }
    if (c.oneCellFalling) source->SetPiece(GameCanvas::kEleminator, 0, 0);
    if (c.oneCellNext) source->DoNextPieceIsEleminator();
    std::string record = source->SaveState();

    // The loading board first starts a different game on a different size, so everything compared
    // has to come from the record.
    StartGame(16, 7);
    board->ShowGhost = true;
    ASSERT_TRUE(board->LoadState(record));
    EXPECT_EQ(PlayState(*board), PlayState(*source));
    EXPECT_TRUE(board->Running());
    EXPECT_FALSE(board->IsAnimating());
    EXPECT_EQ(board->iGameLastCycleTick, 0);  // the first cycle adds no time
    // The restored level becomes the start level, so later lines cannot bring the level below it.
    EXPECT_EQ(board->mStartLevel, board->Level);
    EXPECT_EQ(board->LastShapeNumber, -1);
    EXPECT_EQ(board->LastLastShapeNumber, -1);
    EXPECT_TRUE(board->ShowGhost);  // not part of a game
    EXPECT_EQ(board->grid->Rotation, 0);
    EXPECT_EQ(board->grid->GetUboundHoriz(), c.size - 1);
    // Saving the loaded game gives back the same bytes.
    EXPECT_EQ(board->SaveState(), record);
    EXPECT_TRUE(messages.empty());
  }
}

TEST_F(SaveStateTest, LoadingRestartsThenRestoresQuietly) {
  Items items = HandMadeGame();
  Set(items, "lv", "6");
  Set(items, "ln", "9");
  StartGame(16, 1);
  // The board starts at level 1 on a 16 field; the record brings level 6 with 9 lines on a 20
  // field.
  ASSERT_TRUE(board->LoadState(Record(items)));
  // The start's two events come while the level is still 1; the restored
  // game is then drawn once more and raises nothing else.
  EXPECT_EQ(Events(), (std::vector<std::string>{"newlevel 1 nl=" + std::to_string(CuePlays("nl")),
                                                "scoreboard"}));
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "redraw");
  EXPECT_EQ(board->Level, 6);

  // A clear that takes the lines to 10 keeps the restored level.
  board->ClearField();
  // Row 19 is full except column 0, and the one-cell piece fills it, making one clear and 10
  // lines. By lines alone that would be level 2, but the restored start level of 6 holds.
  board->FillRow(19, 2, {0});
  board->SetPiece(GameCanvas::kEleminator, 0, 19);
  log.clear();
  board->GameCycle();
  Clock::Advance(1000);
  EXPECT_EQ(board->linesCleared, 10);
  EXPECT_EQ(board->Level, 6);
  // rfind with position 0 tests whether the event starts with "newlevel".
  for (const std::string& e : Events()) EXPECT_EQ(e.rfind("newlevel", 0), std::string::npos) << e;
}

TEST_F(SaveStateTest, AcceptedRecordsAndHowTheyRead) {
  struct Case {
    const char* name;
    std::function<void(Items&)> change;
    std::function<void(TestBoard&)> check;
  };
  // Every case loads into a 24 board started at level 2, so each checked value must come from the
  // record.
  const Case cases[] = {
      {"as made", [](Items&) {},
       [](TestBoard& b) {
         EXPECT_EQ(b.FieldWidth, 20);
         EXPECT_EQ(b.Level, 4);
         EXPECT_EQ(b.score, 1234);
         EXPECT_EQ(b.iGameTotalTime, 5678);
         EXPECT_EQ(b.linesCleared, 31);
         EXPECT_TRUE(b.RotateToRight);
         EXPECT_TRUE(b.IsRotated);
         EXPECT_FALSE(b.CheatMode);
         EXPECT_EQ(b.mCurrentPieceType, GameCanvas::kStepUp);
         EXPECT_EQ(Rows(b.mCurrentPiece), (std::vector<std::string>{".XX", "X.."}));
         EXPECT_EQ(b.mCurrentX, 5);
         EXPECT_EQ(b.mCurrentY, 7);
         EXPECT_EQ(b.mNextPieceType, GameCanvas::kArch);
         EXPECT_EQ(Rows(b.mNextPiece), (std::vector<std::string>{".X.", "X.X"}));
         EXPECT_EQ(b.mBlockField(1, 19), 6);
         EXPECT_EQ(b.mBlockField(19, 19), 10);
         EXPECT_EQ(b.mBlockField(3, 18), 2);
         EXPECT_EQ(b.mBlockField(2, 19), 0);
       }},
      {"items in another order", [](Items& items) { std::reverse(items.begin(), items.end()); },
       [](TestBoard& b) {
         EXPECT_EQ(b.score, 1234);
         EXPECT_EQ(b.mCurrentX, 5);
         EXPECT_EQ(b.mBlockField(19, 19), 10);
       }},
      {"counts and flags missing",
       [](Items& items) {
         // Missing counts and flags read as 0 and false.
         for (const char* key : {"lv", "sc", "tm", "ln", "rtr", "rt", "cm"}) Remove(items, key);
       },
       [](TestBoard& b) {
         EXPECT_EQ(b.Level, 0);
         EXPECT_EQ(b.score, 0);
         EXPECT_EQ(b.iGameTotalTime, 0);
         EXPECT_EQ(b.linesCleared, 0);
         EXPECT_FALSE(b.RotateToRight);
         EXPECT_FALSE(b.IsRotated);
         EXPECT_FALSE(b.CheatMode);
       }},
      {"zeros written empty",
       [](Items& items) {
         Set(items, "sc", "");
         Set(items, "px", "");
         Set(items, "py", "");
       },
       [](TestBoard& b) {
         EXPECT_EQ(b.score, 0);
         EXPECT_EQ(b.mCurrentX, 0);
         EXPECT_EQ(b.mCurrentY, 0);
       }},
      {"piece against the far corner",
       [](Items& items) {
         Set(items, "px", "17");
         // At (17, 18), the three-wide, two-tall piece ends exactly on column 19 and row 19, the
         // last ones of a 20 field.
         Set(items, "py", "18");
       },
       [](TestBoard& b) {
         EXPECT_EQ(b.mCurrentX, 17);
         EXPECT_EQ(b.mCurrentY, 18);
       }},
      {"smallest board",
       [](Items& items) {
         Set(items, "fw", "16");
         Set(items, "fh", "16");
         // 256 cells of value 3 fill the 16 × 16 field.
         Set(items, "bd", std::string(256, '\3'));
       },
       [](TestBoard& b) {
         EXPECT_EQ(b.xBoardBounds, 15);
         EXPECT_EQ(b.yBoardBounds, 15);
         EXPECT_EQ(b.mBlockField(15, 15), 3);
       }},
      {"the highest figures a game can reach",
       [](Items& items) {
         Set(items, "lv", "214748365");  // the level of 2147483647 lines
         Set(items, "sc", "2147483647");
         Set(items, "tm", "2147483647");
         Set(items, "ln", "2147483647");
       },
       [](TestBoard& b) {
         EXPECT_EQ(b.Level, 214748365);
         EXPECT_EQ(b.score, 2147483647);
         EXPECT_EQ(b.iGameTotalTime, 2147483647);
         EXPECT_EQ(b.linesCleared, 2147483647);
       }},
      {"flags as other writers spell them",
       [](Items& items) {
         // Lower-case spellings are accepted, and 1 reads as true.
         Set(items, "rtr", "false");
         Set(items, "rt", "true");
         Set(items, "cm", "1");
       },
       [](TestBoard& b) {
         EXPECT_FALSE(b.RotateToRight);
         EXPECT_TRUE(b.IsRotated);
         EXPECT_TRUE(b.CheatMode);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartGame(24, 2);
    Items items = HandMadeGame();
    c.change(items);
    ASSERT_TRUE(board->LoadState(Record(items)));
    c.check(*board);
    EXPECT_TRUE(board->Running());
    EXPECT_TRUE(messages.empty());
  }
  // Lengths written four bytes wide read the same.
  StartGame(24, 2);
  KeyList wide;
  // Without optimized lengths, KeyList writes four-byte lengths, as the width byte 4 shows.
  wide.BinaryFormat = true;
  for (const auto& [key, content] : HandMadeGame()) wide.AddItem(key, content);
  std::string record = wide.GetData();
  ASSERT_EQ(record[0], 4);
  ASSERT_TRUE(board->LoadState(record));
  EXPECT_EQ(board->score, 1234);
}

TEST_F(SaveStateTest, RefusedRecordsLeaveTheGameAsItWas) {
  auto cellAt = [](int32_t index, char value) {
    return [=](Items& items) {
      // Item 7 of HandMadeGame is bd, so this changes one cell of the hand-made field.
      std::string cells = HandMadeGame()[7].second;
      cells[static_cast<size_t>(index)] = value;
      Set(items, "bd", cells);
    };
  };
  auto set = [](std::string key, std::string content) {
    return [=](Items& items) { Set(items, key, content); };
  };
  auto field = [](int32_t w, int32_t h) {
    return [=](Items& items) {
      Set(items, "fw", std::to_string(w));
      Set(items, "fh", std::to_string(h));
      // Cells and piece position are made to fit each size, so only the size can cause the
      // refusal. -20 × -20 still gives 400 cells, the count of a 20 field, which leaves only the
      // signs to refuse it.
      Set(items, "bd", std::string(static_cast<size_t>(w * h), '\0'));
      Set(items, "px", "0");
      Set(items, "py", "0");
    };
  };
  struct Case {
    const char* name;
    std::function<void(Items&)> change;
  };
  // Each case breaks one rule. cp with bounds 02 01 needs 3 × 2 = 6 cells, so 5 or 7 fail. px 18
  // puts the three-wide piece's right edge on column 20, and py 19 puts its bottom on row 20, each
  // one past a 20 field. Level 214748366 is one above the level that 2147483647 lines reach.
  const Case cases[] = {
      {"no field width", [](Items& items) { Remove(items, "fw"); }},
      {"no field height", [](Items& items) { Remove(items, "fh"); }},
      {"field 2 x 20", field(2, 20)},
      {"field 3 x 3", field(3, 3)},
      {"field 20 x 16", field(20, 16)},
      {"field 18 x 18", field(18, 18)},
      {"field 28 x 28", field(28, 28)},
      {"field -20 x -20", field(-20, -20)},
      {"no cells", [](Items& items) { Remove(items, "bd"); }},
      {"one cell short", set("bd", std::string(399, '\0'))},
      {"one cell more", set("bd", std::string(401, '\0'))},
      {"cell 7", cellAt(0, 7)},
      {"cell 9", cellAt(200, 9)},
      {"cell 11", cellAt(399, 11)},
      {"cell 255", cellAt(5, '\xFF')},
      {"no falling piece", [](Items& items) { Remove(items, "cp"); }},
      {"no next piece", [](Items& items) { Remove(items, "np"); }},
      {"falling piece of bounds alone", set("cp", Hex("02 01"))},
      {"falling piece one byte", set("cp", Hex("00"))},
      {"falling piece one element short", set("cp", Hex("02 01 00 01 01 01 00"))},
      {"falling piece one element more", set("cp", Hex("02 01 00 01 01 01 00 00 00"))},
      {"falling piece element 2", set("cp", Hex("02 01 00 02 01 01 00 00"))},
      {"empty matrix as bounds -1", set("np", Hex("FF FF"))},
      {"next piece wider than the field", set("np", Hex("14 00") + std::string(21, '\1'))},
      {"falling type missing", [](Items& items) { Remove(items, "cpt"); }},
      {"falling type 7", set("cpt", "7")},
      {"falling type -1", set("cpt", "-1")},
      {"next type 0", set("npt", "0")},
      {"next type 11", set("npt", "11")},
      {"piece left of the field", set("px", "-1")},
      {"piece over the right edge", set("px", "18")},
      {"piece under the bottom", set("py", "19")},
      {"piece above the top", set("py", "-1")},
      {"level -5", set("lv", "-5")},
      {"level -1", set("lv", "-1")},
      {"level beyond the highest", set("lv", "214748366")},
      {"level of the largest number", set("lv", "2147483647")},
      {"score -1", set("sc", "-1")},
      {"score of the smallest number", set("sc", "-2147483648")},
      {"time -2147483648", set("tm", "-2147483648")},
      {"lines -5", set("ln", "-5")},
  };
  auto check = [&](const std::string& name, const std::string& record, size_t wantMessages) {
    SCOPED_TRACE(name);
    StartGame(16, 2);
    board->RotateToRight = true;
    board->score = 77;
    // The board runs a game that differs from the record in size, flags, score and piece position,
    // so any partial load would show up in WholeState.
    board->GameCycle();
    board->MoveLeft();
    log.clear();
    messages.clear();
    const std::string before = WholeState(*board);
    // A refused record must change nothing, raise no events, and show only the expected number of
    // messages.
    EXPECT_FALSE(board->LoadState(record));
    EXPECT_EQ(WholeState(*board), before);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(messages.size(), wantMessages);
  };
  for (const Case& c : cases) {
    Items items = HandMadeGame();
    c.change(items);
    check(c.name, Record(items), 0);
  }

  const std::string good = Record(HandMadeGame());
  // Damaged records: empty, truncated, with a trailing byte, or with a wrong width byte. Only the
  // unknown width 9 shows a message.
  check("empty string", "", 0);
  check("cut short", good.substr(0, good.size() - 1), 0);
  check("a byte too many", good + Hex("02"), 0);
  check("format byte 9", Hex("09") + good.substr(1), 1);
  // check clears messages before each load, so this holds only the format-9 message.
  EXPECT_EQ(messages, (std::vector<std::string>{"Critical err: Input Format unknown: 9"}));
  // Read with one-byte lengths, the two-byte layout no longer parses, and no message is shown.
  check("lengths in the wrong width", Hex("01") + good.substr(1), 0);
}

TEST_F(SaveStateTest, RowsBlinkingAtSaveAreCountedOnce) {
  // The source clears one row at lines 19: level 3 after it.
  source->FieldWidth = source->FieldHeight = 20;
  Random::Default().Seed(9);
  source->Start(1);
  source->linesCleared = 19;
  source->Level = 2;
  source->ClearField();
  source->FillRow(19, 4, {6});
  source->SetPiece(GameCanvas::kEleminator, 6, 19);
  source->GameCycle();
  ASSERT_TRUE(source->IsAnimating());
  // Lines and level are updated at landing, while the row is still blinking.
  ASSERT_EQ(source->linesCleared, 20);
  ASSERT_EQ(source->Level, 3);
  // Saved mid-blink, the field still holds the full row.
  std::string record = source->SaveState();

  StartGame(16, 1);
  ASSERT_TRUE(board->LoadState(record));
  EXPECT_TRUE(board->RowIsFull(19));  // still in the field, not yet counted
  EXPECT_EQ(board->linesCleared, 19);
  EXPECT_EQ(board->Level, 2);

  // The restored game counts the row at its next landing, once, and its
  // level rises then, as the saved game's did at the end of the blink.
  Clock::Advance(1000);
  int32_t rowsReported = 0;
  board->RowsCleared.Bind([&](int32_t n) { rowsReported += n; });
  board->NewLevel.Bind([this] { log.push_back("newlevel " + std::to_string(board->Level)); });
  log.clear();
  // Cycles until the falling piece lands and the full row is counted; the cap of 40 stops a game
  // that never lands.
  for (int i = 0; i < 40 && board->linesCleared == 19; ++i) board->GameCycle();
  // The blink that follows is played out, so the row is removed.
  Clock::Advance(1000);
  EXPECT_EQ(board->linesCleared, 20);
  EXPECT_EQ(board->Level, 3);
  EXPECT_EQ(rowsReported, 1);
  EXPECT_FALSE(board->RowIsFull(19));
  EXPECT_EQ(std::count(log.begin(), log.end(), "newlevel 3"), 1);
}

TEST_F(SaveStateTest, EveryRecordTheGameWritesLoadsBack) {
  source->BoardWidth = source->BoardHeight = 48;
  board->BoardWidth = board->BoardHeight = 48;
  Random rnd(424242);
  int saves = 0, blinking = 0, turned = 0, over = 0;
  for (int game = 0; game < 150; ++game) {
    // Sizes come out as 16, 20 or 24.
    int32_t size = 16 + 4 * rnd.InRange(0, 2);
    source->FieldWidth = source->FieldHeight = size;
    source->RotateToRight = rnd.InRange(0, 1) == 1;
    source->IsRotated = false;
    source->CheatMode = rnd.InRange(0, 3) == 0;
    Random::Default().Seed(rnd.InRange(1, 1000000));
    source->Start(rnd.InRange(0, 10));
    // Rows with one gap each, so that clears and blinks come often.
    for (int32_t r = size - rnd.InRange(0, size / 2); r < size; ++r) {
      source->FillRow(r, rnd.InRange(1, 6), {rnd.InRange(0, size - 1)});
    }
    for (int step = 0; step < 300; ++step) {
      // Every lost game is saved too, as it stands at its end.
      if (!source->Running() || rnd.InRange(0, 60) == 0) {
        SCOPED_TRACE(testing::Message() << "game " << game << " step " << step);
        ++saves;
        blinking += source->IsAnimating();
        turned += source->IsRotated;
        over += !source->Running();
        std::string record = source->SaveState();
        StartGame(20, 1);
        ASSERT_TRUE(board->LoadState(record)) << PlayState(*source);
        // A record made mid-blink restores the counts from before the clear, as the previous test
        // shows, so only its bytes are compared.
        if (!source->IsAnimating()) {
          ASSERT_EQ(PlayState(*board), PlayState(*source));
        }
        ASSERT_EQ(board->SaveState(), record);
      }
      if (!source->Running()) break;
      Step(*source, rnd);
    }
  }
  // The games reached the states worth saving.
  EXPECT_GT(saves, 300);
  EXPECT_GT(blinking, 0);
  EXPECT_GT(turned, 0);
  EXPECT_GT(over, 0);
  EXPECT_TRUE(messages.empty());
}
