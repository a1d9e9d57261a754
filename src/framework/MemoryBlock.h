/*
 * Declares a growable byte buffer whose typed getters and setters all go through the private Read
 * and Write. LittleEndian is a plain public field read at each access, so changing it reinterprets
 * the bytes already stored rather than converting them.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A byte buffer with typed access in a settable byte order (little-endian
// unless set otherwise). Access outside the buffer reads 0 and writes
// nothing.
class MemoryBlock {
 public:
  // New bytes are zero, here and in Resize when it grows.
  explicit MemoryBlock(size_t size = 0) : bytes_(size, 0) {}
  static MemoryBlock FromString(const std::string& bytes);

  size_t Size() const { return bytes_.size(); }
  void Resize(size_t size) { bytes_.resize(size, 0); }
  bool LittleEndian = true;

  uint8_t Byte(size_t offset) const;
  void SetByte(size_t offset, uint8_t value);
  uint16_t UInt16Value(size_t offset) const;
  void SetUInt16Value(size_t offset, uint16_t value);
  int32_t Int32Value(size_t offset) const;
  void SetInt32Value(size_t offset, int32_t value);
  uint32_t UInt32Value(size_t offset) const;
  void SetUInt32Value(size_t offset, uint32_t value);
  double DoubleValue(size_t offset) const;
  void SetDoubleValue(size_t offset, double value);

  std::string StringValue(size_t offset, size_t length) const;
  // Gives every byte, zeros included, so the string's size equals Size().
  std::string ToString() const { return std::string(bytes_.begin(), bytes_.end()); }
  // Resize may reallocate the vector, which leaves this pointer dangling.
  const uint8_t* Data() const { return bytes_.data(); }

 private:
  uint64_t Read(size_t offset, size_t width) const;
  void Write(size_t offset, size_t width, uint64_t value);
  std::vector<uint8_t> bytes_;
};
