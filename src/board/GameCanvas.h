#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardPicture.h"
#include "board/GameCanvasAnimationTimer.h"
#include "board/XYgrid.h"
#include "framework/Array2D.h"
#include "framework/Canvas.h"
#include "framework/Color.h"
#include "framework/Event.h"
#include "framework/Graphics.h"
#include "framework/Picture.h"
#include "framework/Random.h"

// The game board: the cell field, the falling piece and the next one, the
// level, lines, score and game time, and the pictures it draws with. It
// knows the rules but not the clock: its owner calls GameCycle once per
// tick of its game clock, calls the moves and turns on key presses and
// binds the events below.
//
// Cells and piece matrices are indexed (column, row), column 0 at the left
// and row 0 at the top. A cell holds a BlockType: 0 empty, 1 to 6 the six
// piece kinds, 10 the one-cell piece.
class GameCanvas : public Canvas {
 public:
  explicit GameCanvas(::Window& window);
  ~GameCanvas() override;

  // Piece kinds (BlockType values).
  static constexpr int32_t kBar3 = 1;
  static constexpr int32_t kCorner3 = 2;
  static constexpr int32_t kStepUp = 3;
  static constexpr int32_t kStepDown = 4;
  static constexpr int32_t kArch = 5;
  static constexpr int32_t kGapBar = 6;
  static constexpr int32_t kEleminator = 10;

  // Events, raised synchronously. The base class's Open is raised at the
  // end of the board's own opening; Paint is the board's own.
  Event<void()> PieceLanded;
  Event<void()> GameOver;
  Event<void(int32_t rows)> RowsCleared;
  Event<void()> ScoreboardNeedsUpdate;
  Event<void(::Graphics& g)> BoardBackPaint;
  Event<void(::Graphics& g)> BackgroundPaint;
  Event<void()> NewLevel;
  Event<bool()> IsRunning;
  // True keeps a landed piece unfixed for this cycle.
  Event<bool()> ForbidFlattenPiece;
  Event<void(::Graphics& g)> DrawOverlay;
  Event<void(::Graphics& g)> Painted;

  // --- Cell field ---
  // Set by the owner before Start (the designer's size is 20 x 20).
  int32_t FieldWidth = 20;
  int32_t FieldHeight = 20;
  Array2D<int32_t> mBlockField;
  std::vector<Color> mBlockTypes;  // colour of each BlockType 0 to 9
  int32_t xBoardBounds = 0;        // last column index
  int32_t yBoardBounds = 0;        // last row index

  // --- Falling piece ---
  int32_t mCurrentY = 0;  // row of the piece matrix's top-left element

  // --- Play state ---
  bool CheatMode = false;
  bool ShowGhost = false;
  int32_t score = 0;  // the board only zeroes it; every increase is the owner's
  int32_t linesCleared = 0;
  int32_t iGameTotalTime = 0;      // ticks
  int32_t iGameLastCycleTick = 0;  // ticks of the last cycle; 0: none since start or pause
  int32_t Level = 0;
  bool RotateToRight = false;  // turn direction of this game, the owner's choice
  bool IsRotated = false;      // the cell field is in its second orientation

  // --- Drawing state ---
  // The rendered board in device pixels, made when something reads it: the
  // frames of the straight board are composed straight into the canvas.
  BoardPicture Buffer{[this] { RenderStalePictures(); }};
  int32_t BlockWidth = 0;
  int32_t BlockHeight = 0;
  std::unique_ptr<XYgrid> grid;
  // The drawn board's size in points; the owner sets both, then calls
  // UpdateToDimensions (the designer's size is 300).
  int32_t BoardWidth = 300;
  int32_t BoardHeight = 300;
  int32_t xBoardAt = 0;
  int32_t yBoardAt = 0;
  std::string sScoreFont;
  BoardPicture BoardBuffer{[this] { RenderStalePictures(); }};  // without the falling piece
  bool bBlurredBuffer = false;
  PicturePtr pScoreBuffer;

  // --- Row blink: the board with the full rows shown, with them hidden,
  // and the one on show. ---
  PicturePtr AnimationCache1;
  PicturePtr AnimationCache2;
  PicturePtr AnimationFrame;

  virtual void Event_Paint(::Graphics& g);
  virtual void Event_Open();
  virtual void Start(int32_t level);
  virtual bool MoveLeft();
  virtual bool MoveRight();
  virtual void DropPiece();
  virtual void RotateLeft();   // counter-clockwise, with the nudge of four-long pieces
  virtual void RotateRight();  // clockwise
  virtual void GameCycle();
  virtual bool Running() const;
  virtual bool PieceHasLanded() const;
  virtual bool RowIsFull(int32_t row) const;
  virtual void RotateBoardLeft();
  virtual void RotateBoardRight();
  virtual void DrawBoard(::Graphics* g, bool forced, const PicturePtr& picture);
  // Redraws now; without a context into the canvas itself, forced.
  virtual void ReDrawBoard(::Graphics* g = nullptr);
  virtual bool IsBoardEmpty() const;
  virtual void DoNextPieceIsEleminator();
  virtual int32_t GetSoundPan() const;
  virtual void UpdateToDimensions();
  // Makes, while nothing moves, what a turn's frames draw from, so that
  // the first turn of a game runs as smoothly as the rest: the backdrop of
  // the board at every angle, and the straight board's back cut from it,
  // which looks just as before. A piece at a time: each call writes about
  // `budget` bytes (a band of the backdrop, or the board's back, is made
  // whole) and takes them off. True once all is made; SIZE_MAX makes it
  // all at once.
  virtual bool PrepareTurn(size_t& budget);
  // The same for a board of `side` points a side, as the window would lay
  // it out at another size: the backdrop its back is cut from.
  bool PrepareSide(int32_t side, size_t& budget);
  virtual bool IsAnimating() const;
  virtual void AnimationDo();
  // Ends a running row blink at once, as its last step would end it: the
  // rows go, then RowsCleared (and NewLevel) are raised. Nothing otherwise.
  virtual void FinishAnimation();
  // Draws the score board (next piece, level, score, lines, time) into g.
  virtual void DrawScoreBoard(::Graphics* g, bool withoutPreview);
  // The score board's font, chosen once from the installed fonts.
  virtual std::string GetScoreFont();
  virtual void ClearBlockCache();
  // The game as a saved-game record, and a game set up from one. A record
  // that fails any check is refused whole: False, and the board untouched.
  virtual std::string SaveState() const;
  virtual bool LoadState(const std::string& record);

  void RaiseOpen() override { Event_Open(); }

 protected:
  virtual void NewPiece();
  virtual void FlattenCurrentPiece();
  virtual void DeleteFilledRows();
  virtual void DeleteRow(int32_t row);
  virtual bool InternalRotateLeft();
  virtual bool GameLost() const;
  virtual void ClearBlockField();
  virtual void InitBlockTypes();
  virtual void InitVariablesToBoard();
  virtual bool RowsFilled() const;
  // One block of a BlockType, or its drop-guide form, at a cell's centre.
  virtual void PaintBlock(int32_t column, int32_t row, int32_t type, ::Graphics& g, bool ghost);

  // The matrix of a piece kind (an empty matrix for any other value).
  static Array2D<bool> ShapeMatrix(int32_t blockType);

  int32_t mCurrentPieceType = 0;
  int32_t mCurrentX = 0;
  Array2D<bool> mCurrentPiece;
  Array2D<bool> mNextPiece;
  int32_t mNextPieceType = 0;
  int32_t LastLastShapeNumber = 0;
  int32_t LastShapeNumber = 0;
  bool mRunning = false;
  // The level the game was started (or restored) at: clears never bring
  // the level below it.
  int32_t mStartLevel = 0;
  // One generator per board, seeded from the framework's at every start.
  Random mRandom{0};

  // A block picture's cache key: its colour and whether it is the drop
  // guide's form (kept apart, never folded into an out-of-range colour).
  struct BlockKey {
    Color colour;
    bool ghost = false;
    friend bool operator==(const BlockKey&, const BlockKey&) = default;
  };
  std::vector<PicturePtr> pBlock;
  std::vector<BlockKey> cBlockLookup;
  // The entry's picture at the size it had before, kept aside: the score
  // board's preview and the cells ask for one colour at two sizes in turn.
  std::vector<PicturePtr> pBlockAside;
  // The cached picture of a block, built at that size when missing.
  const PicturePtr& BlockPicture(Color colour, bool ghost, int32_t width, int32_t height);
  // Draws the block picture of colour (or its guide form) centred on
  // (x, y); a width or height of 0 is the cell size.
  void DrawBlock(::Graphics& g, int32_t x, int32_t y, Color colour, bool ghost, int32_t width,
                 int32_t height);
  // The backdrop, grown with the board and never shrunk.
  PicturePtr pBackFade;

 private:
  bool CellFilled(int32_t column, int32_t row) const;
  bool PieceFits(const Array2D<bool>& piece, int32_t x, int32_t y) const;
  void MoveFeedback();
  void KeepPieceInside(bool clockwise);
  void RotateBoard(bool clockwise);
  void RenderBoard();
  void RenderStalePictures();
  PicturePtr CopyOfBuffer() const;
  void AnimationStart(int32_t type);
  void AnimationEnd();
  void DeleteFilledRows_Step2();

  static PicturePtr BuildBlock(Color colour, bool ghost, int32_t width, int32_t height);
  void RenderBackdrop(int32_t width, int32_t height);
  // The same made aside a row of tiles at a time while budget is left (see
  // PrepareTurn), and put in place once whole: the board keeps the backdrop
  // it has until then. True once in place.
  bool RenderBackdrop(int32_t width, int32_t height, size_t& budget);
  // The backdrop made at least side × side, grown by whole pairs of tiles.
  bool GrowBackdrop(int32_t side, size_t& budget);
  PicturePtr backdropMaking_;
  int32_t backdropTileY_ = 0;    // the next row of tiles
  int32_t backdropWhiteTo_ = 0;  // rows above this are white already
  // The backdrop large enough for the board at any angle of a turn.
  void RenderTurnBackdrop();
  bool RenderTurnBackdrop(size_t& budget);
  // A board picture dropped for its size is kept aside, and the next one
  // made in its memory: during a turn the picture changes size every frame.
  PicturePtr spareBuffer_;
  static void SetAside(BoardPicture& picture, PicturePtr& spare);
  static PicturePtr Remade(PicturePtr& spare, int32_t width, int32_t height, size_t room);
  // The largest side of the turned board's picture over a quarter turn.
  int32_t TurnedSide() const;
  // Black outside the turned board in its picture of w × h pixels: each
  // corner of the turned board cut to whole pixels, and the side of the
  // picture it lies on, which chooses the triangle drawn black between it
  // and the corner before. A corner on no side has no triangle.
  struct TurnedCorners {
    enum Side : uint8_t { kOnNoSide, kOnTop, kOnLeft, kOnRight, kOnBottom };
    int32_t w = 0, h = 0;
    std::array<int32_t, 4> x{}, y{};
    std::array<Side, 4> side{};
    // Every corner on a side of its own, in the order the sides come round
    // the picture: the triangles cover all the picture holds outside the
    // turned board.
    bool coverOutside = false;
  };
  TurnedCorners CornersOf(int32_t w, int32_t h) const;
  // The triangles, the picture lying at device pixel (ox, oy) of g.
  static void DrawTurnedCorners(::Graphics& g, int32_t ox, int32_t oy,
                                const TurnedCorners& corners);
  bool IsTurning() const;
  void LearnBackingScale(::Graphics& g);

  // Cells as (column, row).
  struct Cell {
    int32_t c, r;
    friend bool operator==(const Cell&, const Cell&) = default;
  };
  // Where the falling piece and its drop guide are drawn now.
  void PieceCells(std::vector<Cell>& piece, std::vector<Cell>& guide) const;
  // The rectangle a block covers on the board picture, device pixels.
  PixelRect CellRect(const Cell& cell) const;

  // The backdrop with the window's edge shade on it, the board picture's
  // size; rebuilt, and BoardBackPaint raised, only when its size, the
  // backdrop or the board's angle and turn flags change.
  const PicturePtr& BoardBack();
  PicturePtr pBoardBack;
  struct BackKey {
    int32_t w = 0, h = 0;
    const Picture* fade = nullptr;
    uint64_t fadeGeneration = 0;
    double rotation = 0;
    bool isRotated = false, rotateToRight = false;
    friend bool operator==(const BackKey&, const BackKey&) = default;
  } boardBackKey_;
  BackKey CurrentBackKey() const;

  // Composing straight into a context of the board's own scale: where the
  // board lies in it, whether a frame may redraw only the piece's cells, and
  // the frame itself, whole or only inside the given rectangles.
  bool FitsInPlace(const ::Graphics& g) const;
  // Where DrawBoard puts a picture of w × h device pixels, centred in a
  // context of width × height points: its rectangle in device pixels.
  PixelRect PictureRect(double width, double height, int32_t w, int32_t h) const;
  PixelRect BoardRectIn(const ::Graphics& g) const;
  // Where a board picture of the grid's size is drawn into g, as drawn
  // (smaller by a pixel where the scale halves an odd size).
  PixelRect BoardDrawnRect(const ::Graphics& g) const;
  static PixelRect WholeOf(const ::Graphics& g);
  // The part of g that shows: of the canvas's own context, what lies inside
  // the window.
  PixelRect ShownArea(::Graphics& g);
  bool CanDrawPieceOnly(const ::Graphics& g) const;
  std::vector<PixelRect> PieceDamage(const std::vector<Cell>& piece,
                                     const std::vector<Cell>& guide) const;
  void ComposeInPlace(::Graphics& g, bool pieceOnly);
  // A frame of the turned board composed straight into a context, as
  // RenderBoard draws it, where the window shows it: its geometry, worked
  // out once a frame and handed to what draws, copies and reports it. In
  // device pixels of the context.
  struct TurnedFrame {
    const ::Graphics* g = nullptr;
    PixelRect board;        // the board picture's place, the grid's size
    PixelRect shown;        // the part of the context the window shows
    PixelRect drawn;        // of the board, what is drawn: within the scale's reach, shown
    TurnedCorners corners;  // in the board picture's pixels
    // What the black corners leave of the board picture: the turned board,
    // each corner where the triangles take it, give or take the pixel and
    // a half the right one may lie inside its side.
    std::array<double, 4> x{}, y{};
    // The backdrop and its top-left corner.
    const Picture* back = nullptr;
    uint64_t backGeneration = 0;
    int32_t backX = 0, backY = 0;
    std::vector<Cell> piece, guide;  // as PieceCells gives them
    std::vector<PixelRect> blocks;   // every block drawn
    // How far that reaches across the rows from top to bottom: the least
    // and most x of its left edge and of its right one, none (out of every
    // range) where no row crosses it.
    struct Extent {
      bool any = false;   // some of the rows cross it
      bool full = false;  // all of them do
      double loMin = 1e300, loMax = -1e300, hiMin = 1e300, hiMax = -1e300;
    };
    Extent Across(double top, double bottom) const;
  };
  TurnedFrame TurnedFrameIn(::Graphics& g);
  // The frame about to be drawn into g, worked out on the first ask.
  const TurnedFrame& FrameFor(::Graphics& g);
  std::optional<TurnedFrame> turnedFrame_;
  void ComposeTurnedInPlace(::Graphics& g, const TurnedFrame& frame);
  // The backdrop of a turned frame, only where the black corners will not
  // cover it; false, and nothing copied, where they may not cover all the
  // rest.
  bool CopyTurnedBackdrop(::Graphics& g, const TurnedFrame& frame, Picture& back);
  // The board's pixels of area, the board lying at (ox, oy) of g, over
  // back lying at (backX, backY) of the board, with the piece's and the
  // guide's cells as PieceCells gives them.
  void ComposeArea(::Graphics& g, int32_t ox, int32_t oy, const PixelRect& area, Picture* back,
                   int32_t backX, int32_t backY, const std::vector<Cell>& piece,
                   const std::vector<Cell>& guide);
  // What the last frame composed into a context left there.
  struct Composed {
    bool valid = false;
    const ::Graphics* g = nullptr;
    uint64_t changes = 0;  // the context's count right after the frame
    PixelRect board;
    int32_t retina = 0, blockWidth = 0, blockHeight = 0, gridWidth = 0, gridHeight = 0;
    int32_t lastColumn = 0, lastRow = 0;
    double rotation = 0;
    const Picture* back = nullptr;
    uint64_t backGeneration = 0;
    std::vector<Cell> pieceCells, guideCells;
    int32_t pieceType = 0;
  } composed_;
  Composed Snapshot(const ::Graphics& g) const;
  std::vector<PixelRect> pieceOnlyDamage_;  // of the frame being drawn

  // The last turned frame composed into a context: a frame of a turn that
  // follows it repaints only where either board lies, and over the same
  // backdrop only what the turn moved.
  struct Turned {
    bool valid = false;
    uint64_t changes = 0;  // the context's count right after the frame
    bool screen = false;   // a stopped game's screen was shown over the board
    TurnedFrame frame;
  } turned_;
  std::vector<PixelRect> turnedOnlyDamage_;  // of the frame being drawn
  // Of the turned board, only these need drawing (empty: all of it).
  std::vector<PixelRect> turnedOnlyBoard_;
  // Whether the next turned frame may repaint only the two boards' places;
  // then where the black background must be drawn again.
  bool CanDrawTurnedOnly(::Graphics& g, std::vector<PixelRect>& background);
  // Where the turned frame now may differ from the last one, within where
  // it draws: the blocks of both, the strips between their outlines and
  // what lies outside where the last one drew.
  std::vector<PixelRect> TurnedChanges(const TurnedFrame& now, const TurnedFrame& last) const;
  // The turn's backdrop's top-left corner, in device pixels of a context
  // of width × height points: where the straight board's backdrop lies, so
  // that it stays put as a turn starts and ends and as the turned board's
  // outline changes size.
  void TurnBackdropAt(double width, double height, int32_t& x, int32_t& y) const;
  // Where the backdrop lies on a board picture, centred: its left (top)
  // edge's offset, the board's and the backdrop's widths (heights) given.
  static int32_t BackdropOffset(int32_t board, int32_t backdrop);

  // Where the last render drew the falling piece and its guide, so that a
  // move restores only those places from BoardBuffer. Valid while neither
  // picture has been drawn into since.
  struct PieceArea {
    int32_t x, y, w, h;
  };
  std::vector<PieceArea> pieceAreas_;
  const Picture* pieceAreasBuffer_ = nullptr;
  uint64_t pieceAreasGeneration_ = 0;
  const Picture* pieceAreasBoard_ = nullptr;
  uint64_t pieceAreasBoardGeneration_ = 0;
  void NotePieceArea(int32_t column, int32_t row);

  std::vector<bool> RowVisible;
  int32_t DrawMode = 0;  // 0 render everything, 2 only the falling piece moved
  bool bPulledScoreFont = false;
  PicturePtr pNoise;
  int32_t retinaMultiple = 0;

  std::unique_ptr<GameCanvasAnimationTimer> AnimTimer;
  int32_t AnimationType = 0;  // 1 row blink, 0 none
  int32_t AnimationStep = 0;
  std::vector<int32_t> DeleteRows_RowList;
  int32_t DeleteRows_LastLevel = 0;
  int32_t DeleteRows_Rows = 0;
};
