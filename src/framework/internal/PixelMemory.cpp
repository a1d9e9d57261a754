#include "framework/internal/PixelMemory.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <new>

namespace {

constexpr size_t kHugePage = size_t{2} << 20;
// Below this a block is left to the allocator: a few huge pages' rounding
// would waste more than the faults cost.
constexpr size_t kHugeFrom = size_t{4} << 20;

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
    void* mapped = mmap(nullptr, rounded + kHugePage, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped != MAP_FAILED) {
      const auto start = reinterpret_cast<uintptr_t>(mapped);
      const uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
      if (aligned > start) munmap(mapped, aligned - start);
      const size_t tail = start + rounded + kHugePage - (aligned + rounded);
      if (tail > 0) munmap(reinterpret_cast<void*>(aligned + rounded), tail);
#ifdef MADV_HUGEPAGE
      madvise(reinterpret_cast<void*>(aligned), rounded, MADV_HUGEPAGE);
#endif
      memory->mapping_ = reinterpret_cast<void*>(aligned);
      memory->mappingBytes_ = rounded;
      memory->pixels_ = reinterpret_cast<uint32_t*>(aligned);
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
    munmap(mapping_, mappingBytes_);
  } else {
    delete[] pixels_;
  }
}

uint64_t PixelMemory::AllocationsForTests() {
  return gAllocations.load(std::memory_order_relaxed);
}
