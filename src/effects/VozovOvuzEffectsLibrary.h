#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/Color.h"
#include "framework/Picture.h"
#include "framework/Random.h"

// Pixel effects on pictures. A nil picture is never an error: an effect that
// changes its picture does nothing, one that answers a picture answers nil.
// Amounts are percentages: 0 changes nothing, 100 is the full effect and a
// negative amount works the other way. A mask is a picture like any other
// (black opaque, white clear): lightening it makes its picture more
// transparent. Every picture answered is new unless said otherwise.
namespace VozovOvuzEffectsLibrary {

// --- Tonal adjustments and noise (in place; the mask is never touched) ---

// Adds amount to every channel.
void Brightness(const PicturePtr& picture, int32_t amount);
// Moves every channel away from pivot by amount percent of its distance.
void Contrast(const PicturePtr& picture, double amount, int32_t pivot);
// Above 0 towards white by amount percent of the distance; below 0 towards
// black by that percent of the value.
void BrightnessSmooth(const PicturePtr& picture, double amount);
// Scales each channel's distance from the pixel's grey mean by 1 + amount/100.
void Saturation(const PicturePtr& picture, int32_t amount);
// Every pixel becomes the grey of its channel mean.
void Greyscale(PicturePtr& picture);
// Each pixel is hit with the chance amount/100: type 0 grey speckles, 1
// per-channel jitter, 2 brightness jitter, any other nothing. The same size,
// amount and type (and Shift state) always give the same pattern.
void Noise(const PicturePtr& picture, int32_t amount, int32_t type);

// The generator Noise reseeds on every call; nil until first needed.
extern std::unique_ptr<Random> rand;

// --- Flip and rotate ---

// Mirrors p in place, each axis by its mode: 1 mirror, 2 second half becomes
// the mirror of the first, 3 even blend with the mirror image, other values
// no change. The horizontal pass runs first. The mask is left alone.
void Flip(const PicturePtr& p, int32_t horizontal, int32_t vertical);

// A new picture of p turned clockwise by degrees; p itself for 0 and 360.
// 90, 180 and 270 are exact pixel maps. Any other angle uses method: 0
// forward map at double size, 1 forward map of a doubled source, 2 forward
// map, 3 reverse map, 4 the platform's turned draw, other values nothing
// drawn. Where the turned picture does not reach, background shows.
PicturePtr Rotate(const PicturePtr& p, double degrees, Color background, int32_t method);
PicturePtr Rotate(const PicturePtr& p, double degrees, Color background);

// --- Gradients ---

// A linear gradient through the colours, top to bottom (vertical) or left to
// right. Nil for fewer than two colours or a side that cannot be made; a
// side too short for the colours gives a plain white picture.
PicturePtr GradientWipe(int32_t width, int32_t height, bool vertical,
                        const std::vector<Color>& colours);

// A radial gradient, first colour at (cx, cy) percent of the size, the last
// towards the farthest corner. Nil only for a size that cannot be made.
PicturePtr GradientCircle(int32_t width, int32_t height, const std::vector<Color>& colours,
                          double cx, double cy);

// --- Resize and resampling ---

constexpr int32_t kResizeModeExact = 0;
constexpr int32_t kResizeModePercent = 1;
constexpr int32_t kResizeModeFit = 2;
constexpr int32_t kResizeModeRestrictToPercent = 4;

// By a percentage (pass it as a real). Methods: 0 one smoothed scaled draw,
// 1 automatic by the factor, 2 ScalePicture, 3 row strips, 4 nearest pixel,
// other values as 0. inPlace applies only when enlarging: the result keeps
// p's size and shows its middle (method 2 changes and answers p itself).
// Answers p itself for 100 percent, a nil p, a side below one pixel and a
// picture that cannot be made, except that method 2, not in place, answers
// nil where ScalePicture does.
PicturePtr Resize(const PicturePtr& p, double percent, int32_t method, bool inPlace);
PicturePtr Resize(const PicturePtr& p, double percent);

// To a size read by mode (exact, percent per side, or fit inside without
// enlarging). Nil for a nil p and for kResizeModeRestrictToPercent; p itself
// for other modes and where the picture cannot be made.
PicturePtr Resize(const PicturePtr& p, int32_t width, int32_t height, int32_t mode);

// Every result pixel the mean of four source samples. Nil for a nil p or a
// size that cannot be made.
PicturePtr ScalePicture(const PicturePtr& p, int32_t width, int32_t height);

// --- Blur ---

// A blurred copy, by stamping a half-transparent copy shifted in four
// directions for every step from radius down to 1. Mode 0 stamps at full
// size; 1 and 2 shrink first. axis 0 stamps diagonally, any other value
// straight. soften blends the sharp picture back at half strength; grow adds
// a margin of 3.3 × radius on every side for the blur to spread into.
// radius 0 answers picture itself; the answer has no mask.
PicturePtr Blur(const PicturePtr& picture, double radius, int32_t mode, int32_t axis, bool soften,
                bool grow);
PicturePtr Blur(const PicturePtr& picture, double radius, int32_t mode, int32_t axis, bool soften);
PicturePtr Blur(const PicturePtr& picture, double radius, int32_t mode);

}  // namespace VozovOvuzEffectsLibrary
