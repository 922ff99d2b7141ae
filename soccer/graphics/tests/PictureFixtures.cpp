/*
 * Builds pictures, palettes and resource libraries byte by byte in memory, so a test knows exactly
 * what they hold. MakeBx2, MakeAct and MakeDib24 return item bodies; MakeDll packs such bodies
 * into a DLL image, and MakeLibrary loads that image and hands the module to a CLibrary. BX2
 * header fields are written as given, without checks, so a caller can build broken items too.
 * Failures of zlib, the writer or the loader are thrown as runtime_error.
 */
#include "soccer/graphics/tests/PictureFixtures.h"

#include <zlib.h>

#include <stdexcept>

#include "platform/pe/ResourceModule.h"
#include "tools/respack/PeWriter.h"

namespace fixtures {

namespace {
// Low byte first, whatever the host's order: 0x5842 becomes the bytes 42 58.
void Put16(Bytes& v, std::uint16_t x) {
  v.push_back(static_cast<std::uint8_t>(x));
  v.push_back(static_cast<std::uint8_t>(x >> 8));
}
void Put32(Bytes& v, std::uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
}
}  // namespace

Bytes PatternPixels(std::uint32_t width, std::uint32_t height) {
  Bytes p(static_cast<std::size_t>(width) * height);
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x)
      p[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>((x + 3 * y) % 250 + 1);
  return p;
}

// Two 16-bit and five 32-bit fields make 24 bytes, the default headerSize; the body follows
// directly.
Bytes MakeBx2(const Bx2& picture) {
  Bytes v;
  Put16(v, picture.magic);
  Put16(v, picture.headerSize);
  Put32(v, picture.flags);
  Put32(v, picture.width);
  Put32(v, picture.height);
  Put32(v, picture.bitsPerPixel);
  Put32(v, picture.transparent);
  if ((picture.flags & 1) == 0) {
    v.insert(v.end(), picture.pixels.begin(), picture.pixels.end());
    return v;
  }
  // compressBound gives room for the worst case; compress2 then sets `size` to the bytes really
  // written, and just those are appended.
  uLongf size = compressBound(static_cast<uLong>(picture.pixels.size()));
  Bytes packed(size);
  if (compress2(packed.data(), &size, picture.pixels.data(), static_cast<uLong>(picture.pixels.size()),
                Z_DEFAULT_COMPRESSION) != Z_OK)
    throw std::runtime_error("compress2 failed");
  v.insert(v.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(size));
  return v;
}

Bytes MakeAct(std::size_t size) {
  Bytes v(size, 0);
  // An entry is written when all three of its bytes fit: with 767 bytes, entry 255 would need
  // offset 767 and stays zero.
  for (std::size_t i = 0; i < 256 && i * 3 + 2 < size; ++i) {
    v[i * 3] = static_cast<std::uint8_t>(i);
    v[i * 3 + 1] = static_cast<std::uint8_t>(255 - i);
    v[i * 3 + 2] = static_cast<std::uint8_t>(i / 2);
  }
  return v;
}

Bytes MakeDib24(std::int32_t width, std::int32_t height, const Bytes& rgb) {
  Bytes v;
  Put32(v, 40);
  Put32(v, static_cast<std::uint32_t>(width));
  Put32(v, static_cast<std::uint32_t>(height));  // bottom-up rows
  Put16(v, 1);
  Put16(v, 24);
  for (int i = 0; i < 6; ++i) Put32(v, 0);
  // Rows are padded to a multiple of 4 bytes: width 3 gives 9 bytes and a stride of 12.
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
  for (std::int32_t y = height - 1; y >= 0; --y) {
    std::size_t start = v.size();
    for (std::int32_t x = 0; x < width; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
      // DIB pixels are stored blue, green, red.
      v.push_back(rgb[at + 2]);
      v.push_back(rgb[at + 1]);
      v.push_back(rgb[at]);
    }
    v.resize(start + stride, 0);
  }
  return v;
}

Bytes MakeDll(const std::vector<Item>& items) {
  respack::PeWriter writer;
  for (const Item& item : items) {
    const bool ok = item.bitmap ? writer.AddBitmap(item.name, item.bytes) : writer.AddRcData(item.name, item.bytes);
    if (!ok) throw std::runtime_error("PeWriter: " + writer.Error());
  }
  Bytes image = writer.Bytes();
  if (image.empty()) throw std::runtime_error("PeWriter: " + writer.Error());
  return image;
}

std::unique_ptr<CLibrary> MakeLibrary(const std::vector<Item>& items) {
  auto library = std::make_unique<CLibrary>("TEST.DLL", CLibrary::Deferred{});
  std::string error;
  auto module = platform::ResourceModule::LoadImage(MakeDll(items), &error);
  if (!module) throw std::runtime_error("ResourceModule: " + error);
  library->m_instance = module.release();  // freed by the library
  return library;
}

}  // namespace fixtures
