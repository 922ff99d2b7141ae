/*
 * Appends integers, doubles, text and raw blocks to one growing vector, with the low byte first
 * whatever the host's integer byte order. The number writers all end in U8, and a caller finishes
 * by copying Data or moving the buffer out with Take.
 */
#pragma once
// Little-endian byte output for the data formats the generator writes.
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace assetgen {

using Bytes = std::vector<std::uint8_t>;

class ByteWriter {
 public:
  void U8(std::uint32_t v) { m_bytes.push_back(static_cast<std::uint8_t>(v)); }
  // U8 drops the bits above the lowest eight, so a wider value may be passed in whole; U32 relies
  // on this.
  void U16(std::uint32_t v) {
    U8(v);
    U8(v >> 8);
  }
  void U32(std::uint32_t v) {
    U16(v);
    U16(v >> 16);
  }
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  // 1.0 ends in the bytes F0 3F.
  void F64(double v) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    U32(static_cast<std::uint32_t>(bits));
    U32(static_cast<std::uint32_t>(bits >> 32));
  }
  void Raw(const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), p, p + size);
  }
  void Append(const Bytes& b) { m_bytes.insert(m_bytes.end(), b.begin(), b.end()); }
  // A fixed-size text field: the text, NUL-padded; at most size - 1 characters are kept.
  void FixedText(std::string_view text, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) U8(i + 1 < size && i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
  }
  // The view must hold at least four characters; its length is not consulted.
  void Tag(std::string_view four) { Raw(four.data(), 4); }
  // Overwrites bytes already written: at + 4 must not exceed Size().
  void PatchU32(std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) m_bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  }
  std::size_t Size() const { return m_bytes.size(); }
  const Bytes& Data() const { return m_bytes; }
  Bytes Take() { return std::move(m_bytes); }

 private:
  Bytes m_bytes;
};

}  // namespace assetgen
