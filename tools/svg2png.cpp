// Renders one SVG to Name.png at its own size and NameRetina.png at twice
// that size: svg2png <in.svg> <out-folder> <Name>. Given a width in pixels
// (svg2png <in.svg> <out-folder> <Name> <width>), it writes Name.png alone,
// scaled to that width: the application icon's sizes.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

static bool Render(QSvgRenderer& svg, QSize size, const QString& path) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  svg.render(&painter);
  painter.end();
  return image.save(path, "PNG");
}

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  int width = 0;
  if (argc == 5) {
    char* end = nullptr;
    long value = std::strtol(argv[4], &end, 10);
    if (*end == '\0' && value > 0 && value <= 4096) width = static_cast<int>(value);
  }
  if ((argc != 4 && argc != 5) || (argc == 5 && width == 0)) {
    std::fprintf(stderr, "usage: svg2png <in.svg> <out-folder> <Name> [<width>]\n");
    return 2;
  }
  QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
  if (!svg.isValid() || svg.defaultSize().isEmpty()) {
    std::fprintf(stderr, "svg2png: cannot read %s\n", argv[1]);
    return 1;
  }
  QString base = QString::fromLocal8Bit(argv[2]) + "/" + QString::fromLocal8Bit(argv[3]);
  QSize own = svg.defaultSize();
  bool written;
  if (width > 0) {
    int height = std::max(1, qRound(double(width) * own.height() / own.width()));
    written = Render(svg, QSize(width, height), base + ".png");
  } else {
    written = Render(svg, own, base + ".png") && Render(svg, own * 2, base + "Retina.png");
  }
  if (!written) {
    std::fprintf(stderr, "svg2png: cannot write %s\n", qPrintable(base));
    return 1;
  }
  return 0;
}
