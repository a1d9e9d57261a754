#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

// A two-dimensional array indexed (first, second) from 0 to its upper
// bounds inclusive, as the game's code speaks of its fields and matrices.
// An upper bound of -1 in either dimension means no elements; new elements
// take the type's zero value. An index outside the bounds is a programming
// error and stops the program at once instead of touching other memory.
template <typename T>
class Array2D {
 public:
  Array2D() = default;
  Array2D(int32_t ubound1, int32_t ubound2) { Redim(ubound1, ubound2); }

  // New bounds; every element starts again at the zero value.
  void Redim(int32_t ubound1, int32_t ubound2) {
    ub1_ = ubound1 < -1 ? -1 : ubound1;
    ub2_ = ubound2 < -1 ? -1 : ubound2;
    cells_.assign(Count(), Slot{});
  }
  // Both bounds -1.
  void Clear() { Redim(-1, -1); }

  int32_t Ubound1() const { return ub1_; }
  int32_t Ubound2() const { return ub2_; }
  bool HasElements() const { return !cells_.empty(); }
  bool Contains(int32_t i, int32_t j) const { return i >= 0 && j >= 0 && i <= ub1_ && j <= ub2_; }

  T& operator()(int32_t i, int32_t j) { return cells_[Index(i, j)].value; }
  const T& operator()(int32_t i, int32_t j) const { return cells_[Index(i, j)].value; }

  // The array turned a quarter turn, seen with the first index running
  // right and the second down: counter-clockwise t(x, y) = a(W - y, x),
  // clockwise t(x, y) = a(y, H - x), with W and H the old bounds.
  Array2D QuarterTurned(bool clockwise) const {
    Array2D t(ub2_, ub1_);
    for (int32_t y = 0; y <= ub1_ && ub2_ >= 0; ++y) {
      for (int32_t x = 0; x <= ub2_; ++x) {
        t(x, y) = clockwise ? (*this)(y, ub2_ - x) : (*this)(ub1_ - y, x);
      }
    }
    return t;
  }

  friend bool operator==(const Array2D& a, const Array2D& b) {
    return a.ub1_ == b.ub1_ && a.ub2_ == b.ub2_ && a.cells_ == b.cells_;
  }

 private:
  // A wrapper keeps Array2D<bool> a plain array of bool (no bit packing),
  // so elements can be referenced like any other.
  struct Slot {
    T value{};
    friend bool operator==(const Slot&, const Slot&) = default;
  };

  size_t Count() const {
    if (ub1_ < 0 || ub2_ < 0) return 0;
    return (static_cast<size_t>(ub1_) + 1) * (static_cast<size_t>(ub2_) + 1);
  }
  size_t Index(int32_t i, int32_t j) const {
    if (!Contains(i, j)) {
      std::fprintf(stderr, "Array2D: index (%d, %d) outside bounds (%d, %d)\n", i, j, ub1_, ub2_);
      std::abort();
    }
    return static_cast<size_t>(j) * (static_cast<size_t>(ub1_) + 1) + static_cast<size_t>(i);
  }

  int32_t ub1_ = -1;
  int32_t ub2_ = -1;
  std::vector<Slot> cells_;
};
