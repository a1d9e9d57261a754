// Board rendering: a full render and a piece-only render for each board size
// at backing scale 1 and 2 on a full board, one frame of the turned board,
// and building one block picture. Each is printed beside the floor: a plain
// copy of as many pixels as the board picture holds.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <QApplication>
#include <cstring>
#include <memory>
#include <vector>

#include "board/GameCanvas.h"
#include "effects/RetinaSupport.h"
#include "framework/Canvas.h"
#include "framework/Random.h"
#include "framework/Window.h"
#include "storage/PreferenceVariables.h"
#include "support/RatioReporter.h"

namespace {

// The board as a subclass sees it.
class BenchBoard : public GameCanvas {
 public:
  using GameCanvas::GameCanvas;
  using GameCanvas::ClearBlockCache;
  using GameCanvas::DrawBlock;
  using GameCanvas::mCurrentX;
};

constexpr int kPoints = 300;  // the board's side in points

struct Setup {
  std::unique_ptr<Window> window;
  BenchBoard* board = nullptr;
};

// A board of `cells` a side at `scale`, all but the top four rows filled.
Setup MakeBoard(int cells, int scale) {
  Setup s;
  RetinaSupport::lastRetinaMultiple = 0;
  Canvas::SetBackingScaleForTests(scale);
  s.window = std::make_unique<Window>();
  s.board = s.window->Add<BenchBoard>();
  s.board->SetBounds(0, 0, kPoints, kPoints);
  s.board->RaiseOpen();
  s.board->BoardWidth = s.board->BoardHeight = kPoints;
  s.board->FieldWidth = s.board->FieldHeight = cells;
  s.board->ShowGhost = true;
  Random::Default().Seed(3);
  s.board->Start(7);
  s.board->IsRunning.Bind([] { return true; });
  s.board->ReDrawBoard();  // learns the scale
  Random fill(9);
  for (int r = 4; r < cells; ++r) {
    for (int c = 0; c < cells; ++c) s.board->mBlockField(c, r) = fill.InRange(1, 6);
  }
  s.board->ReDrawBoard();
  return s;
}

void FullRender(benchmark::State& state) {
  Setup s = MakeBoard(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) s.board->ReDrawBoard();
}

void PieceRender(benchmark::State& state) {
  Setup s = MakeBoard(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  bool left = true;
  for (auto _ : state) {
    // A move redraws only the piece over the kept board.
    if (!(left ? s.board->MoveLeft() : s.board->MoveRight())) left = !left;
    left = !left;
  }
}

void TurnedFrame(benchmark::State& state) {
  Setup s = MakeBoard(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  s.board->grid->Rotate(37);
  for (auto _ : state) s.board->ReDrawBoard();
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
void CopyPixels(benchmark::State& state, size_t pixels) {
  std::vector<uint32_t> from(pixels, 0xFF808080u), to(pixels);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), pixels * 4);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}

size_t Side(const benchmark::State& state, double factor) {
  return static_cast<size_t>(factor * static_cast<double>(state.range(1)));
}

void FloorBoard(benchmark::State& state) {
  size_t side = Side(state, kPoints);
  CopyPixels(state, side * side);
}

// The turned board's picture is as large as its bounding box.
void FloorTurned(benchmark::State& state) {
  size_t side = Side(state, kPoints * 1.42);
  CopyPixels(state, side * side);
}

void FloorBlock(benchmark::State& state) {
  size_t side = Side(state, static_cast<double>(kPoints) / static_cast<double>(state.range(0)));
  CopyPixels(state, side * side);
}

void Register(const char* name, void (*ours)(benchmark::State&),
              void (*floor)(benchmark::State&), int cells, int scale) {
  // Both sides take the same arguments, so the table pairs them.
  benchmark::RegisterBenchmark((std::string(name) + "/ours").c_str(), ours)
      ->Args({cells, scale})
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark((std::string(name) + "/floor").c_str(), floor)
      ->Args({cells, scale})
      ->Unit(benchmark::kMicrosecond);
}

void RegisterAll() {
  for (int scale : {1, 2}) {
    for (int cells : {16, 20, 24}) Register("Full render", FullRender, FloorBoard, cells, scale);
    for (int cells : {16, 20, 24}) Register("Piece render", PieceRender, FloorBoard, cells, scale);
  }
  for (int scale : {1, 2}) Register("Turned frame", TurnedFrame, FloorTurned, 20, scale);
  for (int scale : {1, 2}) Register("Block picture", BlockPicture, FloorBlock, 20, scale);
}

}  // namespace

int main(int argc, char** argv) {
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  PreferenceVariables::bSoundEffects = false;
  benchmark::Initialize(&argc, argv);
  RegisterAll();
  RatioReporter reporter({}, "floor");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
