#include "framework/Graphics.h"

#include "framework/Fonts.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QStringList>
#include <cmath>

namespace {

QColor ToQColor(Color c) { return QColor(c.red, c.green, c.blue, 255 - c.alpha); }

QPolygonF ToPolygon(const std::vector<int>& points) {
  QPolygonF poly;
  for (size_t i = 1; i + 1 < points.size(); i += 2) poly << QPointF(points[i], points[i + 1]);
  return poly;
}

}  // namespace

Graphics::Graphics(QImage* image, std::function<void()> onChange)
    : image_(image), onChange_(std::move(onChange)) {}

Graphics::~Graphics() { End(); }

int Graphics::Width() const {
  return image_ ? static_cast<int>(std::lround(image_->width() / image_->devicePixelRatio())) : 0;
}

int Graphics::Height() const {
  return image_ ? static_cast<int>(std::lround(image_->height() / image_->devicePixelRatio()))
                : 0;
}

double Graphics::ScaleFactor() const { return image_ ? image_->devicePixelRatio() : 1.0; }

void Graphics::End() {
  if (painter_) {
    painter_->end();
    painter_.reset();
  }
}

void Graphics::Rebind(QImage* image) {
  End();
  image_ = image;
}

void Graphics::Changed() {
  if (onChange_) onChange_();
}

QPainter& Graphics::Painter() {
  Prepare(false);
  return *painter_;
}

void Graphics::Prepare(bool fill) {
  if (!painter_) {
    painter_ = std::make_unique<QPainter>(image_);
  }
  painter_->setRenderHint(QPainter::Antialiasing, AntiAlias);
  painter_->setRenderHint(QPainter::TextAntialiasing, AntiAlias);
  painter_->setRenderHint(QPainter::SmoothPixmapTransform, SmoothScaling);
  painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter_->setOpacity(1.0);
  if (fill) {
    painter_->setPen(Qt::NoPen);
    painter_->setBrush(ToQColor(ForeColor));
  } else {
    QPen pen(ToQColor(ForeColor));
    pen.setWidthF(std::max(1, PenWidth));
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter_->setPen(pen);
    painter_->setBrush(Qt::NoBrush);
  }
  Changed();
}

void Graphics::FillRect(double x, double y, double w, double h) {
  if (!image_ || w <= 0 || h <= 0) return;
  Prepare(true);
  painter_->fillRect(QRectF(x, y, w, h), ToQColor(ForeColor));
}

void Graphics::DrawRect(double x, double y, double w, double h) {
  if (!image_ || w <= 0 || h <= 0) return;
  // The frame lies inside the rectangle, PenWidth wide at the sides and
  // PenHeight high at top and bottom.
  Prepare(true);
  QColor c = ToQColor(ForeColor);
  double pw = std::min<double>(std::max(1, PenWidth), w);
  double ph = std::min<double>(std::max(1, PenHeight), h);
  painter_->fillRect(QRectF(x, y, w, ph), c);
  if (h > ph) painter_->fillRect(QRectF(x, y + h - ph, w, ph), c);
  if (h > 2 * ph) {
    painter_->fillRect(QRectF(x, y + ph, pw, h - 2 * ph), c);
    if (w > pw) painter_->fillRect(QRectF(x + w - pw, y + ph, pw, h - 2 * ph), c);
  }
}

void Graphics::ClearRect(double x, double y, double w, double h) {
  if (!image_ || w <= 0 || h <= 0) return;
  Prepare(true);
  painter_->setCompositionMode(QPainter::CompositionMode_Source);
  painter_->fillRect(QRectF(x, y, w, h), Qt::white);
  painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void Graphics::FillRoundRect(double x, double y, double w, double h, double arcW, double arcH) {
  if (!image_ || w <= 0 || h <= 0) return;
  Prepare(true);
  painter_->drawRoundedRect(QRectF(x, y, w, h), arcW / 2, arcH / 2);
}

void Graphics::DrawRoundRect(double x, double y, double w, double h, double arcW, double arcH) {
  if (!image_ || w <= 0 || h <= 0) return;
  Prepare(false);
  double half = std::max(1, PenWidth) / 2.0;
  painter_->drawRoundedRect(QRectF(x + half, y + half, w - 2 * half, h - 2 * half), arcW / 2,
                            arcH / 2);
}

void Graphics::FillOval(double x, double y, double w, double h) {
  if (!image_ || w <= 0 || h <= 0) return;
  Prepare(true);
  painter_->drawEllipse(QRectF(x, y, w, h));
}

void Graphics::DrawOval(double x, double y, double w, double h) {
  if (!image_ || w <= 0 || h <= 0) return;
  Prepare(false);
  double half = std::max(1, PenWidth) / 2.0;
  painter_->drawEllipse(QRectF(x + half, y + half, w - 2 * half, h - 2 * half));
}

void Graphics::FillPolygon(const std::vector<int>& points) {
  if (!image_ || points.size() < 3) return;
  Prepare(true);
  painter_->drawPolygon(ToPolygon(points));
}

void Graphics::DrawPolygon(const std::vector<int>& points) {
  if (!image_ || points.size() < 3) return;
  Prepare(false);
  QPolygonF poly = ToPolygon(points);
  poly.translate(0.5, 0.5);
  painter_->drawPolygon(poly);
}

void Graphics::DrawLine(double x1, double y1, double x2, double y2) {
  if (!image_) return;
  Prepare(false);
  // Pixel centres, so a one-point line covers both end pixels exactly.
  double off = (std::max(1, PenWidth) % 2) ? 0.5 : 0.0;
  painter_->drawLine(QPointF(x1 + off, y1 + off), QPointF(x2 + off, y2 + off));
}

void Graphics::SetPixel(int x, int y, Color c) {
  if (!image_) return;
  Prepare(true);
  painter_->setCompositionMode(QPainter::CompositionMode_Source);
  painter_->fillRect(QRectF(x, y, 1, 1), ToQColor(c));
  painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void Graphics::FillRectTranslucent(double x, double y, double w, double h, Color c,
                                   double opacity) {
  if (!image_ || w <= 0 || h <= 0 || !(opacity > 0)) return;
  Prepare(true);
  painter_->setOpacity(std::min(1.0, opacity));
  painter_->fillRect(QRectF(x, y, w, h), ToQColor(c));
  painter_->setOpacity(1.0);
}

void Graphics::DrawPicture(Picture* p, double x, double y) {
  if (!image_ || !p) return;
  const QImage& src = p->Composite();
  if (&src == image_) {
    QImage copy = src.copy();
    Prepare(false);
    painter_->drawImage(QPointF(x, y), copy);
    return;
  }
  Prepare(false);
  painter_->drawImage(QPointF(x, y), src);
}

void Graphics::DrawPicture(Picture* p, double dx, double dy, double dw, double dh, double sx,
                           double sy, double sw, double sh) {
  if (!image_ || !p || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  const QImage& src = p->Composite();
  QRectF target(dx, dy, dw, dh);
  QRectF source(sx, sy, sw, sh);
  if (&src == image_) {
    QImage copy = src.copy();
    Prepare(false);
    painter_->drawImage(target, copy, source);
    return;
  }
  Prepare(false);
  painter_->drawImage(target, src, source);
}

void Graphics::DrawPictureRotated(Picture* p, double cx, double cy, double radians) {
  if (!image_ || !p) return;
  const QImage& src = p->Composite();
  QImage copy;
  const QImage* use = &src;
  if (&src == image_) {
    copy = src.copy();
    use = &copy;
  }
  Prepare(false);
  painter_->save();
  painter_->translate(cx, cy);
  painter_->rotate(radians * 180.0 / M_PI);
  painter_->drawImage(QPointF(-p->Width() / 2.0, -p->Height() / 2.0), *use);
  painter_->restore();
}

QFont Graphics::CurrentFont() const {
  QFont font;
  if (!TextFont.empty() && TextFont != "System") {
    std::string family = FontStandIn(TextFont);
    font.setFamily(QString::fromStdString(family.empty() ? TextFont : family));
  }
  font.setPointSizeF(TextSize > 0 ? TextSize : 12.0);
  font.setBold(Bold);
  font.setItalic(Italic);
  font.setUnderline(Underline);
  return font;
}

double Graphics::TextAscent() {
  if (!image_) return 0;
  return QFontMetricsF(CurrentFont(), image_).ascent();
}

double Graphics::TextHeight() {
  if (!image_) return 0;
  return QFontMetricsF(CurrentFont(), image_).height();
}

double Graphics::StringWidth(const std::string& text) {
  if (!image_) return 0;
  return QFontMetricsF(CurrentFont(), image_).horizontalAdvance(QString::fromStdString(text));
}

void Graphics::DrawString(const std::string& text, double x, double baseline) {
  if (!image_) return;
  Prepare(false);
  painter_->setFont(CurrentFont());
  painter_->drawText(QPointF(x, baseline), QString::fromStdString(text));
}

void Graphics::DrawString(const std::string& text, double x, double baseline, double wrapWidth,
                          bool condense) {
  if (!image_) return;
  if (wrapWidth <= 0) {
    DrawString(text, x, baseline);
    return;
  }
  QFont font = CurrentFont();
  QFontMetricsF fm(font, image_);
  QString all = QString::fromStdString(text);
  Prepare(false);
  painter_->setFont(font);
  if (condense) {
    QString line = all;
    line.replace('\r', ' ').replace('\n', ' ');
    painter_->drawText(QPointF(x, baseline), fm.elidedText(line, Qt::ElideRight, wrapWidth));
    return;
  }
  all.replace("\r\n", "\n").replace('\r', '\n');
  double y = baseline;
  const double step = fm.height();
  for (const QString& paragraph : all.split('\n')) {
    QString line;
    for (const QString& word : paragraph.split(' ')) {
      QString candidate = line.isEmpty() ? word : line + ' ' + word;
      if (!line.isEmpty() && fm.horizontalAdvance(candidate) > wrapWidth) {
        painter_->drawText(QPointF(x, y), line);
        y += step;
        line = word;
      } else {
        line = candidate;
      }
    }
    painter_->drawText(QPointF(x, y), line);
    y += step;
  }
}
