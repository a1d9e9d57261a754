#include "effects/PixelBlend.h"

namespace PixelBlend {

// The blur spends its time here: wider vector units are used where the
// processor has them.
__attribute__((target_clones("avx2", "default"))) void HalfRow(const uint32_t* __restrict src,
                                                               uint32_t* __restrict dst, int n) {
  const auto* s = reinterpret_cast<const uint8_t*>(src);
  auto* d = reinterpret_cast<uint8_t*>(dst);
  for (int i = 0; i < 4 * n; ++i) {
    const uint16_t x = static_cast<uint16_t>(s[i] * kHalfAlpha + d[i] * (255 - kHalfAlpha) + 127);
    d[i] = static_cast<uint8_t>((x + 1 + (x >> 8)) >> 8);
  }
}

}  // namespace PixelBlend
