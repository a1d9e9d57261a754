#pragma once

#include <cstdint>

class Graphics;

// The backing scale of drawing contexts (1 on an ordinary screen, 2 on a
// double-density one), for building off-screen pictures at device size.
namespace RetinaSupport {

// The scale found by the last measurement; once 2 or more it is kept for
// the rest of the run, so later contexts (even 1× pictures) answer it too.
extern int32_t lastRetinaMultiple;

// Device pixels per point of g: the kept scale when it is 2 or more,
// otherwise measured anew. A nil g or one without a surface answers 1 and
// leaves the kept scale alone; a scale below 1 counts as 1.
int32_t GetRetinaMultiple(Graphics* g);
inline int32_t GetRetinaMultiple(Graphics& g) {
  return GetRetinaMultiple(&g);
}

// Smooths pictures that g draws at another size; a nil g does nothing.
void EnableInterpolation(Graphics* g);
inline void EnableInterpolation(Graphics& g) {
  EnableInterpolation(&g);
}

}  // namespace RetinaSupport
