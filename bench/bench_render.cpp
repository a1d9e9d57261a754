// Board rendering as the game window drives it: a full frame (a fixed piece:
// the next piece's preview blocks drawn for the score board, then the whole
// board) and a piece-only frame (a move) for each board size at backing
// scale 1 and 2, a full frame with the processor's caches cold, one frame of
// the turned board, the whole score board, and building one block picture.
// Each is printed beside its floor, a plain copy of as many pixels as the
// frame's board picture holds, and a closing table sets full frames against
// the floor and piece-only frames against full ones. Times are the whole
// process's processor time; the tables take the median of the repetitions.
//
// The board's paint handlers are bound as the game window binds them: a
// black background over the whole canvas and the shaded strip along the
// edge that becomes the bottom at the next turn.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "board/GameCanvas.h"
#include "effects/FillRectPlusModule.h"
#include "effects/RetinaSupport.h"
#include "framework/Canvas.h"
#include "framework/Graphics.h"
#include "framework/Numbers.h"
#include "framework/Random.h"
#include "framework/Window.h"
#include "storage/PreferenceVariables.h"
#include "support/RatioReporter.h"

namespace {

// The board as a subclass sees it.
class BenchBoard : public GameCanvas {
 public:
  using GameCanvas::ClearBlockCache;
  using GameCanvas::DrawBlock;
  using GameCanvas::GameCanvas;
  using GameCanvas::mCurrentX;
  using GameCanvas::mNextPiece;
  using GameCanvas::mNextPieceType;
};

constexpr int kPoints = 300;  // the board's side in points
constexpr int kPanel = 110;   // the score board's side in points

struct Setup {
  std::unique_ptr<Window> window;
  BenchBoard* board = nullptr;
  Canvas* scoreBoard = nullptr;
};

// The window's handlers: the black background, and the edge strip, 1.5 % of
// the picture's side wide, black at 15 %, on the side that the next turn
// brings to the bottom.
void BindWindowHandlers(Setup& s) {
  BenchBoard* b = s.board;
  b->BackgroundPaint.Bind([](Graphics& g) {
    g.ForeColor = Color::RGB(0, 0, 0);
    g.FillRect(0, 0, g.Width(), g.Height());
  });
  b->BoardBackPaint.Bind([b](Graphics& g) {
    const double rotation = b->grid->Rotation;
    if (ToInt32(rotation) % 90 != 0) return;
    const int32_t side = ToInt32((g.Width() + g.Height()) / 2.0 * 0.015);
    int32_t n = ToInt32(rotation + (b->RotateToRight == b->IsRotated ? 0 : 180));
    while (n < 0) n += 360;
    while (n >= 360) n -= 360;
    FillRectPlusModule::FillRectPlusSetup(Color::RGB(0, 0, 0), 0.15);
    if (n == 0) FillRectPlusModule::FillRectPlus(g, 0, 0, side, g.Height());
    if (n == 180) FillRectPlusModule::FillRectPlus(g, g.Width() - side, 0, side, g.Height());
  });
  b->IsRunning.Bind([] { return true; });
}

// A board of `cells` a side at `scale`, all but the top four rows filled.
Setup MakeBoard(int cells, int scale) {
  Setup s;
  RetinaSupport::lastRetinaMultiple = 0;
  Canvas::SetBackingScaleForTests(scale);
  s.window = std::make_unique<Window>();
  s.board = s.window->Add<BenchBoard>();
  s.board->SetBounds(0, 0, kPoints, kPoints);
  s.board->RaiseOpen();
  s.scoreBoard = s.window->Add<Canvas>();
  s.scoreBoard->SetBounds(kPoints + 8, 0, kPanel, kPanel);
  BindWindowHandlers(s);
  s.board->BoardWidth = s.board->BoardHeight = kPoints;
  s.board->FieldWidth = s.board->FieldHeight = cells;
  s.board->ShowGhost = true;
  Random::Default().Seed(3);
  s.board->Start(7);
  s.board->ReDrawBoard();  // learns the scale
  Random fill(9);
  for (int r = 4; r < cells; ++r) {
    for (int c = 0; c < cells; ++c) s.board->mBlockField(c, r) = fill.InRange(1, 6);
  }
  s.board->ReDrawBoard();
  s.board->DrawScoreBoard(&s.scoreBoard->Graphics(), false);
  return s;
}

// What the board draws for a fixed piece: the next piece's preview blocks at
// the score board's size (they share the cache with the cells, which ask
// for the same colours at the cell size), then the whole board. The score
// board's text and frame are measured on their own.
void FullFrame(Setup& s) {
  BenchBoard& b = *s.board;
  const PicturePtr& panel = b.pScoreBuffer;
  const int m = ToInt32(panel->Height() * 0.14);
  const Color colour = b.mBlockTypes[static_cast<size_t>(std::min(b.mNextPieceType, 9))];
  for (int r = 0; r <= b.mNextPiece.Ubound2(); ++r) {
    for (int c = 0; c <= b.mNextPiece.Ubound1(); ++c) {
      if (b.mNextPiece(c, r))
        b.DrawBlock(panel->Graphics(), m * c + m / 2, m * r + m / 2, colour, false, m, m);
    }
  }
  b.ReDrawBoard();
}

void FullRender(benchmark::State& state) {
  Setup s = MakeBoard(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) FullFrame(s);
}

// Reads through memory far larger than the processor's caches, so the next
// frame finds none of its pictures there.
void EvictCaches() {
  static std::vector<uint64_t> junk(64u << 20 >> 3, 1);
  uint64_t sum = 0;
  for (size_t i = 0; i < junk.size(); i += 8) sum += junk[i]++;
  benchmark::DoNotOptimize(sum);
}

void FullRenderCold(benchmark::State& state) {
  Setup s = MakeBoard(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    state.PauseTiming();
    EvictCaches();
    state.ResumeTiming();
    FullFrame(s);
  }
}

void PieceRender(benchmark::State& state) {
  Setup s = MakeBoard(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  bool left = true;
  for (auto _ : state) {
    // A move redraws only what the piece changed.
    if (!(left ? s.board->MoveLeft() : s.board->MoveRight())) left = !left;
    left = !left;
  }
}

constexpr double kTurnAngle = 37;

void TurnedFrame(benchmark::State& state) {
  Setup s = MakeBoard(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  s.board->grid->Rotate(kTurnAngle);
  for (auto _ : state) s.board->ReDrawBoard();
}

void ScoreBoard(benchmark::State& state) {
  Setup s = MakeBoard(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) s.board->DrawScoreBoard(&s.scoreBoard->Graphics(), false);
}

void BlockPicture(benchmark::State& state) {
  Setup s = MakeBoard(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  auto target = Picture::Make(64, 64);
  for (auto _ : state) {
    s.board->ClearBlockCache();
    s.board->DrawBlock(target->Graphics(), 32, 32, s.board->mBlockTypes[3], false, 0, 0);
  }
}

// A plain copy of as many pixels as the work touches: the floor.
void CopyPixels(benchmark::State& state, size_t pixels, bool cold = false) {
  std::vector<uint32_t> from(pixels, 0xFF808080u), to(pixels);
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      EvictCaches();
      state.ResumeTiming();
    }
    std::memcpy(to.data(), from.data(), pixels * 4);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}

size_t BoardPixels(const benchmark::State& state) {
  const size_t side = static_cast<size_t>(kPoints * state.range(1));
  return side * side;
}

void FloorBoard(benchmark::State& state) {
  CopyPixels(state, BoardPixels(state));
}

void FloorBoardCold(benchmark::State& state) {
  CopyPixels(state, BoardPixels(state), true);
}

// The turned board's picture is its bounding box, as the grid sizes it.
void FloorTurned(benchmark::State& state) {
  Setup s = MakeBoard(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  s.board->grid->Rotate(kTurnAngle);
  const size_t pixels = static_cast<size_t>(s.board->grid->Width) * s.board->grid->Height;
  s = Setup();
  CopyPixels(state, pixels);
}

void FloorPanel(benchmark::State& state) {
  const size_t side = static_cast<size_t>(kPanel * state.range(1));
  CopyPixels(state, side * side);
}

void FloorBlock(benchmark::State& state) {
  const size_t side = static_cast<size_t>(static_cast<double>(kPoints) * state.range(1) /
                                          static_cast<double>(state.range(0)));
  CopyPixels(state, side * side);
}

void Register(const char* name, void (*ours)(benchmark::State&), void (*floor)(benchmark::State&),
              int cells, int scale) {
  // Both sides take the same arguments, so the table pairs them.
  benchmark::RegisterBenchmark((std::string(name) + "/ours").c_str(), ours)
      ->Args({cells, scale})
      ->MeasureProcessCPUTime()
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark((std::string(name) + "/floor").c_str(), floor)
      ->Args({cells, scale})
      ->MeasureProcessCPUTime()
      ->Unit(benchmark::kMicrosecond);
}

void RegisterAll() {
  for (int scale : {1, 2}) {
    for (int cells : {16, 20, 24}) Register("Full render", FullRender, FloorBoard, cells, scale);
    for (int cells : {16, 20, 24}) Register("Piece render", PieceRender, FloorBoard, cells, scale);
  }
  for (int scale : {1, 2}) Register("Full render cold", FullRenderCold, FloorBoardCold, 20, scale);
  for (int scale : {1, 2}) Register("Turned frame", TurnedFrame, FloorTurned, 20, scale);
  for (int scale : {1, 2}) Register("Score board", ScoreBoard, FloorPanel, 20, scale);
  for (int scale : {1, 2}) Register("Block picture", BlockPicture, FloorBlock, 20, scale);
}

// The ratio table, then the goals: a full frame at scale 2 within four
// times its floor, a piece-only frame at most a tenth of a full one.
class GoalReporter : public RatioReporter {
 public:
  GoalReporter() : RatioReporter({}, "floor") {}

  void PrintGoals() const {
    std::printf("\n%-8s %5s %10s %10s %9s %10s %11s\n", "cells", "scale", "full", "floor",
                "full/flr", "piece", "piece/full");
    for (int scale : {1, 2}) {
      for (int cells : {16, 20, 24}) {
        const std::string args = std::to_string(cells) + "/" + std::to_string(scale);
        const double full = Time("Full render", args, "ours").median;
        const double floor = Time("Full render", args, "floor").median;
        const double piece = Time("Piece render", args, "ours").median;
        if (full <= 0 || floor <= 0 || piece <= 0) continue;
        std::printf("%-8d %5d %10.1f %10.1f %8.2fx %10.2f %11.3f%s\n", cells, scale, full, floor,
                    full / floor, piece, piece / full,
                    (scale == 2 && full / floor > 4) || piece / full > 0.1 ? "  goal missed" : "");
      }
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  PreferenceVariables::bSoundEffects = false;
  std::vector<char*> args = WithRepetitions(argc, argv, 5);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  RegisterAll();
  GoalReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  reporter.PrintGoals();
  benchmark::Shutdown();
  return 0;
}
