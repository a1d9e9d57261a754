#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Graphics;
class PixelMemory;
class RGBSurface;
class QImage;

// A 32-bit off-screen picture with an optional mask picture (white clear,
// black opaque, grey partly clear). A new picture is white; a new mask is
// black. Drawing a picture blends it through its own mask and changes only
// the target's colours, never the target's mask.
class Picture : public std::enable_shared_from_this<Picture> {
 public:
  // Answers nullptr for a size that cannot be made.
  static std::shared_ptr<Picture> Make(int width, int height);
  // For callers that write every pixel before anything reads one: skips
  // the white fill. Debug builds fill with magenta instead, so a pixel
  // left unwritten shows.
  static std::shared_ptr<Picture> MakeUnfilled(int width, int height);
  // Loads a PNG (or any image Qt reads); an alpha channel becomes the mask.
  static std::shared_ptr<Picture> Load(const std::string& path);

  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }

  // The picture's own drawing context; its state persists between uses.
  ::Graphics& Graphics();
  // Pixel access. Ends any drawing in progress first.
  ::RGBSurface& RGBSurface();

  // Made on first use, black (opaque), the picture's size.
  std::shared_ptr<Picture> Mask();
  bool HasMask() const { return mask_ != nullptr; }
  // Replaces the mask; nullptr removes it.
  void SetMask(std::shared_ptr<Picture> mask);

  // Gives a picture without a mask another size, its pixels unset as
  // MakeUnfilled leaves them. Its memory is kept while it is large enough,
  // so a picture that grows and shrinks again (the board's picture during
  // a turn) is not made anew each time; new memory has room for at least
  // `room` pixels. Its Graphics starts anew, as a new
  // picture's: a reference to the one before is no longer valid. False,
  // and the picture as it was, for a size that cannot be made or a picture
  // with a mask.
  bool Reshape(int width, int height, size_t room = 0);
  // How many pixels its memory holds: what it may be reshaped to without
  // new memory.
  size_t Room() const;

  // The colour plane; ends any drawing in progress and counts as a change.
  QImage& Image();
  const QImage& ImageForReading();
  // The picture as drawn: premultiplied through its mask (cached).
  const QImage& Composite();

  // The composite of a masked picture as runs along each row, so a draw
  // copies the opaque runs, blends the partly clear ones and skips clear
  // pixels. Kept with the composite.
  struct Run {
    int32_t x;
    int32_t length;
    bool opaque;
  };
  // Most rows of a rounded picture are a partly clear run, an opaque one
  // and another partly clear one. Such a row is drawn without walking its
  // runs: its opaque run copied, and each partly clear run blended four
  // pixels at a time in windows that may reach over opaque or clear pixels
  // (blending leaves those exactly as copying or skipping would) but never
  // over the other partly clear run or out of the row.
  struct Row {
    bool simple;
    int32_t leftStart, leftWindows;    // windows at leftStart + 4k
    int32_t copyStart, copyLength;     // the opaque run
    int32_t rightStart, rightWindows;  // windows at rightStart + 4k
    // Where wider vector units blend the row's whole extent eight pixels at
    // a time: wideCount windows listed from wideFirst (-1: not possible),
    // then wideTailLength pixels from wideTail.
    int32_t wideFirst, wideCount;
    int32_t wideTail, wideTailLength;
  };
  struct Runs {
    std::vector<Run> runs;
    std::vector<uint32_t> rowStart;  // row y's runs: [rowStart[y], rowStart[y + 1])
    std::vector<Row> rows;
    std::vector<int32_t> wideWindows;
  };
  const Runs& CompositeRuns();

  // Called by whatever writes the pixels; drops cached composites.
  void Touch() { ++generation_; }
  uint64_t Generation() const { return generation_; }

 private:
  Picture(int width, int height);
  void EndDrawing();

  int width_;
  int height_;
  // The pixels of a large or reshaped picture, shared with its image and
  // every copy of it, which may outlive it; none where the image holds its
  // own.
  std::shared_ptr<PixelMemory> storage_;
  static void ReleaseStorage(void* holder);
  // An image of that size on storage of its own, unset.
  static std::unique_ptr<QImage> ImageOn(const std::shared_ptr<PixelMemory>& storage, int width,
                                         int height);
  std::unique_ptr<QImage> image_;
  std::shared_ptr<Picture> mask_;
  std::unique_ptr<::Graphics> graphics_;
  std::unique_ptr<::RGBSurface> surface_;
  uint64_t generation_ = 1;

  std::unique_ptr<QImage> composite_;
  uint64_t compositeGeneration_ = 0;
  uint64_t compositeMaskGeneration_ = 0;
  const Picture* compositeMask_ = nullptr;
  uint64_t compositeBuilds_ = 0;
  Runs runs_;
  static Row SimpleRow(const Run* first, const Run* last, int width);
  uint64_t runsBuild_ = 0;
  bool runsMasked_ = false;

  friend class Graphics;
  friend class RGBSurface;
};

using PicturePtr = std::shared_ptr<Picture>;
