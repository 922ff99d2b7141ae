/*
 * Collects resources in memory and lays them out as a PE32 image with a single .rsrc section. The
 * public adders all end in Add, which folds names to their stored form, refuses duplicates and
 * copies the bytes. Bytes then works in two passes over one sorted tree: the first fixes every
 * offset, the second fills a zeroed buffer, so both must visit entries in the same order. Write
 * passes the finished image to WriteWholeFile, and AddDirectory feeds a folder's files to the
 * adders. Reasons for failure travel through m_error.
 */
#include "tools/respack/PeWriter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>

#include "tools/respack/FileUtil.h"

namespace respack {

namespace {

constexpr std::uint32_t kSectionAlignment = 0x1000;
constexpr std::uint32_t kFileAlignment = 0x200;
// Address of the section once loaded. It has to be a multiple of kSectionAlignment and lie beyond
// the headers, which take up 0x200 bytes after rounding.
constexpr std::uint32_t kRsrcRva = 0x1000;
constexpr std::uint32_t kPeOffset = 0x40;
constexpr std::uint32_t kOptionalHeaderSize = 224;
// PE signature, file header, optional header and one section header: 64 + 4 + 20 + 224 + 40 = 352
// bytes, which Bytes rounds up to 512.
constexpr std::uint32_t kHeadersEnd = kPeOffset + 4 + 20 + kOptionalHeaderSize + 40;

// Integer division drops the remainder, so 352 aligned to 512 gives 863 / 512 * 512 = 512, and a
// value already aligned stays as it is. The sum before the division must fit in 32 bits.
std::uint32_t AlignUp(std::uint32_t value, std::uint32_t alignment) {
  return (value + alignment - 1) / alignment * alignment;
}

// Little-endian, whatever the host. Bits above the low 16 are dropped, and the buffer must already
// reach at + 1, since nothing is appended.
void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  out[at] = static_cast<std::uint8_t>(v);
  out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The order of entries in a resource directory: named entries first, by
// name, then numbered ones by number.
struct IdLess {
  // Names compare by UTF-16 code unit. That is the stored order only because ids reach the tree
  // after Stored has folded them.
  bool operator()(const platform::ResourceId& a, const platform::ResourceId& b) const {
    if (a.IsNumber() != b.IsNumber()) return !a.IsNumber();
    if (a.IsNumber()) return a.Number() < b.Number();
    return a.Name() < b.Name();
  }
};

// Names are stored the way the resource compiler stores them: in upper case.
platform::ResourceId Stored(const platform::ResourceId& id) {
  if (id.IsNumber()) return id;
  return platform::ResourceId::FromName(platform::FoldResourceName(id.Name()));
}

// The PE image checksum: 16-bit one's-complement-style sum of the file with
// the checksum field taken as zero, plus the file length.
std::uint32_t ImageChecksum(const std::vector<std::uint8_t>& image, std::size_t checksumOffset) {
  std::uint64_t sum = 0;
  // The condition amounts to i < image.size(), so a last odd byte still counts, as a word whose
  // high byte is zero.
  for (std::size_t i = 0; i + 1 < image.size() + 1; i += 2) {
    // Skips the two words of the checksum field. This needs an even offset, as i takes only even
    // values; Bytes passes 152.
    if (i == checksumOffset || i == checksumOffset + 2) continue;
    std::uint32_t word = image[i];
    if (i + 1 < image.size()) word |= static_cast<std::uint32_t>(image[i + 1]) << 8;
    sum += word;
    // Adds the carry back into the low 16 bits: 0xFFFF + 2 = 0x10001 becomes 0x0002.
    sum = (sum & 0xFFFF) + (sum >> 16);
  }
  sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<std::uint32_t>(sum + image.size());
}

}  // namespace

// Returns false so that callers can report and leave in one statement. It is const, with m_error
// mutable, because Bytes and Write are const and can fail too.
bool PeWriter::Fail(std::string reason) const {
  m_error = std::move(reason);
  return false;
}

// All checks come before the first change to the members, so a refused resource leaves the
// entries, keys and running size as they were.
bool PeWriter::Add(const platform::ResourceId& type, const platform::ResourceId& name,
                   std::span<const std::uint8_t> bytes, std::uint16_t language) {
  if (type.IsEmpty() || name.IsEmpty()) return Fail("a resource needs a type and a name");
  // The string table stores a name's length in 16 bits, hence the limit of 0xFFFF code units here
  // and for the name below.
  if (!type.IsNumber() && type.Name().size() > 0xFFFF) return Fail("resource type name too long");
  if (!name.IsNumber() && name.Name().size() > 0xFFFF) return Fail("resource name too long: " + name.ToString());
  const platform::ResourceId storedType = Stored(type);
  const platform::ResourceId storedName = Stored(name);
  // Built from the folded ids, so a.bin and A.BIN collide. The same type and name in another
  // language is a different key.
  auto key = std::make_tuple(storedType.Key(), storedName.Key(), language);
  if (m_keys.count(key) != 0) {
    return Fail("duplicate resource " + storedType.ToString() + " " + storedName.ToString());
  }
  // Leave room for the headers and directories below the reader's limit.
  if (m_totalSize + bytes.size() + 65536 > platform::kMaxModuleFileSize) {
    return Fail("the resources do not fit in one library");
  }
  // The 64 bytes are an allowance for each entry's directory records and padding: a 9-byte
  // resource counts as 73. This total is only an estimate; Bytes checks the exact size.
  m_totalSize += bytes.size() + 64;
  m_keys.insert(std::move(key));
  m_entries.push_back({storedType, storedName, language, std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
  return true;
}

bool PeWriter::AddRcData(const platform::ResourceId& name, std::span<const std::uint8_t> bytes) {
  return Add(platform::kRtRcData, name, bytes);
}

bool PeWriter::AddBitmap(const platform::ResourceId& name, std::span<const std::uint8_t> dib) {
  return Add(platform::kRtBitmap, name, dib);
}

bool PeWriter::AddBitmapFile(const platform::ResourceId& name, std::span<const std::uint8_t> bmp) {
  constexpr std::size_t kFileHeader = 14;
  // Demands at least 26 bytes, which also guarantees that the four size bytes at 14 to 17 can be
  // read.
  if (bmp.size() < kFileHeader + 12 || bmp[0] != 'B' || bmp[1] != 'M') {
    return Fail("not a BMP file: " + name.ToString());
  }
  const std::uint32_t infoSize = static_cast<std::uint32_t>(bmp[14]) | (static_cast<std::uint32_t>(bmp[15]) << 8) |
                                 (static_cast<std::uint32_t>(bmp[16]) << 16) |
                                 (static_cast<std::uint32_t>(bmp[17]) << 24);
  const bool knownHeader = infoSize == 12 || infoSize == 40 || infoSize == 52 || infoSize == 56 || infoSize == 64 ||
                           infoSize == 108 || infoSize == 124;
  // A listed size is at most 124, so once the first test passes the sum is at most 138 and cannot
  // overflow.
  if (!knownHeader || kFileHeader + infoSize > bmp.size()) {
    return Fail("BMP file with a bad bitmap header: " + name.ToString());
  }
  return AddBitmap(name, bmp.subspan(kFileHeader));
}

std::vector<std::uint8_t> PeWriter::Bytes() const {
  // type -> name -> language -> entry
  std::map<platform::ResourceId, std::map<platform::ResourceId, std::map<std::uint16_t, const Entry*>, IdLess>,
           IdLess>
      tree;
  // The tree points into m_entries rather than copying the data. The pointers hold because nothing
  // here modifies that vector.
  for (const Entry& e : m_entries) tree[e.type][e.name][e.language] = &e;

  // Section layout: directories, name strings, data entries, data.
  std::uint32_t size = 16 + 8 * static_cast<std::uint32_t>(tree.size());
  for (const auto& [type, names] : tree) {
    size += 16 + 8 * static_cast<std::uint32_t>(names.size());
    for (const auto& [name, languages] : names) size += 16 + 8 * static_cast<std::uint32_t>(languages.size());
  }
  const std::uint32_t stringsStart = size;
  std::map<std::u16string, std::uint32_t> stringOffsets;
  // Only registers the text. A string used as both type and name, or under several types, is
  // stored once and shared; offsets follow when the whole set is known.
  auto addString = [&](const platform::ResourceId& id) {
    if (id.IsNumber() || stringOffsets.count(id.Name()) != 0) return;
    stringOffsets[id.Name()] = 0;
  };
  for (const auto& [type, names] : tree) {
    addString(type);
    for (const auto& [name, languages] : names) addString(name);
  }
  size = stringsStart;
  for (auto& [text, offset] : stringOffsets) {
    offset = size;
    // A 16-bit length followed by the UTF-16 units, without a terminator: RUN.AX2 takes 2 + 14 =
    // 16 bytes.
    size += 2 + 2 * static_cast<std::uint32_t>(text.size());
  }
  size = AlignUp(size, 8);
  const std::uint32_t dataEntriesStart = size;
  size += 16 * static_cast<std::uint32_t>(m_entries.size());
  // Filled in tree order and read back through dataIndex in the second pass, so the two traversals
  // must stay identical.
  std::vector<std::uint32_t> dataOffsets;
  for (const auto& [type, names] : tree) {
    for (const auto& [name, languages] : names) {
      for (const auto& [language, entry] : languages) {
        // Each resource starts on an 8-byte boundary: after 9 bytes at offset 160 the next one
        // begins at 176, not 169.
        size = AlignUp(size, 8);
        dataOffsets.push_back(size);
        size += static_cast<std::uint32_t>(entry->bytes.size());
      }
    }
  }
  const std::uint32_t rsrcSize = size;
  const std::uint32_t rawSize = AlignUp(rsrcSize, kFileAlignment);
  const std::uint32_t headersSize = AlignUp(kHeadersEnd, kFileAlignment);
  // The exact check, with file padding included. The sum is taken in 64 bits so that it cannot
  // wrap before the comparison.
  if (std::uint64_t{headersSize} + rawSize > platform::kMaxModuleFileSize) {
    Fail("the resources do not fit in one library");
    return {};
  }

  // Zero-filled, so header fields not written below, time stamps among them, are zero, as is the
  // padding. Equal input therefore gives equal bytes.
  std::vector<std::uint8_t> image(headersSize + rawSize, 0);
  const std::size_t rsrc = headersSize;

  // Resource directory.
  auto putDirectory = [&](std::uint32_t at, std::size_t namedCount, std::size_t idCount) {
    Put16(image, rsrc + at + 12, static_cast<std::uint32_t>(namedCount));
    Put16(image, rsrc + at + 14, static_cast<std::uint32_t>(idCount));
  };
  auto nameField = [&](const platform::ResourceId& id) -> std::uint32_t {
    // The high bit tells a string offset from a numeric id.
    return id.IsNumber() ? id.Number() : (0x80000000u | stringOffsets.at(id.Name()));
  };
  auto countNamed = [](const auto& map) {
    return static_cast<std::size_t>(
        std::count_if(map.begin(), map.end(), [](const auto& item) { return !item.first.IsNumber(); }));
  };
  std::uint32_t nextDirectory = 16 + 8 * static_cast<std::uint32_t>(tree.size());
  putDirectory(0, countNamed(tree), tree.size() - countNamed(tree));
  // Name-level directories follow the root, then all language-level ones.
  std::uint32_t nextLanguageDirectory = nextDirectory;
  for (const auto& [type, names] : tree) nextLanguageDirectory += 16 + 8 * static_cast<std::uint32_t>(names.size());
  std::uint32_t nextDataEntry = dataEntriesStart;
  std::size_t dataIndex = 0;
  std::uint32_t typeSlot = 16;
  for (const auto& [type, names] : tree) {
    const std::uint32_t nameDirectory = nextDirectory;
    nextDirectory += 16 + 8 * static_cast<std::uint32_t>(names.size());
    Put32(image, rsrc + typeSlot, nameField(type));
    // Here the high bit means that the offset leads to another directory.
    Put32(image, rsrc + typeSlot + 4, 0x80000000u | nameDirectory);
    typeSlot += 8;
    putDirectory(nameDirectory, countNamed(names), names.size() - countNamed(names));
    std::uint32_t nameSlot = nameDirectory + 16;
    for (const auto& [name, languages] : names) {
      const std::uint32_t languageDirectory = nextLanguageDirectory;
      nextLanguageDirectory += 16 + 8 * static_cast<std::uint32_t>(languages.size());
      Put32(image, rsrc + nameSlot, nameField(name));
      Put32(image, rsrc + nameSlot + 4, 0x80000000u | languageDirectory);
      nameSlot += 8;
      putDirectory(languageDirectory, 0, languages.size());
      std::uint32_t languageSlot = languageDirectory + 16;
      for (const auto& [language, entry] : languages) {
        Put32(image, rsrc + languageSlot, language);
        // No high bit at this level: the offset leads to a data entry, which ends the descent.
        Put32(image, rsrc + languageSlot + 4, nextDataEntry);
        languageSlot += 8;
        const std::uint32_t dataOffset = dataOffsets[dataIndex++];
        // Unlike the directory offsets, which count from the section start, a data entry holds an
        // address relative to the image: offset 176 becomes 0x1000 + 176 = 0x10B0.
        Put32(image, rsrc + nextDataEntry, kRsrcRva + dataOffset);
        Put32(image, rsrc + nextDataEntry + 4, static_cast<std::uint32_t>(entry->bytes.size()));
        nextDataEntry += 16;
        std::copy(entry->bytes.begin(), entry->bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(rsrc + dataOffset));
      }
    }
  }
  for (const auto& [text, offset] : stringOffsets) {
    Put16(image, rsrc + offset, static_cast<std::uint32_t>(text.size()));
    for (std::size_t i = 0; i < text.size(); ++i) Put16(image, rsrc + offset + 2 + 2 * i, text[i]);
  }

  // DOS header: only the signature and the offset of the PE header matter.
  image[0] = 'M';
  image[1] = 'Z';
  Put16(image, 0x02, 0x90);  // bytes on the last page
  Put16(image, 0x04, 3);     // pages
  Put16(image, 0x08, 4);     // header paragraphs
  Put16(image, 0x0C, 0xFFFF);
  Put16(image, 0x10, 0xB8);
  Put16(image, 0x18, 0x40);
  Put32(image, 0x3C, kPeOffset);

  std::size_t at = kPeOffset;
  image[at] = 'P';
  image[at + 1] = 'E';
  at += 4;
  Put16(image, at + 0, 0x14C);                // i386
  Put16(image, at + 2, 1);                    // one section
  Put16(image, at + 16, kOptionalHeaderSize);
  // Executable image, line numbers and local symbols stripped, 32-bit, DLL.
  Put16(image, at + 18, 0x0002 | 0x0004 | 0x0008 | 0x0100 | 0x2000);
  at += 20;
  const std::size_t optional = at;
  // Size in memory, in whole section-alignment steps from the image base: 200 bytes of resources
  // give 0x10C8, rounded up to 0x2000.
  const std::uint32_t imageSize = AlignUp(kRsrcRva + std::max<std::uint32_t>(rsrcSize, 1), kSectionAlignment);
  Put16(image, optional + 0, 0x10B);
  Put32(image, optional + 8, rawSize);      // initialised data
  Put32(image, optional + 20, kRsrcRva);    // base of code
  Put32(image, optional + 24, kRsrcRva);    // base of data
  Put32(image, optional + 28, 0x10000000);  // image base
  Put32(image, optional + 32, kSectionAlignment);
  Put32(image, optional + 36, kFileAlignment);
  Put16(image, optional + 40, 4);  // operating system 4.0
  Put16(image, optional + 48, 4);  // subsystem 4.0
  Put32(image, optional + 56, imageSize);
  Put32(image, optional + 60, headersSize);
  Put16(image, optional + 68, 2);  // Windows GUI
  Put32(image, optional + 72, 0x100000);
  Put32(image, optional + 76, 0x1000);
  Put32(image, optional + 80, 0x100000);
  Put32(image, optional + 84, 0x1000);
  // Number of data directories. At 8 bytes each they fill the optional header exactly: 96 + 16 * 8
  // = 224.
  Put32(image, optional + 92, 16);
  // Index 2 is the resource table, the only data directory filled in.
  Put32(image, optional + 96 + 2 * 8, kRsrcRva);
  Put32(image, optional + 96 + 2 * 8 + 4, rsrcSize);
  at = optional + kOptionalHeaderSize;
  const char sectionName[8] = {'.', 'r', 's', 'r', 'c', 0, 0, 0};
  std::copy(sectionName, sectionName + 8, image.begin() + static_cast<std::ptrdiff_t>(at));
  // The size in memory is the unpadded one, while the size in the file further down is rounded to
  // kFileAlignment.
  Put32(image, at + 8, rsrcSize);
  Put32(image, at + 12, kRsrcRva);
  Put32(image, at + 16, rawSize);
  Put32(image, at + 20, headersSize);
  Put32(image, at + 36, 0x40000040);  // initialised data, readable

  // Has to come last, since the sum covers every other byte of the image; a later change would
  // make it stale.
  Put32(image, optional + 64, ImageChecksum(image, optional + 64));
  return image;
}

bool PeWriter::Write(const std::string& path) const {
  std::vector<std::uint8_t> image = Bytes();
  // Emptiness can only mean failure, with the reason already in m_error: a writer without
  // resources still yields headers and an empty root directory.
  if (image.empty()) return false;
  std::string error;
  if (!WriteWholeFile(path, image, &error)) return Fail(error);
  return true;
}

bool AddDirectory(PeWriter& writer, const std::string& folder, std::string* error) {
  namespace fs = std::filesystem;
  auto fail = [&](std::string reason) {
    if (error != nullptr) *error = std::move(reason);
    return false;
  };
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return fail(folder + ": " + ec.message());
  std::vector<std::string> names;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::error_code typeError;
    // An entry whose type cannot be determined counts as not regular and is skipped without
    // failing the call.
    if (it->is_regular_file(typeError)) names.push_back(it->path().filename().string());
  }
  // A failed increment turns the iterator into the end iterator, so the loop can finish without
  // reaching its own check.
  if (ec) return fail(folder + ": " + ec.message());
  // Directory iteration has no defined order. Sorting makes the first file to fail, and thus the
  // message, the same on every run.
  std::sort(names.begin(), names.end());
  for (const std::string& file : names) {
    std::u16string unused;
    // The converted text is thrown away; the call only tests that the name is valid UTF-8.
    if (!platform::Utf8ToUtf16(file, &unused)) return fail("file name is not UTF-8: " + file);
    std::vector<std::uint8_t> bytes;
    std::string readError;
    if (!ReadWholeFile((fs::path(folder) / file).string(), &bytes, &readError)) return fail(readError);
    bool isBitmap = false;
    // A file called just .bmp would leave an empty resource name, so it goes in as raw data.
    if (file.size() > 4) {
      std::string extension = file.substr(file.size() - 4);
      std::transform(extension.begin(), extension.end(), extension.begin(),
                     [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
      isBitmap = extension == ".bmp";
    }
    const bool ok = isBitmap ? writer.AddBitmapFile(platform::ResourceId(file.substr(0, file.size() - 4)), bytes)
                             : writer.AddRcData(platform::ResourceId(file), bytes);
    // Files added before the failing one remain in the writer.
    if (!ok) return fail(file + ": " + writer.Error());
  }
  return true;
}

}  // namespace respack
