// Whole frames as the player sees them: the game window at 1600 × 1200
// points, its board drawn and then painted by Qt into the window's backing
// store, for a sideways move and for a frame of the animated board turn, at
// backing scale 1 and 2. Each is printed beside its floor: a plain copy of
// as many pixels as the frame changed in the backing store.
//
// Beside them, what Qt's paint path costs before anything is drawn: the
// canvas painted again over the same area as a frame, with nothing drawn
// anew (the frame's copy into the backing store and Qt's work around it),
// and over a single pixel (Qt's fixed cost per frame).
//
// Times per frame: the main thread's processor time (the CPU column), the
// whole process's (the `process` counter: Qt scales and fills large images
// on worker threads too) and the wall time. The tables take the median of
// the repetitions and show their spread.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>
#include <time.h>

#include <QApplication>
#include <QBackingStore>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPaintEvent>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/GameCanvas.h"
#include "effects/RetinaSupport.h"
#include "framework/Clock.h"
#include "framework/FolderItem.h"
#include "framework/Random.h"
#include "storage/PreferenceVariables.h"
#include "support/RatioReporter.h"
#include "window/winGame.h"

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 1200;

double Seconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// Sees the top-level window's update requests: the frame reaches the
// backing store while one is handled.
class UpdateWatch : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::UpdateRequest || e->type() == QEvent::Paint) seen = true;
    return false;
  }
  bool seen = false;
};

// The region of the canvas that Qt last painted.
class PaintWatch : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) region = static_cast<QPaintEvent*>(e)->region();
    return false;
  }
  QRegion region;
};

class Frames {
 public:
  explicit Frames(int scale) {
    Random::Default().Seed(7);
    // Once 2, the backing multiple stays 2 for the run: each window here is
    // the only one of its run.
    RetinaSupport::lastRetinaMultiple = 0;
    PreferenceVariables::bShowGhost = true;
    win_ = std::make_unique<winGame>();
    QWidget* top = win_->Widget()->window();
    // The screen of that backing scale (see main).
    for (QScreen* screen : QGuiApplication::screens()) {
      if (screen->devicePixelRatio() == scale) {
        top->setScreen(screen);
        onScale_ = true;
      }
    }
    top->move(top->screen()->geometry().topLeft() + QPoint(20, 20));
    win_->Show();
    win_->SetSize(kWidth, kHeight);
    top->installEventFilter(&watch_);
    win_->GameView->Widget()->installEventFilter(&painted_);
    Flush();
    win_->NewGame(false);
    // Rows of cells under the falling piece, as in a game well under way.
    GameCanvas& board = *win_->GameView;
    Random fill(9);
    for (int r = board.yBoardBounds / 2; r <= board.yBoardBounds; ++r) {
      for (int c = 0; c <= board.xBoardBounds; ++c) {
        if (fill.InRange(0, 3) > 0) board.mBlockField(c, r) = fill.InRange(1, 6);
      }
    }
    board.ReDrawBoard();
    Flush();
  }

  // Whether a screen of the asked backing scale was there.
  bool OnScale() const { return onScale_; }
  winGame& Window() { return *win_; }
  GameCanvas& Board() const { return *win_->GameView; }

  // Lets Qt paint what was drawn, as the event loop does after a handler.
  void Flush() {
    watch_.seen = false;
    for (int i = 0; i < 1000 && !watch_.seen; ++i) QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }

  // The piece one column aside, back and forth; at a wall the other way.
  void Move() {
    if (!Step(left_)) Step(!left_);
    left_ = !left_;
    Flush();
  }

  // A frame of the turn on the window's own timer, one tick later than the
  // last; the turn starts again before it would end.
  void Turn() {
    if (!Window().bAnimatingBoard()) Window().ToggleRotate();
    if (Window().iRotateAnimEnd - Ticks() <= 1) Window().iRotateAnimEnd += 18;
    Clock::AdvanceTicks(1);
    Flush();
  }

  // The canvas painted again where it was last painted: nothing is drawn
  // anew, Qt copies the canvas's pixels into the backing store.
  void Repaint() {
    Board().Widget()->update(area_);
    Flush();
  }
  // The area of the frames that Repaint paints again.
  void RepaintLike(void (Frames::*frame)()) {
    (this->*frame)();
    area_ = painted_.region;
  }
  // The backing-store pixels that Repaint paints.
  double AreaPixels() const {
    const double scale = Board().Widget()->devicePixelRatioF();
    double n = 0;
    for (const QRect& r : area_) n += r.width() * scale * r.height() * scale;
    return n;
  }
  void RepaintPixel() {
    Board().Widget()->update(QRect(Board().Width() / 2, Board().Height() / 2, 1, 1));
    Flush();
  }

  // The backing store as Qt last painted it.
  QImage Shown() {
    QBackingStore* store = win_->Widget()->window()->backingStore();
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image) return {};
    return static_cast<QImage*>(device)->copy();
  }

 private:
  bool Step(bool left) { return left ? Board().MoveLeft() : Board().MoveRight(); }

  std::unique_ptr<winGame> win_;
  UpdateWatch watch_;
  PaintWatch painted_;
  QRegion area_;
  bool left_ = true;
  bool onScale_ = false;
};

using Step = void (Frames::*)();

size_t ChangedPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.format() != b.format())
    return static_cast<size_t>(b.width()) * b.height();
  size_t n = 0;
  for (int y = 0; y < a.height(); ++y) {
    const auto* p = reinterpret_cast<const uint32_t*>(a.constScanLine(y));
    const auto* q = reinterpret_cast<const uint32_t*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) n += p[x] != q[x];
  }
  return n;
}

// Runs frames of one kind, timing the main thread, the whole process and
// the wall clock.
// With a frame kind as well, step repaints what a frame of that kind
// painted.
void RunFrames(benchmark::State& state, Step step, Step like = nullptr) {
  Frames window(static_cast<int>(state.range(0)));
  if (!window.OnScale()) {
    state.SkipWithError("no screen of that backing scale");
    return;
  }
  for (int i = 0; i < 4; ++i) (window.*(like ? like : step))();  // first use of every picture
  if (like) window.RepaintLike(like);
  for (int i = 0; i < 4; ++i) (window.*step)();
  const double process0 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
  const double wall0 = Seconds(CLOCK_MONOTONIC);
  for (auto _ : state) (window.*step)();
  const double frames = static_cast<double>(state.iterations());
  state.counters["process"] = (Seconds(CLOCK_PROCESS_CPUTIME_ID) - process0) * 1e6 / frames;
  state.counters["wall"] = (Seconds(CLOCK_MONOTONIC) - wall0) * 1e6 / frames;
  if (like) state.counters["pixels"] = window.AreaPixels();
}

// The mean number of backing-store pixels a frame of that kind changes.
// 0 without a screen of that scale.
size_t PixelsChanged(int scale, Step step) {
  Frames frames(scale);
  if (!frames.OnScale()) return 0;
  for (int i = 0; i < 4; ++i) (frames.*step)();
  QImage before = frames.Shown();
  size_t total = 0;
  constexpr int kFrames = 16;
  for (int i = 0; i < kFrames; ++i) {
    (frames.*step)();
    QImage after = frames.Shown();
    total += ChangedPixels(before, after);
    before = std::move(after);
  }
  return std::max<size_t>(1, total / kFrames);
}

void CopyPixels(benchmark::State& state, size_t pixels) {
  std::vector<uint32_t> from(pixels, 0xFF808080u), to(pixels);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), pixels * 4);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.counters["pixels"] = static_cast<double>(pixels);
}

void Register(const char* name, Step step) {
  for (int scale : {1, 2}) {
    const std::string key = std::string(name) + "/" + std::to_string(scale);
    benchmark::RegisterBenchmark((std::string(name) + "/ours").c_str(),
                                 [step](benchmark::State& state) { RunFrames(state, step); })
        ->Arg(scale)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(
        (std::string(name) + "/qt area").c_str(),
        [step](benchmark::State& state) { RunFrames(state, &Frames::Repaint, step); })
        ->Arg(scale)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(
        (std::string(name) + "/qt pixel").c_str(),
        [step](benchmark::State& state) { RunFrames(state, &Frames::RepaintPixel, step); })
        ->Arg(scale)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string(name) + "/floor").c_str(),
                                 [step, key](benchmark::State& state) {
                                   // Counted once: Google Benchmark calls this
                                   // several times.
                                   static std::map<std::string, size_t> pixels;
                                   size_t& n = pixels[key];
                                   if (!n)
                                     n = PixelsChanged(static_cast<int>(state.range(0)), step);
                                   if (!n) {
                                     state.SkipWithError("no screen of that backing scale");
                                     return;
                                   }
                                   CopyPixels(state, n);
                                 })
        ->Arg(scale)
        ->Unit(benchmark::kMicrosecond);
  }
}

// Two screens of the offscreen platform, at backing scale 1 and 2, so one
// run measures both. A platform set with options of its own is kept.
void UseTwoScreens() {
  const char* platform = getenv("QT_QPA_PLATFORM");
  if (platform && std::string(platform) != "offscreen") return;
  const QString path = QDir::tempPath() + "/fenwix-bench-frame-screens.json";
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    file.write(R"({"screens": [
      {"name": "one", "x": 0, "y": 0, "width": 2400, "height": 1600, "logicalDpi": 96, "logicalBaseDpi": 96},
      {"name": "two", "x": 2400, "y": 0, "width": 4800, "height": 3200, "logicalDpi": 192, "logicalBaseDpi": 96}
    ]})");
    file.close();
  }
  setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path.toStdString()).c_str(), 1);
}

// The frames beside their floors: the main thread's time, the whole
// process's and the wall time per frame, each the median of the
// repetitions with their spread, and the goals: a turn frame's process time
// within 3 times its floor, a move's within 5 times.
class FrameReporter : public RatioReporter {
 public:
  FrameReporter() : RatioReporter({}, "floor") {}

  void PrintFrames() const {
    std::printf("\nper frame, in microseconds: medians of the repetitions (spread)\n");
    std::printf("%-11s %5s %16s %16s %16s %12s %9s %9s %5s\n", "frame", "scale", "main thread",
                "process", "wall", "floor", "main/flr", "proc/flr", "goal");
    std::vector<std::string> qt;
    for (const char* job : {"Move frame", "Turn frame"}) {
      const double goal = std::string(job) == "Turn frame" ? 3 : 5;
      for (const char* size : {"1", "2"}) {
        const Spread main = Time(job, size, "ours");
        const Spread process = Counter(job, size, "ours", "process");
        const Spread wall = Counter(job, size, "ours", "wall");
        const Spread floor = Time(job, size, "floor");
        if (!main.seen || !floor.seen || floor.median <= 0) continue;
        auto cell = [](const Spread& s) {
          char text[32];
          std::snprintf(text, sizeof text, "%.1f (%.0f%%)", s.median, s.spread * 100);
          return std::string(text);
        };
        const double over = process.median / floor.median;
        std::printf("%-11s %5s %16s %16s %16s %12.1f %8.1fx %8.1fx %4.0fx%s\n", job, size,
                    cell(main).c_str(), cell(process).c_str(), cell(wall).c_str(), floor.median,
                    main.median / floor.median, over, goal, over > goal ? "  goal missed" : "");
        const Spread area = Time(job, size, "qt area");
        const Spread areaProcess = Counter(job, size, "qt area", "process");
        const Spread pixel = Time(job, size, "qt pixel");
        if (!area.seen || !pixel.seen) continue;
        char line[200];
        std::snprintf(line, sizeof line, "%-11s %5s %16s %16s %16s %8.1fx %8.1fx\n", job, size,
                      cell(area).c_str(), cell(areaProcess).c_str(), cell(pixel).c_str(),
                      area.median / floor.median, areaProcess.median / floor.median);
        qt.push_back(line);
      }
    }
    if (qt.empty()) return;
    // What Qt's paint path alone costs: the frame's area painted again with
    // nothing drawn, and one pixel painted.
    std::printf("\nQt's paint path alone, per frame, in microseconds (spread)\n");
    std::printf("%-11s %5s %16s %16s %16s %9s %9s\n", "frame", "scale", "area, main",
                "area, process", "1 pixel, main", "main/flr", "proc/flr");
    for (const std::string& line : qt) std::printf("%s", line.c_str());
  }
};

}  // namespace

int main(int argc, char** argv) {
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  UseTwoScreens();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  QApplication app(argc, argv);
  // The window's timers wait for the frames the benchmark asks for.
  Clock::UseVirtualTime();
  SetResourcesFolderForTests(FENWIX_RESOURCES);
  PreferenceVariables::bSoundEffects = false;
  std::vector<char*> args = WithRepetitions(argc, argv, 5);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  Register("Move frame", &Frames::Move);
  Register("Turn frame", &Frames::Turn);
  FrameReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintFrames();
  benchmark::Shutdown();
  return 0;
}
