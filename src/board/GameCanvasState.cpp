// The saved game: the whole play state as one keyed list in binary form,
// kept in the preferences file between runs.

#include <limits>
#include <optional>
#include <string>

#include "board/GameCanvas.h"
#include "framework/Numbers.h"
#include "storage/KeyList.h"

namespace {

// A level comes from ten lines each, and the lines stop at the top of
// Int32: no game gets further, whatever level (1 to 10) it began at.
constexpr int32_t kHighestLevel = std::numeric_limits<int32_t>::max() / 10 + 1;

// A piece matrix: its two upper bounds (low 8 bits each), then 1 or 0 per
// element, rows from the top, each from the left.
std::string PieceBytes(const Array2D<bool>& piece) {
  int32_t w = piece.Ubound1();
  int32_t h = piece.Ubound2();
  std::string bytes;
  bytes.push_back(static_cast<char>(w & 0xFF));
  bytes.push_back(static_cast<char>(h & 0xFF));
  for (int32_t j = 0; j <= h; ++j) {
    for (int32_t i = 0; i <= w; ++i) bytes.push_back(piece(i, j) ? 1 : 0);
  }
  return bytes;
}

// The matrix of a piece content, or nothing when the content is not exactly
// as long as its bounds announce, holds an element other than 0 or 1, or
// would not fit in a field of that many columns and rows.
std::optional<Array2D<bool>> PieceFrom(const std::string& bytes, int32_t columns, int32_t rows) {
  if (bytes.size() < 2) return std::nullopt;
  int32_t w = static_cast<uint8_t>(bytes[0]);
  int32_t h = static_cast<uint8_t>(bytes[1]);
  if (w >= columns || h >= rows) return std::nullopt;
  if (bytes.size() != 2 + static_cast<size_t>(w + 1) * static_cast<size_t>(h + 1)) {
    return std::nullopt;
  }
  Array2D<bool> piece(w, h);
  size_t k = 2;
  for (int32_t j = 0; j <= h; ++j) {
    for (int32_t i = 0; i <= w; ++i) {
      uint8_t element = static_cast<uint8_t>(bytes[k++]);
      if (element > 1) return std::nullopt;
      piece(i, j) = element == 1;
    }
  }
  return piece;
}

bool PieceKind(int32_t type) {
  return (type >= GameCanvas::kBar3 && type <= GameCanvas::kGapBar) ||
         type == GameCanvas::kEleminator;
}

bool CellValue(uint8_t value) {
  return value == 0 || PieceKind(value);
}

// Read as the preferences file reads its flags, so a stored flag means the
// same wherever it lies.
bool FlagFrom(const std::string& text) {
  char first = text.empty() ? '\0' : text[0];
  return first == 't' || first == 'T' || first == 'b' || first == 'B' || first == '1';
}

// Everything a record sets, decoded and checked before the board is touched.
struct SavedGame {
  int32_t size = 0;
  int32_t level = 0, score = 0, time = 0, lines = 0;
  bool rotateToRight = false, isRotated = false, cheatMode = false;
  std::string cells;
  Array2D<bool> current, next;
  int32_t currentType = 0, nextType = 0;
  int32_t x = 0, y = 0;
};

std::optional<SavedGame> Decode(KeyList& list) {
  SavedGame game;
  int32_t width = CLong(list.GetItem("fw"));
  int32_t height = CLong(list.GetItem("fh"));
  // Only the fields a game is played on: square, and of the three sizes.
  if (width != height || (width != 16 && width != 20 && width != 24)) return std::nullopt;
  game.size = width;

  game.cells = list.GetItem("bd");
  if (game.cells.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
    return std::nullopt;
  }
  for (char cell : game.cells) {
    if (!CellValue(static_cast<uint8_t>(cell))) return std::nullopt;
  }

  std::optional<Array2D<bool>> current = PieceFrom(list.GetItem("cp"), width, height);
  std::optional<Array2D<bool>> next = PieceFrom(list.GetItem("np"), width, height);
  if (!current || !next) return std::nullopt;
  game.current = std::move(*current);
  game.next = std::move(*next);
  game.currentType = CLong(list.GetItem("cpt"));
  game.nextType = CLong(list.GetItem("npt"));
  if (!PieceKind(game.currentType) || !PieceKind(game.nextType)) return std::nullopt;
  game.x = CLong(list.GetItem("px"));
  game.y = CLong(list.GetItem("py"));
  if (game.x < 0 || game.y < 0 || game.x > width - 1 - game.current.Ubound1() ||
      game.y > height - 1 - game.current.Ubound2()) {
    return std::nullopt;
  }

  game.level = CLong(list.GetItem("lv"));
  game.score = CLong(list.GetItem("sc"));
  game.time = CLong(list.GetItem("tm"));
  game.lines = CLong(list.GetItem("ln"));
  // Figures no game can come to.
  if (game.level < 0 || game.level > kHighestLevel || game.score < 0 || game.time < 0 ||
      game.lines < 0) {
    return std::nullopt;
  }
  game.rotateToRight = FlagFrom(list.GetItem("rtr"));
  game.isRotated = FlagFrom(list.GetItem("rt"));
  game.cheatMode = FlagFrom(list.GetItem("cm"));
  return game;
}

}  // namespace

std::string GameCanvas::SaveState() const {
  // Rows that are still blinking lie in the field and are already in the
  // lines and the level. They are stored as not yet counted, since the
  // restored game counts them when its next piece lands.
  int32_t level = Level;
  int32_t lines = linesCleared;
  if (IsAnimating()) {
    level = DeleteRows_LastLevel;
    lines -= DeleteRows_Rows;
  }

  std::string cells;
  for (int32_t r = 0; r <= yBoardBounds; ++r) {
    for (int32_t c = 0; c <= xBoardBounds; ++c) {
      int32_t value = mBlockField.Contains(c, r) ? mBlockField(c, r) : 0;
      cells.push_back(static_cast<char>(value & 0xFF));
    }
  }

  KeyList list;
  list.BinaryFormat = true;
  list.OptimizeBinaryLengthData = true;
  list.AddItem("lv", level);
  list.AddItem("sc", score);
  list.AddItem("tm", iGameTotalTime);
  list.AddItem("ln", lines);
  list.AddItem("rtr", RotateToRight);
  list.AddItem("rt", IsRotated);
  list.AddItem("cm", CheatMode);
  list.AddItem("bd", cells);
  list.AddItem("np", PieceBytes(mNextPiece));
  list.AddItem("npt", mNextPieceType);
  list.AddItem("cp", PieceBytes(mCurrentPiece));
  list.AddItem("cpt", mCurrentPieceType);
  list.AddItem("px", mCurrentX);
  list.AddItem("py", mCurrentY);
  list.AddItem("fw", FieldWidth);
  list.AddItem("fh", FieldHeight);
  return list.GetData();
}

bool GameCanvas::LoadState(const std::string& record) {
  // Nothing to read is not damage worth a message.
  if (record.empty()) return false;
  KeyList list;
  list.BinaryFormat = true;
  list.OptimizeBinaryLengthData = true;
  list.AddData(record);
  if (!list.AllInputParsed()) return false;
  std::optional<SavedGame> game = Decode(list);
  if (!game) return false;

  FieldWidth = FieldHeight = game->size;
  Start(1);
  Level = game->level;
  // A restored game never falls below the level it comes back at.
  mStartLevel = game->level;
  score = game->score;
  iGameTotalTime = game->time;
  linesCleared = game->lines;
  RotateToRight = game->rotateToRight;
  IsRotated = game->isRotated;
  CheatMode = game->cheatMode;

  size_t k = 0;
  for (int32_t r = 0; r <= yBoardBounds; ++r) {
    for (int32_t c = 0; c <= xBoardBounds; ++c) {
      mBlockField(c, r) = static_cast<uint8_t>(game->cells[k++]);
    }
  }
  mCurrentPieceType = game->currentType;
  mCurrentPiece = std::move(game->current);
  mNextPieceType = game->nextType;
  mNextPiece = std::move(game->next);
  mCurrentX = game->x;
  mCurrentY = game->y;
  // The record holds no shape history: the pieces dealt from here on start
  // a new one.
  LastShapeNumber = LastLastShapeNumber = -1;

  ReDrawBoard();
  return true;
}
