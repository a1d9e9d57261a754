#include "framework/Graphics.h"

#include "framework/Fonts.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QStringList>
#include <cmath>
#include <cstring>

namespace {

QColor ToQColor(Color c) { return QColor(c.red, c.green, c.blue, 255 - c.alpha); }

// Premultiplied source over the target, each channel rounded like x / 255.
// Block pictures are mostly fully opaque or fully clear: those pixels skip
// the arithmetic.
void BlendRow(uint32_t* d, const uint32_t* s, int count, bool targetOpaque) {
  const uint32_t keepOpaque = targetOpaque ? 0xFF000000u : 0u;
  int i = 0;
  for (; i < count; ++i) {
    const uint32_t p = s[i];
    const uint32_t a = p >> 24;
    if (a == 255) {
      d[i] = p;
      continue;
    }
    if (a == 0) continue;
    const uint32_t ia = 255 - a;
    const uint32_t q = d[i];
    uint32_t rb = (q & 0x00FF00FFu) * ia + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t ag = ((q >> 8) & 0x00FF00FFu) * ia + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    d[i] = (p + (rb | ag)) | keepOpaque;
  }
}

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
  applied_ = Applied{};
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

void Graphics::Prepare(Use use) {
  if (!painter_) {
    painter_ = std::make_unique<QPainter>(image_);
    applied_ = Applied{};
  }
  // Changing painter state is costly in Qt: set only what differs.
  if (!applied_.valid || applied_.antiAlias != AntiAlias) {
    painter_->setRenderHint(QPainter::Antialiasing, AntiAlias);
    painter_->setRenderHint(QPainter::TextAntialiasing, AntiAlias);
    applied_.antiAlias = AntiAlias;
  }
  if (!applied_.valid || applied_.smooth != SmoothScaling) {
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, SmoothScaling);
    applied_.smooth = SmoothScaling;
  }
  const uint32_t colour = ForeColor.ToArgb();
  const int penWidth = std::max(1, PenWidth);
  if (use != Use::Image &&
      (!applied_.valid || applied_.use != use || applied_.colour != colour ||
       (use == Use::Stroke && applied_.penWidth != penWidth))) {
    if (use == Use::Fill) {
      painter_->setPen(Qt::NoPen);
      painter_->setBrush(ToQColor(ForeColor));
    } else {
      QPen pen(ToQColor(ForeColor));
      pen.setWidthF(penWidth);
      pen.setCapStyle(Qt::SquareCap);
      pen.setJoinStyle(Qt::MiterJoin);
      painter_->setPen(pen);
      painter_->setBrush(Qt::NoBrush);
    }
    applied_.use = use;
    applied_.colour = colour;
    applied_.penWidth = penWidth;
  }
  applied_.valid = true;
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
    Prepare(Use::Image);
    painter_->drawImage(QPointF(x, y), copy);
    return;
  }
  if (BlitUnscaled(src, x, y)) return;
  Prepare(Use::Image);
  painter_->drawImage(QPointF(x, y), src);
}

bool Graphics::BlitUnscaled(const QImage& src, double x, double y) {
  // The board draws hundreds of small masked blocks per frame: a plain
  // loop beats a painter call for each.
  if (image_->devicePixelRatio() != 1.0 || x != std::floor(x) || y != std::floor(y)) return false;
  if (image_->format() != QImage::Format_RGB32 &&
      image_->format() != QImage::Format_ARGB32_Premultiplied) {
    return false;
  }
  if (src.format() != QImage::Format_RGB32 &&
      src.format() != QImage::Format_ARGB32_Premultiplied) {
    return false;
  }
  // An open painter writes straight into the same memory; it must not have
  // a transform or clip of its own, and the image must not be shared.
  if (painter_ && (!painter_->transform().isIdentity() || painter_->hasClipping())) return false;
  if (!image_->isDetached()) return false;
  const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
  const int left = std::max(0, x0), top = std::max(0, y0);
  const int right = std::min(image_->width(), x0 + src.width());
  const int bottom = std::min(image_->height(), y0 + src.height());
  Changed();
  if (left >= right || top >= bottom) return true;
  const bool opaque = src.format() == QImage::Format_RGB32;
  const bool targetOpaque = image_->format() == QImage::Format_RGB32;
  const int count = right - left;
  for (int row = top; row < bottom; ++row) {
    const auto* s = reinterpret_cast<const uint32_t*>(src.constScanLine(row - y0)) + (left - x0);
    auto* d = reinterpret_cast<uint32_t*>(image_->scanLine(row)) + left;
    if (opaque) {
      std::memcpy(d, s, static_cast<size_t>(count) * 4);  // RGB32 keeps its alpha byte 0xFF
      continue;
    }
    BlendRow(d, s, count, targetOpaque);
  }
  return true;
}

void Graphics::DrawPicture(Picture* p, double dx, double dy, double dw, double dh, double sx,
                           double sy, double sw, double sh) {
  if (!image_ || !p || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  const QImage& src = p->Composite();
  QRectF target(dx, dy, dw, dh);
  QRectF source(sx, sy, sw, sh);
  if (&src == image_) {
    QImage copy = src.copy();
    Prepare(Use::Image);
    painter_->drawImage(target, copy, source);
    return;
  }
  Prepare(Use::Image);
  if (DrawUnscaledInDevicePixels(src, dx, dy, dw, dh, sx, sy, sw, sh)) return;
  painter_->drawImage(target, src, source);
}

bool Graphics::DrawUnscaledInDevicePixels(const QImage& src, double dx, double dy, double dw,
                                          double dh, double sx, double sy, double sw,
                                          double sh) {
  // A picture drawn at 1/scale of its size into a context of that scale
  // lands pixel for pixel: skip the resampling.
  const double scale = ScaleFactor();
  const QTransform& t = painter_->transform();
  if (!t.isIdentity() || dw * scale != sw || dh * scale != sh) return false;
  const double x = dx * scale, y = dy * scale;
  if (x != std::floor(x) || y != std::floor(y) || sx != std::floor(sx) || sy != std::floor(sy)) {
    return false;
  }
  if (scale == 1.0) {
    painter_->drawImage(QPointF(x, y), src, QRectF(sx, sy, sw, sh));
    return true;
  }
  // Device pixels: undo the context's scale for this one draw.
  painter_->save();
  painter_->setWorldTransform(QTransform::fromScale(1 / scale, 1 / scale), true);
  painter_->drawImage(QPointF(x, y), src, QRectF(sx, sy, sw, sh));
  painter_->restore();
  return true;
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
  Prepare(Use::Image);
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
