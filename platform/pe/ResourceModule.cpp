/*
 * Turns the bytes of a PE file into a list of resources and answers lookups by type and name.
 * LoadResourceLibrary settles on a path, LoadFile reads it, and LoadImage moves the bytes into a
 * new module that PeResourceParser fills. The program's own module skips the parser and is filled
 * by RegisterProgramResource. Find searches m_index rather than m_resources, so code that changes
 * m_resources has to call BuildIndex before the next lookup. Resource spans point into m_image or
 * m_ownedData, so those bytes must stay in place while the module lives.
 */
#include "platform/pe/ResourceModule.h"


#include <algorithm>
#include <cstring>
#include <set>
#include <utility>

#include "platform/base/DataPaths.h"
#include "platform/base/FileIo.h"
#include "platform/base/Text.h"

namespace platform {

// ---------------------------------------------------------------------------
// Names and text

namespace {

// Folds one unit to one unit, so a name keeps its length. Latin-1 letters sit 0x20 apart, for
// example 0xE9 becomes 0xC9. 0xF7 is the division sign and has no upper case, and the capital of
// 0xFF lies outside Latin-1.
char16_t FoldUnit(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 0x20);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 0x20);
  if (c == 0xFF) return 0x178;
  return c;
}

}  // namespace

std::u16string FoldResourceName(std::u16string_view name) {
  std::u16string out(name);
  for (char16_t& c : out) c = FoldUnit(c);
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    // The bound is tested before text[i + 1] is read, so a high surrogate at the very end falls
    // through as unpaired.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    AppendUtf8(out, c);  // an unpaired surrogate becomes U+FFFD
  }
  return out;
}

// The text is converted into a local string first, so *out keeps its old value when a bad sequence
// is met halfway.
bool Utf8ToUtf16(std::string_view text, std::u16string* out) {
  std::u16string result;
  result.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    char32_t c;
    if (!NextUtf8(text, &pos, &c)) return false;
    if (c >= 0x10000) {
      // What remains after the subtraction fits in twenty bits, split into two halves of ten:
      // 0x1F600 leaves 0xF600, which gives D83D and DE00.
      c -= 0x10000;
      result += static_cast<char16_t>(0xD800 + (c >> 10));
      result += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      result += static_cast<char16_t>(c);
    }
  }
  *out = std::move(result);
  return true;
}

ResourceId::ResourceId(std::uint16_t number) : m_isNumber(true), m_number(number) {}

// A string_view must not be built from a null pointer, so null is swapped for an empty view before
// delegating.
ResourceId::ResourceId(const char* text) : ResourceId(text != nullptr ? std::string_view(text) : std::string_view()) {
  if (text == nullptr) *this = ResourceId();
}

ResourceId::ResourceId(std::string_view text) {
  // "#127" is the number 127, as FindResourceA reads it.
  if (text.size() >= 2 && text.size() <= 6 && text[0] == '#' &&
      std::all_of(text.begin() + 1, text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    // At most five digits get here, so the value peaks at 99999 and cannot overflow. "#127" runs
    // through 1, 12 and 127; "#65536" fails the range test below and is kept as a name.
    std::uint32_t value = 0;
    for (char c : text.substr(1)) value = value * 10 + static_cast<std::uint32_t>(c - '0');
    if (value <= 0xFFFF) {
      m_isNumber = true;
      m_number = static_cast<std::uint16_t>(value);
      return;
    }
  }
  // One invalid sequence makes the whole text Windows-1252, so a name is never a mix of two
  // encodings.
  if (!Utf8ToUtf16(text, &m_name)) {
    m_name.clear();
    for (char ch : text) {
      // Plain char may be signed; without the cast, bytes from 0x80 up would turn negative.
      const auto b = static_cast<unsigned char>(ch);
      m_name += static_cast<char16_t>(Windows1252ToUnicode(b));
    }
  }
}

// A stored name "#127" stays a string of four characters here, so it does not match the number
// 127.
ResourceId ResourceId::FromName(std::u16string name) {
  ResourceId id;
  id.m_name = std::move(name);
  return id;
}

std::string ResourceId::ToString() const {
  if (m_isNumber) return "#" + std::to_string(m_number);
  return Utf16ToUtf8(m_name);
}

// The leading unit is 0 for numbers and 1 for names. Number 65 gives {0, 65} and the name "A"
// gives {1, 65}, so they never compare equal, and numbers sort before names.
std::u16string ResourceId::Key() const {
  if (m_isNumber) return std::u16string{u'\0', static_cast<char16_t>(m_number)};
  std::u16string key(1, u'\1');
  key += FoldResourceName(m_name);
  return key;
}

// ---------------------------------------------------------------------------
// The module

ResourceModule::~ResourceModule() = default;

// Rebuilds the index from nothing. Entries hold positions instead of pointers, so a reallocation
// of m_resources does not invalidate them, but inserting or removing resources does.
void ResourceModule::BuildIndex() {
  m_index.clear();
  m_index.reserve(m_resources.size());
  for (std::size_t i = 0; i < m_resources.size(); ++i) {
    m_index.push_back({m_resources[i].type.Key(), m_resources[i].name.Key(), i});
  }
  std::sort(m_index.begin(), m_index.end(), [](const IndexEntry& a, const IndexEntry& b) {
    if (a.typeKey != b.typeKey) return a.typeKey < b.typeKey;
    if (a.nameKey != b.nameKey) return a.nameKey < b.nameKey;
    // std::sort is not stable, so the position breaks ties. Find needs equal keys in directory
    // order to return the first one in the file.
    return a.resource < b.resource;
  });
}

// Empty ids are turned away first, because a file may hold an empty name whose key would otherwise
// match.
const Resource* ResourceModule::Find(const ResourceId& type, const ResourceId& name) const {
  if (type.IsEmpty() || name.IsEmpty()) return nullptr;
  const std::u16string typeKey = type.Key();
  const std::u16string nameKey = name.Key();
  // The search key is a pair of pointers to spare copying the strings. The comparison must follow
  // the order used in BuildIndex; leaving out the position makes it land on the first entry of a
  // run of equal keys.
  auto it = std::lower_bound(m_index.begin(), m_index.end(), std::pair(&typeKey, &nameKey),
                             [](const IndexEntry& e, const std::pair<const std::u16string*, const std::u16string*>& k) {
                               if (e.typeKey != *k.first) return e.typeKey < *k.first;
                               return e.nameKey < *k.second;
                             });
  const Resource* first = nullptr;
  // Walks the run of languages. With 0x407 and 0x409 the first is returned; if a neutral entry
  // follows them, that one wins.
  for (; it != m_index.end() && it->typeKey == typeKey && it->nameKey == nameKey; ++it) {
    const Resource& r = m_resources[it->resource];
    if (first == nullptr) first = &r;
    if (r.language == kLanguageNeutral) return &r;
  }
  return first;
}

// A null data pointer turns this into a plain existence test. On false *data is left as it was.
bool ResourceModule::FindData(const ResourceId& type, const ResourceId& name,
                              std::span<const std::uint8_t>* data) const {
  const Resource* r = Find(type, name);
  if (r == nullptr) return false;
  if (data != nullptr) *data = r->data;
  return true;
}

// ---------------------------------------------------------------------------
// Reading PE files

namespace {

// Reading byte by byte works at odd offsets and on hosts of either byte order.
std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Le32(const std::uint8_t* p) {
  // Each byte is widened before its shift, because a top byte of 0x80 or more would otherwise be
  // shifted into the sign bit of an int.
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

constexpr std::uint16_t kMagicPe32 = 0x10B;
constexpr std::uint16_t kMagicPe32Plus = 0x20B;
constexpr std::uint32_t kResourceDirectoryIndex = 2;
constexpr std::uint32_t kHighBit = 0x80000000u;

}  // namespace

// Fills one module in a single Parse call. It keeps a raw pointer into m_image, so the image must
// not change meanwhile. Directory, name and data entry offsets count from m_rsrc, while resource
// data is addressed by RVA and goes through MapRva. After a failure the module may be half filled,
// and LoadImage discards it.
class PeResourceParser {
 public:
  PeResourceParser(ResourceModule& module, std::string* error) : m_module(module), m_error(error) {}

  // Each range is checked before it is read. Offsets are held in 64 bits, so adding to a 32-bit
  // field from the file cannot wrap round and slip past a check.
  bool Parse() {
    const std::vector<std::uint8_t>& image = m_module.m_image;
    const std::uint64_t size = image.size();
    const std::uint8_t* p = image.data();
    if (size < 64) return Fail("too short for a DOS header");
    if (p[0] != 'M' || p[1] != 'Z') return Fail("no MZ signature (not a Windows module)");
    const std::uint64_t peOffset = Le32(p + 0x3C);
    // 24 bytes are the 4-byte signature and the 20-byte COFF header; the optional header starts
    // right after them.
    if (peOffset + 24 > size) return Fail("the PE header lies outside the file");
    if (std::memcmp(p + peOffset, "PE\0\0", 4) != 0) return Fail("no PE signature");
    const std::uint8_t* coff = p + peOffset + 4;
    const std::uint32_t sectionCount = Le16(coff + 2);
    const std::uint64_t optionalSize = Le16(coff + 16);
    const std::uint64_t optionalOffset = peOffset + 24;
    if (optionalOffset + optionalSize > size) return Fail("the optional header lies outside the file");
    if (optionalSize < 2) return Fail("no optional header");
    const std::uint8_t* optional = p + optionalOffset;
    const std::uint16_t magic = Le16(optional);
    // Where the number of data directories stands in the optional header; PE32+ has wider fields
    // before it. The entries of 8 bytes follow the count, so the resource entry is at 92 + 4 + 2 *
    // 8 = 112 in PE32 and at 128 in PE32+.
    std::uint64_t countOffset;
    if (magic == kMagicPe32) {
      countOffset = 92;
    } else if (magic == kMagicPe32Plus) {
      countOffset = 108;
    } else {
      return Fail("unknown optional header (neither PE32 nor PE32+)");
    }
    const std::uint64_t sectionTable = optionalOffset + optionalSize;
    if (sectionTable + std::uint64_t{sectionCount} * 40 > size) return Fail("the section table lies outside the file");
    for (std::uint32_t i = 0; i < sectionCount; ++i) {
      const std::uint8_t* s = p + sectionTable + std::uint64_t{i} * 40;
      // The order is that of the Section fields, not of the file, where the virtual size (8) comes
      // before the address (12).
      m_sections.push_back({Le32(s + 12), Le32(s + 8), Le32(s + 16), Le32(s + 20)});
    }

    // The resource directory entry of the data directories.
    const std::uint64_t directoryOffset = countOffset + 4 + kResourceDirectoryIndex * 8;
    // A module without resources is a success: its index stays empty and Find returns null for
    // everything.
    if (countOffset + 4 > optionalSize) return true;  // no data directories: no resources
    const std::uint32_t directoryCount = Le32(optional + countOffset);
    if (directoryCount <= kResourceDirectoryIndex || directoryOffset + 8 > optionalSize) return true;
    const std::uint32_t rsrcRva = Le32(optional + directoryOffset);
    const std::uint32_t rsrcSize = Le32(optional + directoryOffset + 4);
    if (rsrcRva == 0 && rsrcSize == 0) return true;  // a module without resources

    // The directory may reach to the end of its section, whatever the data
    // directory's size says; it may not leave it.
    std::uint64_t fileOffset = 0;
    std::uint64_t available = 0;
    if (!MapRva(rsrcRva, &fileOffset, &available)) return Fail("the resource directory lies outside the sections or the file");
    m_rsrc = p + fileOffset;
    m_rsrcSize = available;
    return Walk();
  }

 private:
  struct Section {
    std::uint32_t virtualAddress;
    std::uint32_t virtualSize;
    std::uint32_t rawSize;
    std::uint32_t rawPointer;
  };

  // Returns false so that a caller can report and leave in one statement.
  bool Fail(std::string reason) {
    if (m_error != nullptr) *m_error = std::move(reason);
    return false;
  }

  // Translates an RVA to a file offset and the number of bytes of the file
  // that stand behind it in its section. False when no section holds it or
  // the section's bytes are not in the file. With atEnd an RVA just past the
  // section's bytes counts too (where an empty resource may sit).
  bool MapRva(std::uint32_t rva, std::uint64_t* fileOffset, std::uint64_t* available, bool atEnd = false) const {
    const std::uint64_t fileSize = m_module.m_image.size();
    for (const Section& s : m_sections) {
      // A virtual size of zero is taken to mean that the raw size is the extent.
      const std::uint64_t extent = s.virtualSize != 0 ? s.virtualSize : s.rawSize;
      // The part of a section beyond its raw size exists only in memory, so no address there can
      // be mapped to the file.
      const std::uint64_t backed = std::min<std::uint64_t>(extent, s.rawSize);
      const std::uint64_t limit = std::uint64_t{s.virtualAddress} + backed;
      if (rva < s.virtualAddress || rva > limit || (rva == limit && !atEnd)) continue;
      // With address 0x3000, virtual size 0x250, raw size 0x400 and raw pointer 0x800, RVA 0x3010
      // maps to 0x810. The end is 0xA50, which leaves 0x240 bytes.
      const std::uint64_t start = std::uint64_t{s.rawPointer} + (rva - s.virtualAddress);
      const std::uint64_t end = std::uint64_t{s.rawPointer} + backed;
      // The whole backed part must be in the file, even when the bytes wanted lie before the cut.
      if (end > fileSize) return false;
      *fileOffset = start;
      *available = end - start;
      return true;
    }
    return false;
  }

  // Three nested loops stand for the three levels, so there is no recursion for a file to deepen.
  // Resources are appended in directory order, which Resources() and the choice of language in
  // Find depend on.
  bool Walk() {
    std::vector<Entry> types;
    if (!ReadDirectory(0, &types)) return false;
    for (const Entry& type : types) {
      if (!type.isDirectory) return Fail("a resource type entry is not a directory");
      std::vector<Entry> names;
      if (!ReadDirectory(type.offset, &names)) return false;
      for (const Entry& name : names) {
        if (!name.isDirectory) return Fail("a resource name entry is not a directory");
        std::vector<Entry> languages;
        if (!ReadDirectory(name.offset, &languages)) return false;
        for (const Entry& language : languages) {
          if (language.isDirectory) return Fail("the resource directory is nested deeper than three levels");
          if (!AddResource(type.id, name.id, language, language.offset)) return false;
        }
      }
    }
    // Indexing once at the end avoids a sort for each resource.
    m_module.BuildIndex();
    return true;
  }

  struct Entry {
    ResourceId id;
    bool isDirectory;
    std::uint32_t offset;
    std::uint16_t number;  // the entry's number (for the language level)
  };

  // Reads one table of any level. An offset is accepted once per module, which also guarantees
  // that the walk ends.
  bool ReadDirectory(std::uint32_t offset, std::vector<Entry>* entries) {
    if (!m_visited.insert(offset).second) {
      return Fail("the resource directory loops back on itself or shares a subdirectory");
    }
    if (std::uint64_t{offset} + 16 > m_rsrcSize) return Fail("a resource directory lies outside its section");
    const std::uint8_t* d = m_rsrc + offset;
    // Named and numbered entries are counted separately but stand in one array. The sum can exceed
    // 16 bits, hence the wider type.
    const std::uint64_t count = std::uint64_t{Le16(d + 12)} + Le16(d + 14);
    if (std::uint64_t{offset} + 16 + count * 8 > m_rsrcSize) {
      return Fail("the entries of a resource directory lie outside its section");
    }
    // Reserved only after the count has been checked against the section, so a false count cannot
    // ask for memory.
    entries->reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
      const std::uint8_t* e = d + 16 + i * 8;
      const std::uint32_t nameField = Le32(e);
      const std::uint32_t dataField = Le32(e + 4);
      // The high bit of the data field marks a subdirectory and the rest is the offset: 0x80000018
      // is a directory at 0x18, 0x48 a data entry at 0x48.
      Entry entry{ResourceId(), (dataField & kHighBit) != 0, dataField & ~kHighBit,
                  static_cast<std::uint16_t>(nameField & 0xFFFF)};
      if ((nameField & kHighBit) != 0) {
        if (!ReadName(nameField & ~kHighBit, &entry.id)) return false;
      } else {
        entry.id = ResourceId(static_cast<std::uint16_t>(nameField & 0xFFFF));
      }
      entries->push_back(std::move(entry));
    }
    return true;
  }

  // A name is a 16-bit length in UTF-16 units followed by the units, with no terminator to look
  // for.
  bool ReadName(std::uint32_t offset, ResourceId* id) {
    if (std::uint64_t{offset} + 2 > m_rsrcSize) return Fail("a resource name lies outside its section");
    const std::uint64_t length = Le16(m_rsrc + offset);
    if (std::uint64_t{offset} + 2 + length * 2 > m_rsrcSize) return Fail("a resource name runs past its section");
    // Many entries may name the same long string: count what is read.
    m_readNameUnits += length;
    // Checked before the string is allocated.
    if (m_readNameUnits > kMaxNameUnits) return Fail("the resource names of the module are too long");
    std::u16string name(length, u'\0');
    for (std::uint64_t i = 0; i < length; ++i) name[i] = static_cast<char16_t>(Le16(m_rsrc + offset + 2 + i * 2));
    *id = ResourceId::FromName(std::move(name));
    return true;
  }

  bool AddResource(const ResourceId& type, const ResourceId& name, const Entry& language, std::uint32_t offset) {
    if (m_module.m_resources.size() >= kMaxResources) return Fail("the module holds too many resources");
    // Every resource keeps its own copy of both names, so they are charged again here: a type name
    // of 1000 units over 200 resources counts as 200000, though it was read once.
    m_nameUnits += type.Name().size() + name.Name().size();
    if (m_nameUnits > kMaxNameUnits) return Fail("the resource names of the module are too long");
    if (std::uint64_t{offset} + 16 > m_rsrcSize) return Fail("a resource data entry lies outside its section");
    const std::uint32_t rva = Le32(m_rsrc + offset);
    const std::uint32_t size = Le32(m_rsrc + offset + 4);
    std::uint64_t fileOffset = 0;
    std::uint64_t available = 0;
    // An empty resource may sit right at the end of the section's bytes; one with data must start
    // before it and fit in what is left.
    if (!MapRva(rva, &fileOffset, &available, size == 0) || size > available) {
      return Fail("the data of resource " + name.ToString() + " lies outside the file");
    }
    Resource r;
    r.type = type;
    r.name = name;
    r.language = language.number;
    // Points into the image without copying, which is why the image has to be in the module before
    // parsing starts.
    r.data = std::span<const std::uint8_t>(m_module.m_image.data() + fileOffset, size);
    m_module.m_resources.push_back(std::move(r));
    return true;
  }

  ResourceModule& m_module;
  std::string* m_error;
  std::vector<Section> m_sections;
  const std::uint8_t* m_rsrc = nullptr;
  std::uint64_t m_rsrcSize = 0;
  std::set<std::uint32_t> m_visited;
  std::size_t m_nameUnits = 0;      // in the resources kept
  std::size_t m_readNameUnits = 0;  // in the directory entries read
};

std::unique_ptr<ResourceModule> ResourceModule::LoadImage(std::vector<std::uint8_t> image, std::string* error,
                                                          std::string path) {
  if (image.size() > kMaxModuleFileSize) {
    if (error != nullptr) *error = "the file is too large for a resource library";
    return nullptr;
  }
  // The constructor is private, so std::make_unique cannot reach it.
  std::unique_ptr<ResourceModule> module(new ResourceModule());
  module->m_image = std::move(image);
  module->m_path = std::move(path);
  PeResourceParser parser(*module, error);
  if (!parser.Parse()) return nullptr;
  return module;
}

// Reasons from the parser get the path put in front; a message from ReadWholeFile is passed on
// unchanged.
std::unique_ptr<ResourceModule> ResourceModule::LoadFile(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& reason) -> std::unique_ptr<ResourceModule> {
    if (error != nullptr) *error = path + ": " + reason;
    return nullptr;
  };
  std::vector<std::uint8_t> image;
  std::string readError;
  if (!ReadWholeFile(path, &image, &readError, kMaxModuleFileSize)) {
    if (error != nullptr) *error = readError;
    return nullptr;
  }
  std::string reason;
  auto module = LoadImage(std::move(image), &reason, path);
  if (!module) return fail(reason);
  return module;
}

std::unique_ptr<ResourceModule> LoadResourceLibrary(std::string_view fileName, std::string* error) {
  if (fileName.empty()) {
    if (error != nullptr) *error = "no library name";
    return nullptr;
  }
  if (fileName.find('/') != std::string_view::npos) return ResourceModule::LoadFile(std::string(fileName), error);
  // As LoadLibraryA: a name without an extension means NAME.DLL; a trailing
  // dot says that the file has no extension.
  std::string name(fileName);
  // "VIDEO" becomes "VIDEO.DLL", "VIDEO." becomes "VIDEO", and "VIDEO.DAT" stays. The trailing dot
  // is tested first, since the second test would take it for an extension.
  if (name.back() == '.') {
    name.pop_back();
  } else if (name.find('.') == std::string::npos) {
    name += ".DLL";
  }
  const std::optional<std::string> path = FindDataFile(name);
  if (!path) {
    if (error != nullptr) *error = name + " not found in " + DescribeDataFolders();
    return nullptr;
  }
  return ResourceModule::LoadFile(*path, error);
}

// ---------------------------------------------------------------------------
// The program's own module

ResourceModule* ProgramModule() {
  // A local static is initialised on the first call, so static constructors elsewhere can register
  // resources whatever order they run in.
  static ResourceModule* const program = [] {
    auto* module = new ResourceModule();  // lives for the whole run, like the program's image
    module->m_isProgram = true;
    return module;
  }();
  return program;
}

void RegisterProgramResource(const ResourceId& type, const ResourceId& name, std::span<const std::uint8_t> bytes,
                             std::uint16_t language) {
  ResourceModule* module = ProgramModule();
  // Earlier spans of a replaced resource stay valid: their bytes are kept.
  auto data = std::make_unique<std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
  // An empty vector may have a null data(); the literal gives an empty resource a non-null address
  // all the same.
  const std::uint8_t* begin = data->empty() ? reinterpret_cast<const std::uint8_t*>("") : data->data();
  Resource r{type, name, language, std::span<const std::uint8_t>(begin, data->size())};
  // Moving the pointer leaves the vector's buffer where it is, so the span made above remains
  // valid.
  module->m_ownedData.push_back(std::move(data));
  // Language is part of the match: the same type and name in another language is added beside the
  // first, and Find then chooses between them.
  auto same = std::find_if(module->m_resources.begin(), module->m_resources.end(), [&](const Resource& e) {
    return e.type.SameAs(type) && e.name.SameAs(name) && e.language == language;
  });
  if (same != module->m_resources.end()) {
    *same = std::move(r);
  } else {
    // Growth may move the Resource objects, so callers should hold on to spans across
    // registrations, not to pointers from Find.
    module->m_resources.push_back(std::move(r));
  }
  module->BuildIndex();
}

}  // namespace platform
