#include "framework/Graphics.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QRegion>
#include <QStringList>
#include <cmath>
#include <cstring>

#include "framework/Fonts.h"
#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

QColor ToQColor(Color c) {
  return QColor(c.red, c.green, c.blue, 255 - c.alpha);
}

// Premultiplied source over the target: each channel of the target times
// the source's clearness, rounded like x / 255, plus the source's channel.
// The sums never carry past a channel, since the source is premultiplied.
// Only processors without SSE2 use it; the vector code below does the same.
[[maybe_unused]] inline uint32_t BlendPixel(uint32_t p, uint32_t q) {
  const uint32_t ia = 255 - (p >> 24);
  uint32_t rb = (q & 0x00FF00FFu) * ia + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  uint32_t ag = ((q >> 8) & 0x00FF00FFu) * ia + 0x00800080u;
  ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
  return p + (rb | ag);
}

#if defined(__SSE2__)
// Four pixels at once, the same arithmetic on 16-bit lanes: the source's
// alpha spread over its pixel's lanes, and (t × 257) >> 16, which equals
// (t + (t >> 8)) >> 8 for every 16-bit t.
[[gnu::always_inline]] inline __m128i Blend4(__m128i s, __m128i d) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i round = _mm_set1_epi16(0x80);
  const __m128i full = _mm_set1_epi16(0xFF);
  const __m128i by257 = _mm_set1_epi16(0x0101);
  const __m128i sLo = _mm_unpacklo_epi8(s, zero);
  const __m128i sHi = _mm_unpackhi_epi8(s, zero);
  const __m128i iaLo =
      _mm_xor_si128(_mm_shufflehi_epi16(_mm_shufflelo_epi16(sLo, 0xFF), 0xFF), full);
  const __m128i iaHi =
      _mm_xor_si128(_mm_shufflehi_epi16(_mm_shufflelo_epi16(sHi, 0xFF), 0xFF), full);
  __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), iaLo), round);
  __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), iaHi), round);
  lo = _mm_mulhi_epu16(lo, by257);
  hi = _mm_mulhi_epu16(hi, by257);
  return _mm_add_epi8(s, _mm_packus_epi16(lo, hi));
}

// Four pixels of s over d at x.
[[gnu::always_inline]] inline void BlendWindow(uint32_t* d, const uint32_t* s, int x,
                                               __m128i opaque) {
  const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
  const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_or_si128(Blend4(sv, dv), opaque));
}
#endif

// The runs of block pictures are a few pixels long: four pixels at a time,
// then two and one, all on vector lanes; no scalar loop. Inlined into the
// wider units' loop, so it is compiled for them there: a call into code
// for the narrower units costs more than the blend itself on some
// processors.
[[gnu::always_inline]] inline void BlendSpan(uint32_t* d, const uint32_t* s, int count,
                                             uint32_t keepOpaque) {
#if defined(__SSE2__)
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(keepOpaque));
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(Blend4(sv, dv), opaque));
  }
  if (i + 2 <= count) {
    const __m128i sv = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + i));
    const __m128i dv = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(d + i));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(Blend4(sv, dv), opaque));
    i += 2;
  }
  if (i < count) {
    const __m128i sv = _mm_cvtsi32_si128(static_cast<int>(s[i]));
    const __m128i dv = _mm_cvtsi32_si128(static_cast<int>(d[i]));
    d[i] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_or_si128(Blend4(sv, dv), opaque)));
  }
#else
  for (int i = 0; i < count; ++i) d[i] = BlendPixel(s[i], d[i]) | keepOpaque;
#endif
}

[[gnu::always_inline]] inline void CopySpan(uint32_t* d, const uint32_t* s, int count) {
#if defined(__SSE2__)
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
  }
  for (; i < count; ++i) d[i] = s[i];
#else
  std::memcpy(d, s, static_cast<size_t>(count) * 4);
#endif
}

// One row of a whole masked picture on the narrower units: a simple row's
// windows and opaque run, or else its runs.
[[gnu::always_inline]] inline void BlendRow(uint32_t* d, const uint32_t* s,
                                            const Picture::Runs& runs, int y, uint32_t keepOpaque) {
  const Picture::Row& row = runs.rows[static_cast<size_t>(y)];
#if defined(__SSE2__)
  if (row.simple) {
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(keepOpaque));
    for (int k = 0; k < row.leftWindows; ++k) BlendWindow(d, s, row.leftStart + 4 * k, opaque);
    if (row.copyLength > 0) {
      // Eight pixels a step; the last four aligned to the run's end.
      const int end = row.copyStart + row.copyLength;
      int x = row.copyStart;
      for (; x + 8 <= end; x += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x + 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x + 4), b);
      }
      if (x + 4 <= end) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x)));
        x += 4;
      }
      if (x < end) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + end - 4),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + end - 4)));
      }
    }
    for (int k = 0; k < row.rightWindows; ++k) BlendWindow(d, s, row.rightStart + 4 * k, opaque);
    return;
  }
#endif
  const Picture::Run* run = runs.runs.data() + runs.rowStart[static_cast<size_t>(y)];
  const Picture::Run* end = runs.runs.data() + runs.rowStart[static_cast<size_t>(y) + 1];
  for (; run != end; ++run) {
    if (run->opaque) {
      CopySpan(d + run->x, s + run->x, run->length);
    } else {
      BlendSpan(d + run->x, s + run->x, run->length, keepOpaque);
    }
  }
}

#if defined(__x86_64__)
// Eight pixels at once on the wider units, as Blend4 does four.
__attribute__((target("avx2"), always_inline)) inline __m256i Blend8(__m256i s, __m256i d) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i spread = _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15, 3,
                                          3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
  const __m256i ia = _mm256_xor_si256(_mm256_shuffle_epi8(s, spread), _mm256_set1_epi32(-1));
  const __m256i round = _mm256_set1_epi16(0x80);
  const __m256i by257 = _mm256_set1_epi16(0x0101);
  __m256i lo = _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi8(ia, zero));
  __m256i hi = _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi8(ia, zero));
  lo = _mm256_mulhi_epu16(_mm256_add_epi16(lo, round), by257);
  hi = _mm256_mulhi_epu16(_mm256_add_epi16(hi, round), by257);
  return _mm256_add_epi8(s, _mm256_packus_epi16(lo, hi));
}

// The rows of a whole masked picture eight pixels at a time; a row without
// eight-pixel windows (a small picture's narrow rows) on the narrower units.
__attribute__((target("avx2"))) void BlitWideRows(uchar* dBase, qsizetype dStride, int ox, int oy,
                                                  const uchar* sBase, qsizetype sStride,
                                                  const Picture::Runs& runs, int height,
                                                  uint32_t keepOpaque) {
  const __m256i opaque = _mm256_set1_epi32(static_cast<int>(keepOpaque));
  for (int y = 0; y < height; ++y) {
    auto* d = reinterpret_cast<uint32_t*>(dBase + (y + oy) * dStride) + ox;
    const auto* s = reinterpret_cast<const uint32_t*>(sBase + y * sStride);
    const Picture::Row& row = runs.rows[static_cast<size_t>(y)];
    if (row.wideCount < 0) {
      BlendRow(d, s, runs, y, keepOpaque);
      continue;
    }
    const int32_t* at = runs.wideWindows.data() + row.wideFirst;
    for (int k = 0; k < row.wideCount; ++k) {
      const int x = at[k];
      const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
      const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + x));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x),
                          _mm256_or_si256(Blend8(sv, dv), opaque));
    }
    if (row.wideTailLength > 0) {
      BlendSpan(d + row.wideTail, s + row.wideTail, row.wideTailLength, keepOpaque);
    }
  }
}

bool HasWideUnits() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

QPolygonF ToPolygon(const std::vector<int>& points) {
  QPolygonF poly;
  for (size_t i = 1; i + 1 < points.size(); i += 2) poly << QPointF(points[i], points[i + 1]);
  return poly;
}

}  // namespace

Graphics::Graphics(QImage* image, std::function<void()> onChange)
    : image_(image), onChange_(std::move(onChange)) {}

Graphics::~Graphics() {
  End();
}

int Graphics::Width() const {
  return image_ ? static_cast<int>(std::lround(image_->width() / image_->devicePixelRatio())) : 0;
}

int Graphics::Height() const {
  return image_ ? static_cast<int>(std::lround(image_->height() / image_->devicePixelRatio())) : 0;
}

double Graphics::ScaleFactor() const {
  return image_ ? image_->devicePixelRatio() : 1.0;
}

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
  ++changes_;  // another image: nothing drawn before is there
}

void Graphics::Changed() {
  ++changes_;
  if (batchDepth_ > 0) {
    reportPending_ = true;
    return;
  }
  if (onChange_) onChange_();
}

Graphics::ChangeBatch::~ChangeBatch() {
  if (--g_.batchDepth_ > 0) return;
  const bool limited = g_.batchLimited_;
  g_.batchLimited_ = false;
  if (!g_.reportPending_) return;
  g_.reportPending_ = false;
  if (limited && g_.onChangeIn_) {
    g_.onChangeIn_(g_.batchLimit_);
  } else if (g_.onChange_) {
    g_.onChange_();
  }
}

void Graphics::ChangeBatch::LimitTo(const std::vector<PixelRect>& deviceRects) {
  if (g_.batchDepth_ != 1) return;  // an outer batch may draw anywhere
  g_.batchLimited_ = true;
  g_.batchLimit_ = deviceRects;
}

bool Graphics::Idle() const {
  return !image_ || (clip_ && clip_->isEmpty());
}

void Graphics::SetClip(const std::vector<PixelRect>& deviceRects) {
  QRegion region;
  for (const PixelRect& r : deviceRects) {
    if (r.w > 0 && r.h > 0) region += QRect(r.x, r.y, r.w, r.h);
  }
  clip_ = std::make_unique<QRegion>(region);
  ApplyClip();
}

void Graphics::ClearClip() {
  clip_.reset();
  ApplyClip();
}

void Graphics::ApplyClip() {
  if (!painter_) return;
  if (!clip_) {
    // Not setClipping(false): a region of several rectangles set after that
    // would not clip at all (Qt 6.4's raster engine).
    painter_->setClipRegion(QRegion(), Qt::NoClip);
    return;
  }
  // The region is in device pixels: set it with the scale undone, and the
  // painter keeps it there.
  const QTransform world = painter_->worldTransform();
  const double scale = ScaleFactor();
  painter_->setWorldTransform(QTransform::fromScale(1 / scale, 1 / scale));
  painter_->setClipRegion(*clip_);
  painter_->setWorldTransform(world);
}

QPainter& Graphics::Painter() {
  Prepare(false);
  return *painter_;
}

void Graphics::Prepare(Use use) {
  if (!painter_) {
    painter_ = std::make_unique<QPainter>(image_);
    applied_ = Applied{};
    if (clip_) ApplyClip();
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
  if (use != Use::Image && (!applied_.valid || applied_.use != use || applied_.colour != colour ||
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
  if (Idle() || w <= 0 || h <= 0) return;
  Prepare(true);
  painter_->fillRect(QRectF(x, y, w, h), ToQColor(ForeColor));
}

void Graphics::DrawRect(double x, double y, double w, double h) {
  if (Idle() || w <= 0 || h <= 0) return;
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
  if (Idle() || w <= 0 || h <= 0) return;
  Prepare(true);
  painter_->setCompositionMode(QPainter::CompositionMode_Source);
  painter_->fillRect(QRectF(x, y, w, h), Qt::white);
  painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void Graphics::FillRoundRect(double x, double y, double w, double h, double arcW, double arcH) {
  if (Idle() || w <= 0 || h <= 0) return;
  Prepare(true);
  painter_->drawRoundedRect(QRectF(x, y, w, h), arcW / 2, arcH / 2);
}

void Graphics::DrawRoundRect(double x, double y, double w, double h, double arcW, double arcH) {
  if (Idle() || w <= 0 || h <= 0) return;
  Prepare(false);
  double half = std::max(1, PenWidth) / 2.0;
  painter_->drawRoundedRect(QRectF(x + half, y + half, w - 2 * half, h - 2 * half), arcW / 2,
                            arcH / 2);
}

void Graphics::FillOval(double x, double y, double w, double h) {
  if (Idle() || w <= 0 || h <= 0) return;
  Prepare(true);
  painter_->drawEllipse(QRectF(x, y, w, h));
}

void Graphics::DrawOval(double x, double y, double w, double h) {
  if (Idle() || w <= 0 || h <= 0) return;
  Prepare(false);
  double half = std::max(1, PenWidth) / 2.0;
  painter_->drawEllipse(QRectF(x + half, y + half, w - 2 * half, h - 2 * half));
}

void Graphics::FillPolygon(const std::vector<int>& points) {
  if (Idle() || points.size() < 3) return;
  Prepare(true);
  painter_->drawPolygon(ToPolygon(points));
}

void Graphics::FillPolygonInDevicePixels(const std::vector<int>& points) {
  if (Idle() || points.size() < 3) return;
  Prepare(true);
  painter_->save();
  painter_->setWorldTransform(QTransform::fromScale(1 / ScaleFactor(), 1 / ScaleFactor()), true);
  painter_->drawPolygon(ToPolygon(points));
  painter_->restore();
}

void Graphics::DrawPolygon(const std::vector<int>& points) {
  if (Idle() || points.size() < 3) return;
  Prepare(false);
  QPolygonF poly = ToPolygon(points);
  poly.translate(0.5, 0.5);
  painter_->drawPolygon(poly);
}

void Graphics::DrawLine(double x1, double y1, double x2, double y2) {
  if (Idle()) return;
  Prepare(false);
  // Pixel centres, so a one-point line covers both end pixels exactly.
  double off = (std::max(1, PenWidth) % 2) ? 0.5 : 0.0;
  painter_->drawLine(QPointF(x1 + off, y1 + off), QPointF(x2 + off, y2 + off));
}

void Graphics::SetPixel(int x, int y, Color c) {
  if (Idle()) return;
  Prepare(true);
  painter_->setCompositionMode(QPainter::CompositionMode_Source);
  painter_->fillRect(QRectF(x, y, 1, 1), ToQColor(c));
  painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void Graphics::FillRectTranslucent(double x, double y, double w, double h, Color c,
                                   double opacity) {
  if (Idle() || w <= 0 || h <= 0 || !(opacity > 0)) return;
  Prepare(true);
  painter_->setOpacity(std::min(1.0, opacity));
  // Qt hands a blend of many rows to its worker threads and waits for them,
  // waking them all for a strip of the board's edge. Bands of a few rows
  // stay on this thread and fill the same pixels, as long as each band
  // starts on a device pixel's edge.
  constexpr int kBandRows = 64;
  const double scale = ScaleFactor();
  const double top = y * scale, bottom = (y + h) * scale;
  if (painter_->worldTransform().isIdentity() && top == std::floor(top) &&
      bottom == std::floor(bottom)) {
    for (double band = top; band < bottom; band += kBandRows) {
      const double end = std::min(bottom, band + kBandRows);
      painter_->fillRect(QRectF(x, band / scale, w, (end - band) / scale), ToQColor(c));
    }
  } else {
    painter_->fillRect(QRectF(x, y, w, h), ToQColor(c));
  }
  painter_->setOpacity(1.0);
}

void Graphics::DrawPicture(Picture* p, double x, double y) {
  if (Idle() || !p) return;
  const QImage& src = p->Composite();
  if (&src == image_) {
    QImage copy = src.copy();
    Prepare(Use::Image);
    painter_->drawImage(QPointF(x, y), copy);
    return;
  }
  // The board draws hundreds of small masked blocks per frame: our own
  // loops beat a painter call for each.
  if (ScaleFactor() == 1.0 && x == std::floor(x) && y == std::floor(y) &&
      BlitDevice(*p, src, static_cast<int>(x), static_cast<int>(y), 0, 0, src.width(),
                 src.height())) {
    return;
  }
  Prepare(Use::Image);
  painter_->drawImage(QPointF(x, y), src);
}

void Graphics::DrawPictureInDevicePixels(Picture* p, int x, int y, int sx, int sy, int w, int h) {
  if (Idle() || !p || w <= 0 || h <= 0) return;
  const QImage& src = p->Composite();
  if (&src == image_) {
    const QImage copy = src.copy(sx, sy, w, h);
    Prepare(Use::Image);
    painter_->save();
    painter_->setWorldTransform(QTransform::fromScale(1 / ScaleFactor(), 1 / ScaleFactor()), true);
    painter_->drawImage(QPointF(x, y), copy);
    painter_->restore();
    return;
  }
  if (BlitDevice(*p, src, x, y, sx, sy, w, h)) return;
  Prepare(Use::Image);
  painter_->save();
  painter_->setWorldTransform(QTransform::fromScale(1 / ScaleFactor(), 1 / ScaleFactor()), true);
  painter_->drawImage(QPointF(x, y), src, QRectF(sx, sy, w, h));
  painter_->restore();
}

bool Graphics::BlitDevice(Picture& p, const QImage& src, int x, int y, int sx, int sy, int w,
                          int h) {
  const auto plain = [](const QImage& i) {
    return i.format() == QImage::Format_RGB32 || i.format() == QImage::Format_ARGB32_Premultiplied;
  };
  if (!plain(*image_) || !plain(src)) return false;
  // An open painter writes straight into the same memory; it must not have
  // a transform of its own, and the image must not be shared.
  if (painter_ && !painter_->worldTransform().isIdentity()) return false;
  // A clip set on the painter directly, not through SetClip, is Qt's to keep.
  if (painter_ && !clip_ && painter_->hasClipping()) return false;
  if (!image_->isDetached()) return false;
  // The source part inside the source, and where it lands inside the target.
  const QRect part = QRect(sx, sy, w, h) & src.rect();
  const int ox = x - sx, oy = y - sy;  // target = source + offset
  const QRect target = part.translated(ox, oy) & image_->rect();
  Changed();
  if (target.isEmpty()) return true;

  const bool masked = src.format() == QImage::Format_ARGB32_Premultiplied;
  const uint32_t keepOpaque = image_->format() == QImage::Format_RGB32 ? 0xFF000000u : 0u;
  const Picture::Runs* runs = masked ? &p.CompositeRuns() : nullptr;
  uchar* dBase = image_->bits();
  const qsizetype dStride = image_->bytesPerLine();
  const uchar* sBase = src.constBits();
  const qsizetype sStride = src.bytesPerLine();
  // A whole masked picture, nothing cut off: simple rows need no clipping.
  const bool whole = masked && !clip_ && part == src.rect() && target == part.translated(ox, oy);
  if (whole) {
    const int height = src.height();
#if defined(__x86_64__)
    if (HasWideUnits()) {
      BlitWideRows(dBase, dStride, ox, oy, sBase, sStride, *runs, height, keepOpaque);
      return true;
    }
#endif
    for (int y = 0; y < height; ++y) {
      BlendRow(reinterpret_cast<uint32_t*>(dBase + (y + oy) * dStride) + ox,
               reinterpret_cast<const uint32_t*>(sBase + y * sStride), *runs, y, keepOpaque);
    }
    return true;
  }
  auto blit = [&](const QRect& r) {
    const int left = r.left() - ox, right = r.right() + 1 - ox;  // in source columns
    for (int ty = r.top(); ty <= r.bottom(); ++ty) {
      // Source column c lands on target column c + ox.
      auto* d = reinterpret_cast<uint32_t*>(dBase + ty * dStride);
      const auto* s = reinterpret_cast<const uint32_t*>(sBase + (ty - oy) * sStride);
      if (!masked) {
        std::memcpy(d + (left + ox), s + left, static_cast<size_t>(right - left) * 4);
        continue;
      }
      const Picture::Run* run = runs->runs.data() + runs->rowStart[static_cast<size_t>(ty - oy)];
      const Picture::Run* end =
          runs->runs.data() + runs->rowStart[static_cast<size_t>(ty - oy) + 1];
      for (; run != end; ++run) {
        const int a = std::max(run->x, left);
        const int b = std::min(run->x + run->length, right);
        if (a >= b) continue;
        if (run->opaque) {
          CopySpan(d + (a + ox), s + a, b - a);
        } else {
          BlendSpan(d + (a + ox), s + a, b - a, keepOpaque);
        }
      }
    }
  };
  if (!clip_) {
    blit(target);
  } else {
    // The region's rectangles never overlap, so no pixel is blended twice.
    for (const QRect& r : *clip_) {
      const QRect piece = target & r;
      if (!piece.isEmpty()) blit(piece);
    }
  }
  return true;
}

void Graphics::DrawPicture(Picture* p, double dx, double dy, double dw, double dh, double sx,
                           double sy, double sw, double sh) {
  if (Idle() || !p || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  const QImage& src = p->Composite();
  QRectF target(dx, dy, dw, dh);
  QRectF source(sx, sy, sw, sh);
  if (&src == image_) {
    QImage copy = src.copy();
    Prepare(Use::Image);
    painter_->drawImage(target, copy, source);
    return;
  }
  if (DrawUnscaledInDevicePixels(*p, src, dx, dy, dw, dh, sx, sy, sw, sh)) return;
  Prepare(Use::Image);
  painter_->drawImage(target, src, source);
}

bool Graphics::DrawUnscaledInDevicePixels(Picture& p, const QImage& src, double dx, double dy,
                                          double dw, double dh, double sx, double sy, double sw,
                                          double sh) {
  // A picture drawn at 1/scale of its size into a context of that scale
  // lands pixel for pixel: skip the resampling.
  const double scale = ScaleFactor();
  if (painter_ && !painter_->worldTransform().isIdentity()) return false;
  if (dw * scale != sw || dh * scale != sh) return false;
  const double x = dx * scale, y = dy * scale;
  if (x != std::floor(x) || y != std::floor(y) || sx != std::floor(sx) || sy != std::floor(sy) ||
      sw != std::floor(sw) || sh != std::floor(sh)) {
    return false;
  }
  const int ix = static_cast<int>(x), iy = static_cast<int>(y);
  const int isx = static_cast<int>(sx), isy = static_cast<int>(sy);
  const int isw = static_cast<int>(sw), ish = static_cast<int>(sh);
  if (BlitDevice(p, src, ix, iy, isx, isy, isw, ish)) return true;
  // Device pixels: undo the context's scale for this one draw.
  Prepare(Use::Image);
  painter_->save();
  painter_->setWorldTransform(QTransform::fromScale(1 / scale, 1 / scale), true);
  painter_->drawImage(QPointF(x, y), src, QRectF(sx, sy, sw, sh));
  painter_->restore();
  return true;
}

void Graphics::DrawPictureRotated(Picture* p, double cx, double cy, double radians) {
  if (Idle() || !p) return;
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
  if (Idle()) return;
  Prepare(false);
  painter_->setFont(CurrentFont());
  painter_->drawText(QPointF(x, baseline), QString::fromStdString(text));
}

void Graphics::DrawString(const std::string& text, double x, double baseline, double wrapWidth,
                          bool condense) {
  if (Idle()) return;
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
