// Frames as the player sees them, in the game window as the program shows
// it: a game under way, at window sizes named by their device pixels
// (1600x1200@2 is a window of 800 x 600 points at backing scale 2), each
// frame running from its cause to Qt's flush of the window:
//
//   Move        an arrow key posted to the window, the event loop that
//               delivers it, the move, the paint and the flush;
//   Turn        a whole quarter turn: the "t" key, the canvas widened, one
//               frame per tick, the last frame, the narrow canvas again;
//               its time is given per flush, divided by the flushes the
//               turn made (21 or 22: the key's, a frame a tick, the end's);
//   Turn (new)  the same in a game just started, the board empty but for
//               the falling piece;
//   Turn frame  one frame in the middle of a turn, on the turn's own timer.
//
// Under an X server (scripts/bench runs it on Xvfb, once at each backing
// scale) the flush puts the image to the X server as the program's does;
// the key is posted, not read from the X server. Under the offscreen
// platform (two screens, both scales in one run) the flush stops in Qt.
// No row has the sound device. bench/turn_in_program.py --screen filled
// measures the same turns on the same board in the real program under
// Xvfb, from outside it.
//
// Frames come at least a tick apart, as a turn's do in the program, the
// main thread asleep between them: a frame drawn after a sleep finds the
// caches and the core colder and costs about half as much again as one
// drawn straight after another. The time asleep is not in the wall time.
//
// Beside each, its floor: the pixels the frame changed in the window, each
// run of changed pixels in a row copied from one window-sized image into
// another, the processor's caches emptied first, as the frames of a large
// window find them; main / floor says how far a frame is from the copy it
// needs. The program's own allocator settings hold: the game sets none.
//
// Times per frame, a turn's per flush: the main thread's processor time
// (the CPU column), the whole process's (the `process` counter: Qt's worker
// threads too) and the wall time. The tables take the median of the
// repetitions and show their spread.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <QApplication>
#include <QBackingStore>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/GameCanvas.h"
#include "effects/RetinaSupport.h"
#include "framework/Canvas.h"
#include "framework/Clock.h"
#include "framework/FolderItem.h"
#include "framework/Random.h"
#include "framework/StateReset.h"
#include "storage/EasyPreferenceManager.h"
#include "storage/PreferenceVariables.h"
#include "support/EmptyHome.h"
#include "support/RatioReporter.h"
#include "window/winGame.h"

namespace {

// A window by its device pixels and backing scale.
struct Size {
  int width, height, scale;
  std::string Name() const {
    return std::to_string(width) + "x" + std::to_string(height) + "@" + std::to_string(scale);
  }
};
const Size kSizes[] = {{1600, 1200, 1}, {3200, 2400, 1}, {1600, 1200, 2}, {3200, 2400, 2}};

constexpr int kTurnTicks = 20;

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
  explicit Frames(const Size& size) {
    // Every window starts as the program does, whatever ran before it: the
    // settings read from a home without a preferences file, the kept backing
    // multiple, the clock and the random numbers. No sound, and no about
    // page over the board.
    StateReset::ResetAll();
    EasyPreferenceManager::PreferencesRead();
    PreferenceVariables::bSoundEffects = false;
    PreferenceVariables::bShowRulesAtStartup = false;
    Clock::RestartForTests();
    // Half a tick in: each step of a tick then takes in the turn's timer,
    // which falls due just after a tick begins, and draws one frame a tick
    // as the program does. (Stepping from a tick's very start, the timer
    // falls due on either side of a step, and frames skip or repeat ticks.)
    Clock::AdvanceMicroseconds(8000);
    Random::Default().Seed(7);
    win_ = std::make_unique<winGame>();
    QWidget* top = win_->Widget()->window();
    // The screen of that backing scale (see main).
    for (QScreen* screen : QGuiApplication::screens()) {
      if (screen->devicePixelRatio() == size.scale) {
        top->setScreen(screen);
        onScale_ = true;
      }
    }
    top->move(top->screen()->geometry().topLeft() + QPoint(20, 20));
    win_->Show();
    win_->SetSize(size.width / size.scale, size.height / size.scale);
    top->installEventFilter(&watch_);
    win_->GameView->Widget()->installEventFilter(&painted_);
    Flush();
    win_->NewGame(false);
    // Rows of cells under the falling piece, as in a game well under way:
    // three cells of every four, no row full. bench/turn_in_program.py
    // --screen filled keeps the same board for the program.
    GameCanvas& board = *win_->GameView;
    for (int r = board.yBoardBounds / 2; r <= board.yBoardBounds; ++r) {
      for (int c = 0; c <= board.xBoardBounds; ++c) {
        if ((c + 3 * r) % 4 != 0)
          board.mBlockField(c, r) = static_cast<uint8_t>(1 + (2 * c + r) % 6);
      }
    }
    board.ReDrawBoard();
    Flush();
  }

  // Whether a screen of the asked backing scale was there, and the window
  // has the asked device pixels.
  bool Ready(const Size& size) const {
    const QWidget* top = win_->Widget()->window();
    const double ratio = top->devicePixelRatioF();
    return onScale_ && ratio == size.scale && top->width() * ratio == size.width;
  }
  winGame& Window() { return *win_; }
  GameCanvas& Board() const { return *win_->GameView; }

  // Lets Qt paint what was drawn, as the event loop does after a handler,
  // and counts the window's flush.
  void Flush() {
    watch_.seen = false;
    for (int i = 0; i < 1000 && !watch_.seen; ++i) QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    if (watch_.seen) ++flushes;
  }
  // The window's flushes so far.
  int flushes = 0;

  // The piece one column aside and back: an arrow key through the event
  // loop. The piece does not fall meanwhile, the game's clock standing.
  void Move() {
    AwaitTick();
    Key(left_ ? Qt::Key_Left : Qt::Key_Right, {});
    left_ = !left_;
    Flush();
  }

  // A whole turn: "t", then a frame at every tick until the turn has ended
  // and the canvas is narrow again.
  void Turn() { TurnWatched(nullptr); }
  // A whole turn in a game just started: the board empty but for the
  // falling piece, as bench/turn_in_program.py's running game has it.
  void TurnInNewGame() {
    if (!emptied_) {
      GameCanvas& board = Board();
      for (int r = 0; r <= board.yBoardBounds; ++r) {
        for (int c = 0; c <= board.xBoardBounds; ++c) board.mBlockField(c, r) = 0;
      }
      board.ReDrawBoard();
      Flush();
      emptied_ = true;
    }
    Turn();
  }
  void TurnWatched(const std::function<void()>& afterFlush) {
    AwaitTick();
    Key(Qt::Key_T, "t");
    Flush();
    if (afterFlush) afterFlush();
    for (int i = 0; i < 4 * kTurnTicks && Window().bAnimatingBoard(); ++i) {
      AwaitTick();
      Clock::AdvanceTicks(1);
      Flush();
      if (afterFlush) afterFlush();
    }
  }

  // A frame of the turn on the window's own timer, one tick later than the
  // last; the turn starts again before it would end.
  void TurnFrame() {
    if (!Window().bAnimatingBoard()) {
      Key(Qt::Key_T, "t");
      Flush();
    }
    if (Window().iRotateAnimEnd - Ticks() <= 1) Window().iRotateAnimEnd += 18;
    AwaitTick();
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
  void RepaintPixel() {
    Board().Widget()->update(QRect(Board().Width() / 2, Board().Height() / 2, 1, 1));
    Flush();
  }

  // Sleeps until a tick after the last frame began, on the machine's clock.
  void AwaitTick() {
    const double now = Seconds(CLOCK_MONOTONIC);
    const double due = frameStart_ + 1.0 / 60;
    if (due > now) {
      const timespec wait{0, static_cast<long>((due - now) * 1e9)};
      nanosleep(&wait, nullptr);
      asleep += due - now;
    }
    frameStart_ = Seconds(CLOCK_MONOTONIC);
  }
  // Seconds slept in AwaitTick.
  double asleep = 0;

  // The backing store as Qt last painted it.
  QImage Shown() {
    QBackingStore* store = win_->Widget()->window()->backingStore();
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image) return {};
    return static_cast<QImage*>(device)->copy();
  }

 private:
  // A key pressed and released, posted to the window as the platform posts
  // it: the next Flush delivers it.
  void Key(int key, const QString& text) {
    QWindow* window = win_->Widget()->window()->windowHandle();
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    QCoreApplication::postEvent(window,
                                new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
  }

  std::unique_ptr<winGame> win_;
  UpdateWatch watch_;
  PaintWatch painted_;
  QRegion area_;
  bool left_ = true;
  bool emptied_ = false;
  double frameStart_ = 0;
  bool onScale_ = false;
};

using Step = void (Frames::*)();

// Whether a step is a whole turn, given per flush.
bool IsTurn(Step step) {
  return step == &Frames::Turn || step == &Frames::TurnInNewGame;
}

// The pixels one flush changed in the window: each run of changed pixels
// in a row, and how many differ in all.
struct Changes {
  struct Run {
    int y, x0, x1;  // x1 the last changed pixel
  };
  std::vector<Run> runs;
  size_t pixels = 0;
};

Changes Compare(const QImage& a, const QImage& b) {
  Changes c;
  if (a.size() != b.size() || a.format() != b.format()) return c;
  for (int y = 0; y < a.height(); ++y) {
    const auto* p = reinterpret_cast<const uint32_t*>(a.constScanLine(y));
    const auto* q = reinterpret_cast<const uint32_t*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) {
      if (p[x] == q[x]) continue;
      const int x0 = x;
      while (x + 1 < a.width() && p[x + 1] != q[x + 1]) ++x;
      c.runs.push_back({y, x0, x});
      c.pixels += static_cast<size_t>(x - x0 + 1);
    }
  }
  return c;
}

// What a step changes, flush by flush, over 16 steps after 4 to warm up; a
// whole turn is one step of many flushes. Made once per row and size.
struct Recorded {
  int width = 0, height = 0;
  std::vector<Changes> flushes;
  size_t steps = 0;
};

Recorded Record(const Size& size, Step step) {
  Recorded r;
  Frames frames(size);
  if (!frames.Ready(size)) return r;
  const bool turn = IsTurn(step);
  const int warm = turn ? 1 : 4, steps = turn ? 2 : 16;
  for (int i = 0; i < warm; ++i) (frames.*step)();
  QImage before = frames.Shown();
  r.width = before.width();
  r.height = before.height();
  int flushes = frames.flushes;
  auto look = [&] {
    // Only where the window was flushed: a step of the turn may not be.
    if (frames.flushes == flushes) return;
    flushes = frames.flushes;
    QImage after = frames.Shown();
    r.flushes.push_back(Compare(before, after));
    before = std::move(after);
  };
  for (int i = 0; i < steps; ++i) {
    if (turn) {
      frames.TurnWatched(look);
    } else {
      (frames.*step)();
      look();
    }
  }
  r.steps = static_cast<size_t>(steps);
  return r;
}

const Recorded& RecordedFor(const Size& size, const std::string& kind, Step step) {
  // Counted once: Google Benchmark runs a row's function several times.
  static std::map<std::string, Recorded> recorded;
  const std::string key = kind + "/" + size.Name();
  auto it = recorded.find(key);
  if (it == recorded.end()) it = recorded.emplace(key, Record(size, step)).first;
  return it->second;
}

// Reads through memory far larger than the processor's caches, so the next
// copy finds none of its pixels there.
void EvictCaches() {
  static std::vector<uint64_t> junk(128u << 20 >> 3, 1);
  uint64_t sum = 0;
  for (size_t i = 0; i < junk.size(); i += 8) sum += junk[i]++;
  benchmark::DoNotOptimize(sum);
}

// The floor of a step: its flushes' changed runs copied from one image of
// the window's size into another, the caches emptied before each flush.
void CopyChanges(benchmark::State& state, const Recorded& r) {
  if (r.flushes.empty()) {
    state.SkipWithError("no screen of that backing scale and size");
    return;
  }
  const size_t w = static_cast<size_t>(r.width);
  std::vector<uint32_t> from(w * static_cast<size_t>(r.height), 0xFF808080u), to(from.size());
  const size_t perStep = r.flushes.size() / r.steps;
  size_t next = 0, pixels = 0, flushes = 0;
  for (auto _ : state) {
    for (size_t k = 0; k < perStep; ++k) {
      const Changes& c = r.flushes[next];
      next = (next + 1) % r.flushes.size();
      state.PauseTiming();
      EvictCaches();
      state.ResumeTiming();
      for (const Changes::Run& run : c.runs) {
        const size_t at = static_cast<size_t>(run.y) * w + static_cast<size_t>(run.x0);
        std::memcpy(to.data() + at, from.data() + at, static_cast<size_t>(run.x1 - run.x0 + 1) * 4);
      }
      pixels += c.pixels;
      ++flushes;
    }
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.counters["pixels"] = flushes ? static_cast<double>(pixels) * perStep / flushes : 0;
  state.counters["flushes"] = static_cast<double>(perStep);
}

// Runs steps of one kind, timing the main thread, the whole process and
// the wall clock. With a step kind as well, Repaint paints what a step of
// that kind painted.
void RunFrames(benchmark::State& state, const Size& size, Step step, Step like = nullptr) {
  Frames window(size);
  if (!window.Ready(size)) {
    state.SkipWithError("no screen of that backing scale and size");
    return;
  }
  for (int i = 0; i < 4; ++i) (window.*(like ? like : step))();  // first use of every picture
  if (like) window.RepaintLike(like);
  for (int i = 0; i < 2; ++i) (window.*step)();
  const double process0 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
  const double wall0 = Seconds(CLOCK_MONOTONIC);
  window.asleep = 0;
  const int flushes0 = window.flushes;
  for (auto _ : state) (window.*step)();
  const double steps = static_cast<double>(state.iterations());
  state.counters["process"] = (Seconds(CLOCK_PROCESS_CPUTIME_ID) - process0) * 1e6 / steps;
  state.counters["wall"] = (Seconds(CLOCK_MONOTONIC) - wall0 - window.asleep) * 1e6 / steps;
  state.counters["flushes"] = (window.flushes - flushes0) / steps;
}

struct Kind {
  const char* name;
  Step step;
  bool qtRows;
};
const Kind kKinds[] = {
    {"Move", &Frames::Move, true},
    {"Turn", &Frames::Turn, false},
    {"Turn (new)", &Frames::TurnInNewGame, false},
    {"Turn frame", &Frames::TurnFrame, true},
};

// Whether a screen has that backing scale: an X server's screens all have
// the one QT_SCALE_FACTOR gives.
bool HasScale(int scale) {
  for (QScreen* screen : QGuiApplication::screens()) {
    if (screen->devicePixelRatio() == scale) return true;
  }
  return false;
}

void Register() {
  for (const Size& size : kSizes) {
    if (!HasScale(size.scale)) continue;
    for (const Kind& kind : kKinds) {
      const std::string job = std::string(kind.name) + "/" + size.Name();
      const Step step = kind.step;
      const std::string name = kind.name;
      auto* ours = benchmark::RegisterBenchmark(
          (job + "/ours").c_str(),
          [size, step](benchmark::State& state) { RunFrames(state, size, step); });
      ours->Unit(benchmark::kMicrosecond);
      // A tick a frame: a few seconds each.
      ours->Iterations(IsTurn(step) ? 10 : 120);
      if (kind.qtRows) {
        benchmark::RegisterBenchmark((job + "/qt area").c_str(), [size,
                                                                  step](benchmark::State& state) {
          RunFrames(state, size, &Frames::Repaint, step);
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((job + "/qt pixel").c_str(), [size,
                                                                   step](benchmark::State& state) {
          RunFrames(state, size, &Frames::RepaintPixel, step);
        })->Unit(benchmark::kMicrosecond);
      }
      benchmark::RegisterBenchmark((job + "/floor").c_str(),
                                   [size, step, name](benchmark::State& state) {
                                     CopyChanges(state, RecordedFor(size, name, step));
                                   })
          ->Unit(benchmark::kMicrosecond)
          ->Iterations(IsTurn(step) ? 4 : 40);
    }
  }
}

// Two screens of the offscreen platform, at backing scale 1 and 2, each
// large enough for the largest window, so one run measures both. A platform
// set with options of its own is kept.
void UseTwoScreens() {
  const char* platform = getenv("QT_QPA_PLATFORM");
  if (platform && std::string(platform) != "offscreen") return;
  const QString path = QDir::tempPath() + "/fenwix-bench-frame-screens.json";
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    file.write(R"({"screens": [
      {"name": "one", "x": 0, "y": 0, "width": 3600, "height": 2800, "logicalDpi": 96, "logicalBaseDpi": 96},
      {"name": "two", "x": 3600, "y": 0, "width": 7200, "height": 5600, "logicalDpi": 192, "logicalBaseDpi": 96}
    ]})");
    file.close();
  }
  setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path.toStdString()).c_str(), 1);
}

// The frames beside their floors: the main thread's time, the whole
// process's and the wall time per flush, each the median of the
// repetitions with their spread; a turn's is the whole turn's divided by
// the flushes it made, and its floor's by the flushes recorded. Then the
// goals for a turn's frames at scale 2.
class FrameReporter : public RatioReporter {
 public:
  FrameReporter() : RatioReporter({}, "floor") {}

  void PrintFrames() const {
    std::printf("\nper flush, in microseconds: medians of the repetitions (spread)\n");
    std::printf("%-11s %-12s %16s %16s %16s %12s %10s %9s %7s %8s\n", "frame", "window",
                "main thread", "process", "wall", "floor", "pixels", "main/flr", "flushes", "goal");
    std::vector<std::string> qt;
    for (const Kind& kind : kKinds) {
      const bool turn = IsTurn(kind.step);
      for (const Size& size : kSizes) {
        const std::string job = std::string(kind.name) + "/" + size.Name();
        Spread main = Time(job, "", "ours");
        Spread process = Counter(job, "", "ours", "process");
        Spread wall = Counter(job, "", "ours", "wall");
        Spread floor = Time(job, "", "floor");
        Spread pixels = Counter(job, "", "floor", "pixels");
        if (!main.seen) continue;
        // A turn's flushes as it made them while timed, and as recorded for
        // its floor.
        const double flushes = turn ? Counter(job, "", "ours", "flushes").median : 1;
        const double recorded = turn ? Counter(job, "", "floor", "flushes").median : 1;
        if (flushes <= 0) continue;
        for (Spread* s : {&main, &process, &wall}) s->median /= flushes;
        if (recorded > 0) {
          for (Spread* s : {&floor, &pixels}) s->median /= recorded;
        }
        auto cell = [](const Spread& s) {
          char text[32];
          std::snprintf(text, sizeof text, "%.1f (%.0f%%)", s.median, s.spread * 100);
          return std::string(text);
        };
        // A turn's frames at scale 2 in a game just started, as the program
        // was measured: under 12 ms of the main thread in a window of
        // 3200 x 2400 device pixels, 2 ms in one of 1600 x 1200.
        double goal = 0;
        if (kind.step == &Frames::TurnInNewGame && size.scale == 2) {
          goal = size.width == 3200 ? 12000 : 2000;
        }
        char goalText[32] = "";
        if (goal > 0) {
          std::snprintf(goalText, sizeof goalText, "%.0f%s", goal,
                        main.median > goal ? "  goal missed" : "");
        }
        char flushText[16] = "";
        if (turn) std::snprintf(flushText, sizeof flushText, "%.1f", flushes);
        std::printf("%-11s %-12s %16s %16s %16s %12.1f %10.0f %8.1fx %7s %8s\n", kind.name,
                    size.Name().c_str(), cell(main).c_str(), cell(process).c_str(),
                    cell(wall).c_str(), floor.median, pixels.median,
                    floor.median > 0 ? main.median / floor.median : 0, flushText, goalText);
        const Spread area = Time(job, "", "qt area");
        const Spread areaProcess = Counter(job, "", "qt area", "process");
        const Spread pixel = Time(job, "", "qt pixel");
        if (!area.seen || !pixel.seen) continue;
        char line[200];
        std::snprintf(line, sizeof line, "%-11s %-12s %16s %16s %16s\n", kind.name,
                      size.Name().c_str(), cell(area).c_str(), cell(areaProcess).c_str(),
                      cell(pixel).c_str());
        qt.push_back(line);
      }
    }
    std::printf(
        "(Move: an arrow key through the event loop to the flush; Turn: a whole turn from "
        "its key to the narrow canvas again, per flush (the flushes column: those of a turn), "
        "on a board half filled; Turn (new): the same in a game just started; Turn frame: one "
        "frame amid a turn. Frames a tick apart. %s None has the sound device.)\n",
        QGuiApplication::platformName() == "xcb"
            ? "The flush goes to the X server; the key is posted, not read from it."
            : "The flush stops in Qt's offscreen platform: none has the X connection.");
    if (qt.empty()) return;
    // What Qt's paint path alone costs: the frame's area painted again with
    // nothing drawn, and one pixel painted.
    std::printf("\nQt's paint path alone, per frame, in microseconds (spread)\n");
    std::printf("%-11s %-12s %16s %16s %16s\n", "frame", "window", "area, main", "area, process",
                "1 pixel, main");
    for (const std::string& line : qt) std::printf("%s", line.c_str());
  }
};

}  // namespace

int main(int argc, char** argv) {
  UseEmptyHome("bench-frame");
  UseTwoScreens();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  QApplication app(argc, argv);
  // The window's timers wait for the frames the benchmark asks for.
  Clock::UseVirtualTime();
  SetResourcesFolderForTests(FENWIX_RESOURCES);
  std::vector<char*> args = WithRepetitions(argc, argv, 5);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  Register();
  FrameReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintFrames();
  benchmark::Shutdown();
  return 0;
}
