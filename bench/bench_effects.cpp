// Every picture effect at 30, 130 and 600 pixels a side, beside the nearest
// Qt operation doing the same job; the ratio table follows the runs. Times
// are the whole process's processor time: Qt does large smooth scales on
// worker threads too. The table takes the median of the repetitions.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QTransform>
#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "effects/FillRectPlusModule.h"
#include "effects/VozovOvuzEffectsLibrary.h"
#include "effects/VozovOvuzUtilityLibrary.h"
#include "framework/Graphics.h"
#include "framework/Picture.h"
#include "framework/RGBSurface.h"
#include "support/RatioReporter.h"

namespace Fx = VozovOvuzEffectsLibrary;
namespace Util = VozovOvuzUtilityLibrary;

namespace {

using Side = std::function<void(benchmark::State&, int)>;

// Packs an opaque pixel as 0xAARRGGBB: red is x*5 mod 256, green y*3 mod 256, blue (x xor y) mod
// 256. For x=10, y=20 that gives red 50, green 60 and blue 30, so neighbouring pixels differ and
// no effect meets a flat picture.
uint32_t SampleColour(int x, int y) {
  return 0xFF000000u | (uint32_t(x * 5 % 256) << 16) | (uint32_t(y * 3 % 256) << 8) |
         uint32_t((x ^ y) % 256);
}

// Our picture of side n, pixel for pixel the same as SampleImage's, so both sides of a pair start
// from equal content.
PicturePtr SamplePicture(int n) {
  PicturePtr p = Picture::Make(n, n);
  RGBSurface& s = p->RGBSurface();
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) s.Row(y)[x] = SampleColour(x, y);
  return p;
}

// The sample picture with a mask that is a grey ramp across each row, x mod 256 in all three
// channels, repeating every 256 columns. The deep copies and scales then have a mask to carry, and
// the Qt side carries it as an ARGB32 alpha channel.
PicturePtr MaskedSamplePicture(int n) {
  PicturePtr p = SamplePicture(n);
  RGBSurface& m = p->Mask()->RGBSurface();
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) m.Row(y)[x] = RGBSurface::Pack(x % 256, x % 256, x % 256);
  return p;
}

// Writes whole 32-bit words through scanLine. That holds for the RGB32 and ARGB32 formats used
// here, both four bytes a pixel.
QImage SampleImage(int n, QImage::Format format = QImage::Format_RGB32) {
  QImage image(n, n, format);
  for (int y = 0; y < n; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
    for (int x = 0; x < n; ++x) row[x] = SampleColour(x, y);
  }
  return image;
}

// The plain way to map every channel through a table.
void LookupPass(QImage& image, const std::array<int, 256>& formula) {
  // The formula is clamped into a byte table once per call, so the pixel loop only indexes and
  // never clamps.
  uint8_t table[256];
  for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(std::clamp(formula[i], 0, 255));
  // The sizes are read once, as our loops read them.
  const int w = image.width();
  const int h = image.height();
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const uint32_t p = row[x];
      // Each channel goes through the same table and alpha is forced opaque. For p = 0xFF326414,
      // the table is read at 0x32, 0x64 and 0x14.
      row[x] = 0xFF000000u | (uint32_t(table[(p >> 16) & 0xFF]) << 16) |
               (uint32_t(table[(p >> 8) & 0xFF]) << 8) | table[p & 0xFF];
    }
  }
}

// Samples f at 0..255 and clamps into [0,255], then truncates. For the Contrast formula, i=0 gives
// -38.4, clamped to 0; i=200 gives 221.6, stored as 221.
std::array<int, 256> TableOf(const std::function<double(int)>& f) {
  std::array<int, 256> t;
  for (int i = 0; i < 256; ++i) t[i] = static_cast<int>(std::clamp(f(i), 0.0, 255.0));
  return t;
}

// Stamping done with Qt's own blending: a half-opaque copy drawn shifted.
void QtStamp(QImage& image, int steps, bool diagonal) {
  // One painter and one opacity serve every draw, so each half-opaque copy blends into what is
  // already there.
  QPainter painter(&image);
  painter.setOpacity(0.5);
  // Runs from the widest offset down to 1, four draws a step: a radius of 10 makes 40 draws, and
  // each takes a fresh copy.
  for (int n = steps; n >= 1; --n) {
    const int d[4][2] = {{-n, -n}, {-n, n}, {n, n}, {n, -n}};
    const int s[4][2] = {{-n, 0}, {n, 0}, {0, -n}, {0, n}};
    for (int k = 0; k < 4; ++k) {
      // Snapshot of the image as it stands after the previous draw. The painter writes into the
      // image, so drawing the image onto itself would read pixels it is changing.
      const QImage copy = image.copy();
      painter.drawImage(diagonal ? d[k][0] : s[k][0], diagonal ? d[k][1] : s[k][1], copy);
    }
  }
}

// A white RGB32 canvas of side n, handed to paint. Used by the gradient rows, whose Qt side
// ignores the source image.
QImage QtFilled(int n, const std::function<void(QPainter&)>& paint) {
  QImage image(n, n, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  paint(painter);
  return image;
}

// The three colours our gradients get; the Qt gradients set the same colours at stops 0, 0.5 and
// 1.
const std::vector<Color> kThree{Color::RGB(255, 255, 255), Color::RGB(40, 90, 200),
                                Color::RGB(10, 10, 30)};

// Registers "job/ours" and "job/qt", each at sides 30, 130 and 600, timed on the process's
// processor time in microseconds. body is copied into the lambda because the initializer list
// holding it dies when the loop ends.
void Pair(const std::string& job, Side ours, Side qt) {
  for (auto& [side, body] : {std::pair{std::string("ours"), ours}, {std::string("qt"), qt}}) {
    benchmark::RegisterBenchmark(
        (job + "/" + side).c_str(),
        [body = body](benchmark::State& state) { body(state, static_cast<int>(state.range(0))); })
        ->Arg(30)
        ->Arg(130)
        ->Arg(600)
        ->MeasureProcessCPUTime()
        ->MinTime(0.1)
        ->Unit(benchmark::kMicrosecond);
  }
}

// An in-place effect of ours beside a Qt operation on an image.
void InPlacePair(const std::string& job, std::function<void(const PicturePtr&)> ours,
                 std::function<void(QImage&)> qt) {
  // The picture or image is made once, outside the timing. Every iteration applies the effect to
  // the previous iteration's result, so repeated effects build up, and each clamps at its limits.
  Pair(
      job,
      [ours](benchmark::State& state, int n) {
        PicturePtr p = SamplePicture(n);
        for (auto _ : state) ours(p);
      },
      [qt](benchmark::State& state, int n) {
        QImage image = SampleImage(n);
        for (auto _ : state) {
          qt(image);
          // constBits does not detach, and it keeps the in-place writes from being optimised away.
          benchmark::DoNotOptimize(image.constBits());
        }
      });
}

// An effect of ours that answers a picture beside a Qt operation answering one.
void MakingPair(const std::string& job, std::function<PicturePtr(const PicturePtr&, int)> ours,
                std::function<QImage(const QImage&, int)> qt, bool masked = false) {
  // The source is made once; each iteration makes a fresh result from the same untouched source.
  // masked switches both sides to a picture with a mask and an image with alpha.
  Pair(
      job,
      [ours, masked](benchmark::State& state, int n) {
        PicturePtr p = masked ? MaskedSamplePicture(n) : SamplePicture(n);
        for (auto _ : state) {
          PicturePtr r = ours(p, n);
          benchmark::DoNotOptimize(r.get());
        }
      },
      [qt, masked](benchmark::State& state, int n) {
        const QImage image = SampleImage(n, masked ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        for (auto _ : state) {
          QImage r = qt(image, n);
          benchmark::DoNotOptimize(r.constBits());
        }
      });
}

// QImage::transformed sizes its result to hold the whole turned image. At 33 degrees a side of 600
// becomes about 830 a side.
QImage Turned(const QImage& image, double degrees, Qt::TransformationMode mode) {
  return image.transformed(QTransform().rotate(degrees), mode);
}

void RegisterAll() {
  Pair(
      "FillRectPlus",
      [](benchmark::State& state, int n) {
        PicturePtr p = SamplePicture(n);
        // Set once, before the loop: every timed fill then darkens the already darkened picture by
        // the same quarter-opaque black.
        FillRectPlusModule::FillRectPlusSetup(Color::RGB(0, 0, 0), 0.25);
        for (auto _ : state) FillRectPlusModule::FillRectPlus(p->Graphics(), 0, 0, n, n);
        // Ends drawing only after all the timed fills.
        p->Graphics().End();
      },
      [](benchmark::State& state, int n) {
        QImage image = SampleImage(n);
        QPainter painter(&image);
        for (auto _ : state) {
          // Set inside the loop, so Qt pays the same per-fill setup cost as ours.
          painter.setOpacity(0.25);
          painter.fillRect(0, 0, n, n, Qt::black);
        }
      });

  MakingPair(
      "CopyPicture", [](const PicturePtr& p, int) { return Util::CopyPicture(p); },
      [](const QImage& image, int) { return image.copy(); });
  MakingPair(
      "CopyPictureDeep", [](const PicturePtr& p, int) { return Util::CopyPictureDeep(p); },
      [](const QImage& image, int) { return image.copy(); }, true);
  // Both sides work on the masked source and double its side: 600 becomes 1200.
  MakingPair(
      "ScaleDeep x2", [](const PicturePtr& p, int) { return Util::ScaleDeep(p, 2); },
      [](const QImage& image, int n) {
        return image.scaled(2 * n, 2 * n, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      },
      true);

  InPlacePair(
      "Brightness", [](const PicturePtr& p) { Fx::Brightness(p, 1); },
      [](QImage& image) { LookupPass(image, TableOf([](int i) { return i + 1.0; })); });
  InPlacePair(
      "Contrast", [](const PicturePtr& p) { Fx::Contrast(p, 30, 128); },
      [](QImage& image) { LookupPass(image, TableOf([](int i) { return i + 0.3 * (i - 128); })); });
  // The Qt table for BrightnessSmooth moves each channel a fifth of the way to white. 0 becomes
  // 51, 100 becomes 131, and 255 stays.
  InPlacePair(
      "BrightnessSmooth", [](const PicturePtr& p) { Fx::BrightnessSmooth(p, 20); },
      [](QImage& image) { LookupPass(image, TableOf([](int i) { return i + 0.2 * (255 - i); })); });
  InPlacePair(
      "Saturation", [](const PicturePtr& p) { Fx::Saturation(p, 50); },
      [](QImage& image) {
        const int w = image.width();
        const int h = image.height();
        for (int y = 0; y < h; ++y) {
          auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
          for (int x = 0; x < w; ++x) {
            const int r = (row[x] >> 16) & 0xFF, g = (row[x] >> 8) & 0xFF, b = row[x] & 0xFF;
            // m is the integer mean of the three channels. Each channel moves away from m by half
            // its distance, truncated toward zero, then clamped. For r=200, g=100, b=0, m is 100,
            // so r becomes 250, g stays 100, and b goes to -50, clamped to 0.
            const int m = (r + g + b) / 3;
            auto scale = [m](int c) { return std::clamp(c + (c - m) / 2, 0, 255); };
            row[x] = 0xFF000000u | (scale(r) << 16) | (scale(g) << 8) | scale(b);
          }
        }
      });
  MakingPair(
      "Greyscale",
      [](const PicturePtr& p, int) {
        PicturePtr q = p;
        Fx::Greyscale(q);
        return q;
      },
      [](const QImage& image, int) { return image.convertToFormat(QImage::Format_Grayscale8); });
  InPlacePair(
      "Noise", [](const PicturePtr& p) { Fx::Noise(p, 50, 0); },
      [](QImage& image) {
        // Reseeded on every call, so each iteration replaces the same pixels with the same greys.
        // With probability 0.5 a pixel becomes grey k, with k in 0..255.
        QRandomGenerator random(12345);
        const int w = image.width();
        const int h = image.height();
        for (int y = 0; y < h; ++y) {
          auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
          for (int x = 0; x < w; ++x) {
            if (random.generateDouble() < 0.5) {
              const uint32_t k = random.bounded(256);
              row[x] = 0xFF000000u | (k << 16) | (k << 8) | k;
            }
          }
        }
      });

  InPlacePair(
      "Flip h", [](const PicturePtr& p) { Fx::Flip(p, 1, 0); },
      [](QImage& image) { image.mirror(true, false); });
  InPlacePair(
      "Flip v", [](const PicturePtr& p) { Fx::Flip(p, 0, 1); },
      [](QImage& image) { image.mirror(false, true); });
  InPlacePair(
      "Flip hv", [](const PicturePtr& p) { Fx::Flip(p, 1, 1); },
      [](QImage& image) { image.mirror(true, true); });
  InPlacePair(
      "Flip mirror-half", [](const PicturePtr& p) { Fx::Flip(p, 2, 2); },
      [](QImage& image) { image.mirror(true, true); });
  InPlacePair(
      "Flip blend", [](const PicturePtr& p) { Fx::Flip(p, 3, 3); },
      [](QImage& image) {
        // mirrored returns a new image, unlike mirror. The mirror is then drawn over the original
        // at half opacity.
        const QImage mirror = image.mirrored(true, true);
        QPainter painter(&image);
        painter.setOpacity(0.5);
        painter.drawImage(0, 0, mirror);
      });

  MakingPair(
      "Rotate 90", [](const PicturePtr& p, int) { return Fx::Rotate(p, 90, Color()); },
      [](const QImage& image, int) { return Turned(image, 90, Qt::FastTransformation); });
  MakingPair(
      "Rotate 180", [](const PicturePtr& p, int) { return Fx::Rotate(p, 180, Color()); },
      [](const QImage& image, int) { return Turned(image, 180, Qt::FastTransformation); });
  // Pairs each Rotate method number with the Qt transformation mode it is set beside: methods 2
  // and 3 with fast, the others with smooth.
  const std::pair<int, Qt::TransformationMode> methods[] = {{0, Qt::SmoothTransformation},
                                                            {1, Qt::SmoothTransformation},
                                                            {2, Qt::FastTransformation},
                                                            {3, Qt::FastTransformation},
                                                            {4, Qt::SmoothTransformation}};
  // One pair per method, named "Rotate 33 method N", all at 33 degrees with a dark grey fill
  // colour.
  for (auto [method, mode] : methods) {
    MakingPair(
        "Rotate 33 method " + std::to_string(method),
        [method = method](const PicturePtr& p, int) {
          return Fx::Rotate(p, 33, Color::RGB(20, 20, 20), method);
        },
        [mode = mode](const QImage& image, int) { return Turned(image, 33, mode); });
  }

  MakingPair(
      "GradientWipe", [](const PicturePtr&, int n) { return Fx::GradientWipe(n, n, true, kThree); },
      [](const QImage&, int n) {
        return QtFilled(n, [n](QPainter& painter) {
          // Runs top to bottom over the full side n, with kThree's colours at its three stops.
          QLinearGradient gradient(0, 0, 0, n);
          gradient.setColorAt(0, QColor(255, 255, 255));
          gradient.setColorAt(0.5, QColor(40, 90, 200));
          gradient.setColorAt(1, QColor(10, 10, 30));
          painter.fillRect(0, 0, n, n, gradient);
        });
      });
  // Makes a Qt maker whose centre is cx and cy percent of the side, with radius 1.2 n. For n=130
  // at (50, 0) the centre is (65, 0) and the radius 156.
  auto radial = [](double cx, double cy) {
    return [cx, cy](const QImage&, int n) {
      return QtFilled(n, [n, cx, cy](QPainter& painter) {
        QRadialGradient gradient(n * cx / 100, n * cy / 100, n * 1.2);
        gradient.setColorAt(0, QColor(255, 255, 255));
        gradient.setColorAt(0.5, QColor(40, 90, 200));
        gradient.setColorAt(1, QColor(10, 10, 30));
        painter.fillRect(0, 0, n, n, gradient);
      });
    };
  };
  MakingPair(
      "GradientCircle top",
      [](const PicturePtr&, int n) { return Fx::GradientCircle(n, n, kThree, 50, 0); },
      radial(50, 0));
  MakingPair(
      "GradientCircle middle",
      [](const PicturePtr&, int n) { return Fx::GradientCircle(n, n, kThree, 50, 50); },
      radial(50, 50));
  MakingPair(
      "GradientCircle free",
      [](const PicturePtr&, int n) { return Fx::GradientCircle(n, n, kThree, 30, 70); },
      radial(30, 70));

  auto scaled = [](double factor, Qt::TransformationMode mode) {
    return [factor, mode](const QImage& image, int n) {
      // Truncates and never goes below 1: n=30 at 0.1 gives 3, and n=130 at 0.3 gives 39.
      const int side = std::max(1, static_cast<int>(n * factor));
      return image.scaled(side, side, Qt::IgnoreAspectRatio, mode);
    };
  };
  MakingPair(
      "Resize nearest 50%", [](const PicturePtr& p, int) { return Fx::Resize(p, 50.0, 4, false); },
      scaled(0.5, Qt::FastTransformation));
  MakingPair(
      "Resize nearest 10%", [](const PicturePtr& p, int) { return Fx::Resize(p, 10.0, 1, false); },
      scaled(0.1, Qt::FastTransformation));
  MakingPair(
      "Resize nearest 200%",
      [](const PicturePtr& p, int) { return Fx::Resize(p, 200.0, 4, false); },
      scaled(2, Qt::FastTransformation));
  MakingPair(
      "Resize strips 30%", [](const PicturePtr& p, int) { return Fx::Resize(p, 30.0, 1, false); },
      scaled(0.3, Qt::SmoothTransformation));
  MakingPair(
      "Resize smooth 50%", [](const PicturePtr& p, int) { return Fx::Resize(p, 50.0); },
      scaled(0.5, Qt::SmoothTransformation));
  MakingPair(
      "Resize smooth 200%", [](const PicturePtr& p, int) { return Fx::Resize(p, 200.0); },
      scaled(2, Qt::SmoothTransformation));
  MakingPair(
      "Resize fit",
      [](const PicturePtr& p, int n) { return Fx::Resize(p, n / 3, n, Fx::kResizeModeFit); },
      [](const QImage& image, int n) {
        // A square source kept in aspect inside an n/3 by n box comes out n/3 a side: 43 by 43 for
        // n=130.
        return image.scaled(n / 3, n, Qt::KeepAspectRatio, Qt::SmoothTransformation);
      });
  MakingPair(
      "ScalePicture 50%",
      [](const PicturePtr& p, int n) { return Fx::ScalePicture(p, n / 2, n / 2); },
      scaled(0.5, Qt::SmoothTransformation));
  MakingPair(
      "ScalePicture 200%",
      [](const PicturePtr& p, int n) { return Fx::ScalePicture(p, 2 * n, 2 * n); },
      scaled(2, Qt::SmoothTransformation));

  struct BlurJob {
    const char* name;
    double radius;
    int mode, axis;
  };
  for (const BlurJob& job :
       {BlurJob{"Blur r1 mode1 straight", 1, 1, 1}, BlurJob{"Blur r3 mode0", 3, 0, 0},
        BlurJob{"Blur r4 mode1", 4, 1, 0}, BlurJob{"Blur r10 mode2", 10, 2, 0}}) {
    MakingPair(
        job.name,
        [job](const PicturePtr& p, int) {
          return Fx::Blur(p, job.radius, job.mode, job.axis, false);
        },
        [job](const QImage& image, int) {
          QImage copy = image.copy();
          QtStamp(copy, static_cast<int>(job.radius), job.axis == 0);
          return copy;
        });
  }
}

}  // namespace

// Registration happens only after QApplication exists, so Qt's painting and scaling are set up
// before any benchmark runs.
int main(int argc, char** argv) {
  // The allocator keeps the program's own settings (the game sets none):
  // pictures above its mapping threshold come as fresh pages, as they do
  // in the game.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  std::vector<char*> args = WithRepetitions(argc, argv, 5);
  int count = static_cast<int>(args.size());
  // Initialize takes count by address and may change it as it consumes its own flags, so count is
  // a variable, not args.size().
  benchmark::Initialize(&count, args.data());
  RegisterAll();
  // The names must match the job strings registered in RegisterAll exactly, without the "/ours" or
  // "/qt" suffix.
  RatioReporter reporter({"Flip h", "Flip v", "Flip hv", "Rotate 90", "Resize nearest 50%",
                          "Resize nearest 10%", "Resize nearest 200%", "Brightness", "Contrast",
                          "BrightnessSmooth"});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Printed after all runs, so the ratio table follows the per-benchmark output.
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
