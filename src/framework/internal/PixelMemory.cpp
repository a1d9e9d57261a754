#include "framework/internal/PixelMemory.h"

#include <sanitizer/asan_interface.h>
#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <new>

namespace {

constexpr size_t kHugePage = size_t{2} << 20;
// Below this a block is left to the allocator: a few huge pages' rounding
// would waste more than the faults cost.
constexpr size_t kHugeFrom = size_t{4} << 20;

// AddressSanitizer watches only what its allocator hands out: a mapping of
// our own is poisoned around the pixels by hand, with a huge page on either
// side, so an overrun is reported as it would be on a small picture.
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t kGuard = kHugePage;
#else
constexpr size_t kGuard = 0;
#endif

std::atomic<uint64_t> gAllocations{0};

}  // namespace

std::shared_ptr<PixelMemory> PixelMemory::Allocate(size_t pixels) {
  if (pixels == 0 || pixels > SIZE_MAX / sizeof(uint32_t) - kHugePage) return nullptr;
  std::shared_ptr<PixelMemory> memory(new (std::nothrow) PixelMemory);
  if (!memory) return nullptr;
  const size_t bytes = pixels * sizeof(uint32_t);
  if (bytes >= kHugeFrom) {
    // Mapped a huge page larger, then cut to whole huge pages on their
    // boundary: the system backs only aligned ones with huge pages.
    const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    const size_t mappedBytes = rounded + kHugePage + 2 * kGuard;
    void* mapped =
        mmap(nullptr, mappedBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped != MAP_FAILED) {
      const auto start = reinterpret_cast<uintptr_t>(mapped);
      const uintptr_t aligned = (start + kGuard + kHugePage - 1) / kHugePage * kHugePage;
      const uintptr_t first = aligned - kGuard;
      const uintptr_t end = aligned + rounded + kGuard;
      if (first > start) munmap(mapped, first - start);
      if (start + mappedBytes > end)
        munmap(reinterpret_cast<void*>(end), start + mappedBytes - end);
#ifdef MADV_HUGEPAGE
      madvise(reinterpret_cast<void*>(aligned), rounded, MADV_HUGEPAGE);
#endif
      memory->mapping_ = reinterpret_cast<void*>(first);
      memory->mappingBytes_ = end - first;
      memory->pixels_ = reinterpret_cast<uint32_t*>(aligned);
      ASAN_POISON_MEMORY_REGION(memory->mapping_, kGuard);
      ASAN_POISON_MEMORY_REGION(reinterpret_cast<void*>(aligned + bytes), end - aligned - bytes);
    }
  }
  if (!memory->pixels_) {
    memory->pixels_ = new (std::nothrow) uint32_t[pixels];
    if (!memory->pixels_) return nullptr;
  }
  memory->size_ = pixels;
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return memory;
}

PixelMemory::~PixelMemory() {
  if (mapping_) {
    // The addresses may be mapped again for memory the sanitizer must see
    // as usable.
    ASAN_UNPOISON_MEMORY_REGION(mapping_, mappingBytes_);
    munmap(mapping_, mappingBytes_);
  } else {
    delete[] pixels_;
  }
}

uint64_t PixelMemory::AllocationsForTests() {
  return gAllocations.load(std::memory_order_relaxed);
}
