#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// Memory for the pixels of the framework's images, kept by a shared
// pointer that every image made on it holds.
//
// A window-sized image is tens of megabytes, and the system gives memory a
// page of 4 KB at a time, each at its first touch: filling a new picture of
// a large window faulted ten thousand times and took a third of a second.
// Large blocks are therefore laid out in whole huge pages and asked to be
// backed by them where the system offers it, so the first touch costs a few
// dozen faults; elsewhere they behave as ordinary memory.
class PixelMemory {
 public:
  // Memory for this many pixels, unset; nullptr when there is none.
  static std::shared_ptr<PixelMemory> Allocate(size_t pixels);

  ~PixelMemory();
  PixelMemory(const PixelMemory&) = delete;
  PixelMemory& operator=(const PixelMemory&) = delete;

  uint32_t* Pixels() const { return pixels_; }
  size_t Size() const { return size_; }

  // How many blocks were ever allocated, for tests that a step makes none.
  static uint64_t AllocationsForTests();

 private:
  PixelMemory() = default;
  uint32_t* pixels_ = nullptr;
  size_t size_ = 0;
  void* mapping_ = nullptr;  // a block of its own pages, or none
  size_t mappingBytes_ = 0;
};
