/*
 * Every typed accessor funnels into one private pair, Read and Write, which check the whole span
 * against the buffer and then gather or scatter it one byte at a time in the block's byte order.
 * The typed getters and setters only pick a width and narrow or widen the value. Doubles travel as
 * their raw 64-bit pattern through memcpy. StringValue cuts a span that runs past the end instead
 * of refusing it.
 */
#include "framework/MemoryBlock.h"

#include <cstring>

MemoryBlock MemoryBlock::FromString(const std::string& bytes) {
  MemoryBlock m(bytes.size());
  if (!bytes.empty()) std::memcpy(m.bytes_.data(), bytes.data(), bytes.size());
  return m;
}

uint64_t MemoryBlock::Read(size_t offset, size_t width) const {
  // The test is written as width > size - offset so it cannot overflow. A span ending exactly at
  // the end is allowed. Example: size 4, offset 2, width 4 reads 0.
  if (offset > bytes_.size() || width > bytes_.size() - offset) return 0;
  uint64_t v = 0;
  for (size_t i = 0; i < width; ++i) {
    // Bytes are shifted in most significant first, so little-endian starts at the span's last
    // byte. Example: bytes 01 02 read little-endian at width 2 give 0x0201.
    size_t index = LittleEndian ? offset + width - 1 - i : offset + i;
    v = (v << 8) | bytes_[index];
  }
  return v;
}

void MemoryBlock::Write(size_t offset, size_t width, uint64_t value) {
  if (offset > bytes_.size() || width > bytes_.size() - offset) return;
  for (size_t i = 0; i < width; ++i) {
    // The lowest byte goes out first, so little-endian fills forward from offset and big-endian
    // backward from the span's end. A value wider than width loses its high bytes.
    size_t index = LittleEndian ? offset + i : offset + width - 1 - i;
    bytes_[index] = static_cast<uint8_t>(value & 0xFF);
    value >>= 8;
  }
}

uint8_t MemoryBlock::Byte(size_t offset) const {
  return static_cast<uint8_t>(Read(offset, 1));
}
void MemoryBlock::SetByte(size_t offset, uint8_t value) {
  Write(offset, 1, value);
}
uint16_t MemoryBlock::UInt16Value(size_t offset) const {
  return static_cast<uint16_t>(Read(offset, 2));
}
void MemoryBlock::SetUInt16Value(size_t offset, uint16_t value) {
  Write(offset, 2, value);
}
int32_t MemoryBlock::Int32Value(size_t offset) const {
  // The unsigned 32-bit pattern is reinterpreted as signed, so bytes FF FF FF FF read -1.
  return static_cast<int32_t>(static_cast<uint32_t>(Read(offset, 4)));
}
void MemoryBlock::SetInt32Value(size_t offset, int32_t value) {
  Write(offset, 4, static_cast<uint32_t>(value));
}
uint32_t MemoryBlock::UInt32Value(size_t offset) const {
  return static_cast<uint32_t>(Read(offset, 4));
}
void MemoryBlock::SetUInt32Value(size_t offset, uint32_t value) {
  Write(offset, 4, value);
}

double MemoryBlock::DoubleValue(size_t offset) const {
  uint64_t bits = Read(offset, 8);
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

void MemoryBlock::SetDoubleValue(size_t offset, double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  Write(offset, 8, bits);
}

std::string MemoryBlock::StringValue(size_t offset, size_t length) const {
  if (offset > bytes_.size()) return {};
  // An offset equal to the size gives the empty string, and a length past the end is cut to what
  // remains.
  length = std::min(length, bytes_.size() - offset);
  return std::string(reinterpret_cast<const char*>(bytes_.data()) + offset, length);
}
