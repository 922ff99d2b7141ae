/*
 * Translates between the bytes of cursor and icon resources and ArgbImage pictures. A loader finds
 * the group, ReadIconGroup turns it into entries, Preferred orders them, and each entry's id then
 * leads to image data that is decoded until one yields a handle. The encoders write the same
 * layout back, with images in 32-bit colour. The byte readers check no bounds themselves, so each
 * decoder compares its sizes with the span before it reads. Failure reasons travel through the
 * optional error string.
 */
#include "platform/window/IconResource.h"

#include <algorithm>

namespace platform {
namespace {

// Little-endian, so the bytes 34 12 give 0x1234. The caller must have checked that at + 1 lies
// inside the span.
std::uint32_t U16(std::span<const std::uint8_t> d, std::size_t at) {
  return static_cast<std::uint32_t>(d[at] | (d[at + 1] << 8));
}
// U16 returns an unsigned value, so moving the upper word up by 16 stays well defined even when
// its top bit is set.
std::uint32_t U32(std::span<const std::uint8_t> d, std::size_t at) { return U16(d, at) | (U16(d, at + 2) << 16); }

// Returns false in every case, so a decoder can record its reason and leave in one statement. A
// null error pointer just drops the reason.
bool Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

// Only the low 16 bits are written: 0x12345 becomes the bytes 45 23.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Bytes per row, rounded up to a multiple of four as bitmaps require. A 1-bit row of 33 pixels
// gives (33 + 31) / 32 * 4 = 8 bytes; a 24-bit row of 3 pixels holds 9 bytes and takes 12.
std::size_t Stride(std::uint64_t width, std::uint64_t bits) {
  return static_cast<std::size_t>((width * bits + 31) / 32 * 4);
}

}  // namespace

bool DecodeIconImage(std::span<const std::uint8_t> d, ArgbImage& image, std::string* error) {
  // Every refusal below comes before the image is filled in, so a failed call leaves it empty
  // rather than half decoded.
  image = ArgbImage{};
  if (d.size() >= 8 && d[0] == 0x89 && d[1] == 'P' && d[2] == 'N' && d[3] == 'G') {
    return Fail(error, "PNG icon images are not read");
  }
  if (d.size() < 40) return Fail(error, "icon image shorter than its header");
  const std::uint32_t headerSize = U32(d, 0);
  // Read as signed, so a value with its top bit set turns negative and falls to the range check
  // below, before it can be used as a size.
  const auto width = static_cast<std::int32_t>(U32(d, 4));
  const auto doubledHeight = static_cast<std::int32_t>(U32(d, 8));
  const std::uint32_t planes = U16(d, 12);
  const std::uint32_t bits = U16(d, 14);
  const std::uint32_t compression = U32(d, 16);
  std::uint32_t colours = U32(d, 32);
  // A header longer than 40 bytes is accepted; its extra bytes are skipped because the colour
  // table starts at headerSize.
  if (headerSize < 40 || headerSize > d.size()) return Fail(error, "icon image header has a bad size");
  // The stored height counts the colour rows and the mask rows together: a 32-pixel icon says 64.
  // An odd number cannot be split between them.
  if (width <= 0 || width > kMaxIconSize || doubledHeight <= 0 || doubledHeight % 2 != 0 ||
      doubledHeight / 2 > kMaxIconSize) {
    return Fail(error, "icon image has a bad size");
  }
  if (planes != 1) return Fail(error, "icon image has more than one plane");
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
    return Fail(error, "icon image has an unsupported bit depth");
  }
  if (compression != 0) return Fail(error, "compressed icon images are not read");
  const int height = doubledHeight / 2;
  if (bits <= 8) {
    const std::uint32_t maximum = 1u << bits;
    // A count of zero stands for the full table, 16 colours at 4 bits.
    if (colours == 0) colours = maximum;
    if (colours > maximum) return Fail(error, "icon image has too many colours");
  } else {
    // With 24 and 32 bits the pixels start right after the header, whatever colour count it gives.
    colours = 0;
  }
  const std::size_t table = headerSize;
  const std::size_t pixels = table + std::size_t{colours} * 4;
  const std::size_t xorStride = Stride(static_cast<std::uint64_t>(width), bits);
  const std::size_t andStride = Stride(static_cast<std::uint64_t>(width), 1);
  const std::size_t mask = pixels + xorStride * static_cast<std::size_t>(height);
  const std::size_t end = mask + andStride * static_cast<std::size_t>(height);
  // This one check covers every pixel, table and mask read below. A 32x32 image at 4 bits has its
  // table at 40, pixels at 40 + 64 = 104, mask at 104 + 16 * 32 = 616 and its end at 616 + 4 * 32
  // = 744.
  if (end > d.size()) return Fail(error, "icon image is cut short");

  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  bool anyAlpha = false;
  for (int row = 0; row < height; ++row) {
    const std::size_t src = pixels + xorStride * static_cast<std::size_t>(height - 1 - row);  // bottom-up
    std::uint32_t* dst = image.pixels.data() + static_cast<std::size_t>(row) * width;
    for (int x = 0; x < width; ++x) {
      std::uint32_t argb = 0;
      if (bits == 32) {
        const std::size_t p = src + static_cast<std::size_t>(x) * 4;
        argb = d[p] | (d[p + 1] << 8) | (d[p + 2] << 16) | (static_cast<std::uint32_t>(d[p + 3]) << 24);
        // One pixel with alpha is enough for the whole image to ignore its mask.
        anyAlpha = anyAlpha || d[p + 3] != 0;
      } else if (bits == 24) {
        const std::size_t p = src + static_cast<std::size_t>(x) * 3;
        argb = 0xFF000000u | d[p] | (d[p + 1] << 8) | (d[p + 2] << 16);
      } else {
        const std::size_t bit = static_cast<std::size_t>(x) * bits;
        const std::uint32_t byte = d[src + bit / 8];
        // The leftmost pixel sits in the highest bits of its byte. At 4 bits, x = 0 shifts by 4
        // and x = 1 by 0; at 1 bit, x = 10 reads byte 1 shifted by 5.
        const std::uint32_t index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        // An index past the table shows black rather than reading beyond it.
        if (index < colours) {
          // Table entries are four bytes, blue, green, red and one that is not used.
          const std::size_t c = table + index * 4;
          argb = 0xFF000000u | d[c] | (d[c + 1] << 8) | (d[c + 2] << 16);
        } else {
          argb = 0xFF000000u;
        }
      }
      dst[x] = argb;
    }
  }
  // Images with an alpha channel carry their own transparency; the others take
  // the mask's: 1 is transparent, or inverted where the colour is not black.
  if (!anyAlpha) {
    for (int row = 0; row < height; ++row) {
      const std::size_t src = mask + andStride * static_cast<std::size_t>(height - 1 - row);
      std::uint32_t* dst = image.pixels.data() + static_cast<std::size_t>(row) * width;
      for (int x = 0; x < width; ++x) {
        const bool transparent = ((d[src + x / 8] >> (7 - x % 8)) & 1) != 0;
        if (!transparent) {
          // Needed for 32-bit images whose alpha bytes are all zero; without it their visible
          // pixels would stay transparent.
          dst[x] |= 0xFF000000u;
        } else {
          dst[x] = (dst[x] & 0x00FFFFFFu) != 0 ? 0xFF000000u : 0;
        }
      }
    }
  }
  return true;
}

bool DecodeCursorImage(std::span<const std::uint8_t> d, ArgbImage& image, int& hotX, int& hotY, std::string* error) {
  if (d.size() < 4) return Fail(error, "cursor image shorter than its hot spot");
  // The hot spot is stored before the image is decoded, so both values may have changed even when
  // the call fails.
  hotX = static_cast<int>(U16(d, 0));
  hotY = static_cast<int>(U16(d, 2));
  // The offsets in DecodeIconImage count from the bitmap header, so the four hot spot bytes are
  // cut off first.
  if (!DecodeIconImage(d.subspan(4), image, error)) return false;
  // The values come from unsigned words and cannot be negative, so only the upper edges need a
  // test.
  if (hotX >= image.width || hotY >= image.height) {
    image = ArgbImage{};
    return Fail(error, "cursor hot spot lies outside the image");
  }
  return true;
}

bool ReadIconGroup(std::span<const std::uint8_t> d, bool cursor, std::vector<IconGroupEntry>& entries,
                   std::string* error) {
  entries.clear();
  if (d.size() < 6) return Fail(error, "icon group shorter than its header");
  if (U16(d, 0) != 0 || U16(d, 2) != (cursor ? 2u : 1u)) return Fail(error, "not a group of the expected kind");
  const std::size_t count = U16(d, 4);
  // Two entries need 6 + 2 * 14 = 34 bytes. Checking the whole list here means a short group
  // yields no entries at all. A count of zero succeeds with an empty list.
  if (6 + count * 14 > d.size()) return Fail(error, "icon group is cut short");
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t e = 6 + i * 14;
    IconGroupEntry entry;
    if (cursor) {
      entry.width = static_cast<int>(U16(d, e));
      entry.height = static_cast<int>(U16(d, e + 2)) / 2;  // the mask doubles it
      entry.bitCount = static_cast<int>(U16(d, e + 6));
    } else {
      // One byte cannot hold 256, so that size is stored as 0.
      entry.width = d[e] == 0 ? 256 : d[e];
      entry.height = d[e + 1] == 0 ? 256 : d[e + 1];
      entry.bitCount = static_cast<int>(U16(d, e + 6));
    }
    // The byte size at offset 8 is passed over; the decoders rely on the length of the data they
    // are given.
    entry.id = static_cast<std::uint16_t>(U16(d, e + 12));
    entries.push_back(entry);
  }
  return true;
}

namespace {

// The order in which a group's images are tried.
std::vector<IconGroupEntry> Preferred(std::vector<IconGroupEntry> entries, int preferredSize) {
  // Only widths are compared, and equal entries keep their order in the group. With 32 preferred,
  // widths 48, 32 at 4 bits, 32 at 8 bits and 16 are tried as 32 at 8, 32 at 4, 48, 16.
  std::stable_sort(entries.begin(), entries.end(), [preferredSize](const IconGroupEntry& a, const IconGroupEntry& b) {
    const bool aPreferred = a.width == preferredSize, bPreferred = b.width == preferredSize;
    if (aPreferred != bPreferred) return aPreferred;
    if (a.width != b.width) return a.width > b.width;
    return a.bitCount > b.bitCount;
  });
  return entries;
}

}  // namespace

CursorHandle LoadCursorResource(const ResourceModule& module, const ResourceId& name, std::string* error) {
  std::span<const std::uint8_t> group;
  if (!module.FindData(kRtGroupCursor, name, &group)) {
    Fail(error, "no such cursor");
    return nullptr;
  }
  std::vector<IconGroupEntry> entries;
  if (!ReadIconGroup(group, true, entries, error)) return nullptr;
  for (const IconGroupEntry& entry : Preferred(entries, 32)) {
    std::span<const std::uint8_t> data;
    // A missing or unreadable image only moves the search on to the next entry.
    if (!module.FindData(kRtCursor, entry.id, &data)) continue;
    ArgbImage image;
    int hotX = 0, hotY = 0;
    // The reason written here can remain in error although a later image succeeds, so callers must
    // judge by the handle.
    if (!DecodeCursorImage(data, image, hotX, hotY, error)) continue;
    if (CursorHandle cursor = CreateImageCursor(std::move(image), hotX, hotY)) return cursor;
  }
  Fail(error, "the cursor has no usable image");
  return nullptr;
}

IconHandle LoadIconResource(const ResourceModule& module, const ResourceId& name, std::string* error) {
  std::span<const std::uint8_t> group;
  if (!module.FindData(kRtGroupIcon, name, &group)) {
    Fail(error, "no such icon");
    return nullptr;
  }
  std::vector<IconGroupEntry> entries;
  if (!ReadIconGroup(group, false, entries, error)) return nullptr;
  // No icon entry can be 257 wide, so nothing counts as preferred and the order is simply largest
  // first.
  for (const IconGroupEntry& entry : Preferred(entries, kMaxIconSize + 1)) {
    std::span<const std::uint8_t> data;
    if (!module.FindData(kRtIcon, entry.id, &data)) continue;
    ArgbImage image;
    if (!DecodeIconImage(data, image, error)) continue;
    if (IconHandle icon = CreateIconFromImage(std::move(image))) return icon;
  }
  Fail(error, "the icon has no usable image");
  return nullptr;
}

std::vector<std::uint8_t> EncodeIconImage(const ArgbImage& image) {
  std::vector<std::uint8_t> out;
  // An empty result is the only sign of refusal, and EncodeCursorImage passes it on.
  if (!image.IsValid() || image.width > kMaxIconSize || image.height > kMaxIconSize) return out;
  const std::size_t andStride = Stride(static_cast<std::uint64_t>(image.width), 1);
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(image.width));
  Put32(out, static_cast<std::uint32_t>(image.height * 2));
  Put16(out, 1);
  Put16(out, 32);
  // The fields so far take 16 bytes; these six words complete the 40 announced at the start.
  for (int i = 0; i < 6; ++i) Put32(out, 0);  // no compression, sizes and colours left to the reader
  for (int row = image.height - 1; row >= 0; --row) {
    for (int x = 0; x < image.width; ++x) Put32(out, image.pixels[static_cast<std::size_t>(row) * image.width + x]);
  }
  for (int row = image.height - 1; row >= 0; --row) {
    std::vector<std::uint8_t> bits(andStride, 0);
    for (int x = 0; x < image.width; ++x) {
      if ((image.pixels[static_cast<std::size_t>(row) * image.width + x] >> 24) < 128) {
        // The leftmost pixel takes the top bit: x = 10 sets 0x20 in byte 1.
        bits[x / 8] = static_cast<std::uint8_t>(bits[x / 8] | (0x80 >> (x % 8)));
      }
    }
    out.insert(out.end(), bits.begin(), bits.end());
  }
  return out;
}

std::vector<std::uint8_t> EncodeCursorImage(const ArgbImage& image, int hotX, int hotY) {
  std::vector<std::uint8_t> body = EncodeIconImage(image);
  if (body.empty()) return body;
  std::vector<std::uint8_t> out;
  // Clamping only fits the word, so -5 becomes 0. A hot spot beyond the picture is written as
  // given, and DecodeCursorImage would refuse it.
  Put16(out, static_cast<std::uint32_t>(std::clamp(hotX, 0, 0xFFFF)));
  Put16(out, static_cast<std::uint32_t>(std::clamp(hotY, 0, 0xFFFF)));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// Both kinds of entry come to 14 bytes, the step ReadIconGroup uses. Each id must be the one its
// image is stored under, and the count has to fit in 16 bits.
std::vector<std::uint8_t> EncodeIconGroup(bool cursor, const std::vector<IconGroupEntry>& entries) {
  std::vector<std::uint8_t> out;
  Put16(out, 0);
  Put16(out, cursor ? 2 : 1);
  Put16(out, static_cast<std::uint32_t>(entries.size()));
  for (const IconGroupEntry& e : entries) {
    if (cursor) {
      Put16(out, static_cast<std::uint32_t>(e.width));
      Put16(out, static_cast<std::uint32_t>(e.height * 2));
    } else {
      out.push_back(static_cast<std::uint8_t>(e.width >= 256 ? 0 : e.width));
      out.push_back(static_cast<std::uint8_t>(e.height >= 256 ? 0 : e.height));
      out.push_back(0);  // colour count
      out.push_back(0);
    }
    Put16(out, 1);  // planes
    Put16(out, static_cast<std::uint32_t>(e.bitCount));
    // Mirrors what EncodeIconImage writes, 32-bit pixels whatever bitCount says, so the two must
    // change together. A 32x32 icon gives 40 + 4096 + 128 = 4264 bytes, a cursor 4 more.
    const std::size_t bytes = 40 + static_cast<std::size_t>(e.width) * e.height * 4 +
                              Stride(static_cast<std::uint64_t>(e.width), 1) * e.height + (cursor ? 4 : 0);
    Put32(out, static_cast<std::uint32_t>(bytes));
    Put16(out, e.id);
  }
  return out;
}

}  // namespace platform
