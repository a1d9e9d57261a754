// Renders one SVG to Name.png at its own size and NameRetina.png at twice
// that size: svg2png <in.svg> <out-folder> <Name>.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>

static bool Render(QSvgRenderer& svg, int scale, const QString& path) {
  QSize size = svg.defaultSize() * scale;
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
  if (argc != 4) {
    std::fprintf(stderr, "usage: svg2png <in.svg> <out-folder> <Name>\n");
    return 2;
  }
  QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
  if (!svg.isValid() || svg.defaultSize().isEmpty()) {
    std::fprintf(stderr, "svg2png: cannot read %s\n", argv[1]);
    return 1;
  }
  QString base = QString::fromLocal8Bit(argv[2]) + "/" + QString::fromLocal8Bit(argv[3]);
  if (!Render(svg, 1, base + ".png") || !Render(svg, 2, base + "Retina.png")) {
    std::fprintf(stderr, "svg2png: cannot write %s\n", qPrintable(base));
    return 1;
  }
  return 0;
}
