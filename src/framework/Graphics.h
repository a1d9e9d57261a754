#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/Color.h"
#include "framework/Picture.h"

class QImage;
class QPainter;
class QFont;
class QRegion;

// A rectangle in device pixels.
struct PixelRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

// A drawing context on a picture or on a control's backing image. Its
// state (colour, pen, font) persists between calls. Coordinates are points:
// pixels on pictures, device pixels / ScaleFactor on controls.
class Graphics {
 public:
  // image must outlive this object or be replaced with Rebind.
  Graphics(QImage* image, std::function<void()> onChange);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  int Width() const;
  int Height() const;
  // Device pixels per point: 1 for pictures, the screen's ratio on controls.
  double ScaleFactor() const;

  Color ForeColor = Color::RGB(0, 0, 0);
  int PenWidth = 1;
  int PenHeight = 1;
  bool AntiAlias = true;
  // Smooth scaling of pictures drawn at another size.
  bool SmoothScaling = true;
  std::string TextFont;  // "" or "System" is the default face
  double TextSize = 0;   // 0 is the default size (12)
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;

  void FillRect(double x, double y, double w, double h);
  void DrawRect(double x, double y, double w, double h);
  void ClearRect(double x, double y, double w, double h);
  // arcW and arcH are the corner ellipse's diameters.
  void FillRoundRect(double x, double y, double w, double h, double arcW, double arcH);
  void DrawRoundRect(double x, double y, double w, double h, double arcW, double arcH);
  void FillOval(double x, double y, double w, double h);
  void DrawOval(double x, double y, double w, double h);
  // points[0] is ignored; then x1, y1, x2, y2, ...
  void FillPolygon(const std::vector<int>& points);
  void DrawPolygon(const std::vector<int>& points);
  void DrawLine(double x1, double y1, double x2, double y2);
  void SetPixel(int x, int y, Color c);
  // Fills with the colour at the given opacity (0-1).
  void FillRectTranslucent(double x, double y, double w, double h, Color c, double opacity);

  void DrawPicture(Picture* p, double x, double y);
  void DrawPicture(Picture* p, double dx, double dy, double dw, double dh, double sx, double sy,
                   double sw, double sh);
  void DrawPicture(const PicturePtr& p, double x, double y) { DrawPicture(p.get(), x, y); }
  void DrawPicture(const PicturePtr& p, double dx, double dy, double dw, double dh, double sx,
                   double sy, double sw, double sh) {
    DrawPicture(p.get(), dx, dy, dw, dh, sx, sy, sw, sh);
  }
  // The part (sx, sy, w, h) of p, unscaled, with its top-left corner at
  // device pixel (x, y), blended through p's mask: for callers that lay out
  // in device pixels.
  void DrawPictureInDevicePixels(Picture* p, int x, int y, int sx, int sy, int w, int h);
  void DrawPictureInDevicePixels(const PicturePtr& p, int x, int y, int sx, int sy, int w, int h) {
    DrawPictureInDevicePixels(p.get(), x, y, sx, sy, w, h);
  }
  // FillPolygon with the points in device pixels.
  void FillPolygonInDevicePixels(const std::vector<int>& points);
  // Draws p turned by radians (clockwise) about its centre, centred on (cx, cy).
  void DrawPictureRotated(Picture* p, double cx, double cy, double radians);

  double TextAscent();
  double TextHeight();
  double StringWidth(const std::string& text);
  void DrawString(const std::string& text, double x, double baseline);
  // Wraps at wrapWidth (CR or LF also break); with condense, elides onto one line.
  void DrawString(const std::string& text, double x, double baseline, double wrapWidth,
                  bool condense = false);

  // Limits every drawing to these rectangles in device pixels until
  // ClearClip; an empty list lets nothing through.
  void SetClip(const std::vector<PixelRect>& deviceRects);
  void ClearClip();

  // For an owner that can update a part of the screen: given the changed
  // rectangles, in device pixels, where a batch was limited to them.
  void SetPartialChangeHandler(std::function<void(const std::vector<PixelRect>&)> onChangeIn) {
    onChangeIn_ = std::move(onChangeIn);
  }

  // Counts the changes made through this context, so a caller can tell
  // whether anything else drew here since it last looked.
  uint64_t Changes() const { return changes_; }

  // While one lives, changes are counted but reported to the owner only
  // once, when the last one ends: many small draws update the screen once.
  class ChangeBatch {
   public:
    explicit ChangeBatch(Graphics& g) : g_(g) { ++g_.batchDepth_; }
    ~ChangeBatch();
    ChangeBatch(const ChangeBatch&) = delete;
    ChangeBatch& operator=(const ChangeBatch&) = delete;
    // The caller vouches that everything drawn in this batch lies inside
    // these rectangles (device pixels): an owner that can take rectangles is
    // told only of them, so a screen update copies only those.
    void LimitTo(const std::vector<PixelRect>& deviceRects);

   private:
    Graphics& g_;
  };

  // Ends the open painter so the pixels can be read or shown.
  void End();
  // Points this context at another image (after a resize).
  void Rebind(QImage* image);
  // The open painter, for the framework's own helpers.
  QPainter& Painter();

 private:
  enum class Use { Fill, Stroke, Image };
  QFont CurrentFont() const;
  void Prepare(bool fill) { Prepare(fill ? Use::Fill : Use::Stroke); }
  void Prepare(Use use);
  void Changed();
  // Nothing can be drawn: no image, or a clip that lets nothing through.
  bool Idle() const;
  void ApplyClip();
  // Copies or blends the part (sx, sy, w, h) of p's composite src to device
  // pixel (x, y) with our own loops; answers false when Qt must draw it.
  bool BlitDevice(Picture& p, const QImage& src, int x, int y, int sx, int sy, int w, int h);
  // Draws src without scaling when the device scale cancels the picture's.
  bool DrawUnscaledInDevicePixels(Picture& p, const QImage& src, double dx, double dy, double dw,
                                  double dh, double sx, double sy, double sw, double sh);

  QImage* image_;
  std::function<void()> onChange_;
  std::unique_ptr<QPainter> painter_;
  std::unique_ptr<QRegion> clip_;  // device pixels; none: no clip
  uint64_t changes_ = 0;
  int batchDepth_ = 0;
  bool reportPending_ = false;
  std::function<void(const std::vector<PixelRect>&)> onChangeIn_;
  bool batchLimited_ = false;
  std::vector<PixelRect> batchLimit_;
  // What the open painter was last set to, so a run of draws sets it once.
  struct Applied {
    bool valid = false;
    bool antiAlias = false;
    bool smooth = false;
    Use use = Use::Image;
    uint32_t colour = 0;
    int penWidth = 0;
  } applied_;
};
