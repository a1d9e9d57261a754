/*
 * Replaces the global operator new and delete so that each allocation goes through malloc and adds
 * its block's malloc_usable_size to an atomic count, which Give takes off again before free. A
 * peak is raised whenever the count passes it, and ResetPeak lowers the peak to the current count,
 * so a test resets, runs code, then reads Peak.
 */
#include "storage/HeldBytes.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

// Every plain operator new and delete of the program goes through these,
// which count what malloc really gave.

namespace {

std::atomic<size_t> gHeld{0};
std::atomic<size_t> gPeak{0};

void* Take(size_t size) {
  // Zero-byte requests take one byte, so each one still gets a non-null block.
  void* p = std::malloc(size ? size : 1);
  if (!p) return nullptr;
  const size_t now = gHeld += malloc_usable_size(p);
  size_t peak = gPeak.load();
  // On failure compare_exchange_weak reloads peak, so the loop ends once this count is stored or
  // another thread has stored a higher one.
  while (now > peak && !gPeak.compare_exchange_weak(peak, now)) {
  }
  return p;
}

void* TakeOrThrow(size_t size) {
  void* p = Take(size);
  if (!p) throw std::bad_alloc();
  return p;
}

void Give(void* p) noexcept {
  if (!p) return;
  gHeld -= malloc_usable_size(p);
  std::free(p);
}

}  // namespace

size_t HeldBytes::Current() {
  return gHeld;
}

size_t HeldBytes::Peak() {
  return gPeak;
}

void HeldBytes::ResetPeak() {
  gPeak = gHeld.load();
}

void* operator new(size_t size) {
  return TakeOrThrow(size);
}
void* operator new[](size_t size) {
  return TakeOrThrow(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  return Take(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  return Take(size);
}
void operator delete(void* p) noexcept {
  Give(p);
}
void operator delete[](void* p) noexcept {
  Give(p);
}
void operator delete(void* p, size_t) noexcept {
  Give(p);
}
void operator delete[](void* p, size_t) noexcept {
  Give(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  Give(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  Give(p);
}
