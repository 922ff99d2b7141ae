#pragma once
// Resource modules: the PE32 resource libraries that ship beside the game
// (VIDEO.DLL and friends, data-only Windows DLLs) and the program's own
// module, whose resources are compiled into the game.
//
// A library file is read fully into memory and its resource directory
// (type -> name or number -> language) is checked entry by entry before it is
// used: every offset, size and count is compared with the file, a directory
// that is reached twice (a cycle or a shared subtree) and anything deeper than
// the three levels Windows uses are refused. A bad file gives no module and a
// reason for the message, never a crash. Resource bytes are handed out in
// place as read-only spans that live as long as the module.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Win32 resource types the game and its tools use.
constexpr std::uint16_t kRtCursor = 1;
constexpr std::uint16_t kRtBitmap = 2;
constexpr std::uint16_t kRtIcon = 3;
constexpr std::uint16_t kRtDialog = 5;
constexpr std::uint16_t kRtString = 6;
constexpr std::uint16_t kRtRcData = 10;
constexpr std::uint16_t kRtGroupCursor = 12;
constexpr std::uint16_t kRtGroupIcon = 14;

// The language of resources written without one (LANG_NEUTRAL).
constexpr std::uint16_t kLanguageNeutral = 0;

// Library files larger than this are refused before they are read.
constexpr std::uint64_t kMaxModuleFileSize = 512u * 1024u * 1024u;
// A module with more resources than this is refused (real libraries hold a
// few hundred), and so is one whose names add up to more UTF-16 code units
// than kMaxNameUnits: together they bound the memory a hostile file can ask
// for.
constexpr std::size_t kMaxResources = 65536;
constexpr std::size_t kMaxNameUnits = 4u * 1024u * 1024u;

// A resource type or name as Win32 knows it: either a number (1 ... 65535,
// MAKEINTRESOURCE) or a UTF-16 string. Text of the form "#127" stands for the
// number, as FindResourceA reads it. Names compare without regard to case.
class ResourceId {
 public:
  ResourceId() = default;
  // A number.
  ResourceId(std::uint16_t number);  // NOLINT(google-explicit-constructor)
  // UTF-8 text ("RUN.AX2" or "#127"); bytes that are not UTF-8 are taken as
  // Windows-1252, the game's code page. A null pointer gives an empty id.
  ResourceId(const char* text);  // NOLINT(google-explicit-constructor)
  ResourceId(std::string_view text);  // NOLINT(google-explicit-constructor)
  ResourceId(const std::string& text) : ResourceId(std::string_view(text)) {}  // NOLINT
  // A name exactly as stored in a file (no "#" parsing).
  static ResourceId FromName(std::u16string name);

  bool IsEmpty() const { return !m_isNumber && m_name.empty(); }
  bool IsNumber() const { return m_isNumber; }
  std::uint16_t Number() const { return m_number; }
  const std::u16string& Name() const { return m_name; }

  // "#127" for numbers, the name in UTF-8 otherwise.
  std::string ToString() const;
  // The key lookups compare: a tag that keeps numbers and names apart, then
  // the number or the name folded to upper case.
  std::u16string Key() const;

  bool SameAs(const ResourceId& other) const { return Key() == other.Key(); }

 private:
  bool m_isNumber = false;
  std::uint16_t m_number = 0;
  std::u16string m_name;
};

// Folds a UTF-16 name to upper case the way Win32 compares resource names
// (ASCII and Latin-1 letters).
std::u16string FoldResourceName(std::u16string_view name);
// UTF-16 -> UTF-8 (unpaired surrogates become U+FFFD).
std::string Utf16ToUtf8(std::u16string_view text);
// UTF-8 -> UTF-16; false for text that is not valid UTF-8.
bool Utf8ToUtf16(std::string_view text, std::u16string* out);

// One resource of a module.
struct Resource {
  ResourceId type;
  ResourceId name;
  std::uint16_t language = kLanguageNeutral;
  std::span<const std::uint8_t> data;
};

class ResourceModule {
 public:
  ResourceModule(const ResourceModule&) = delete;
  ResourceModule& operator=(const ResourceModule&) = delete;
  ~ResourceModule();

  // Reads and checks a PE32 or PE32+ file. Null on failure, with the reason
  // in *error (when given).
  static std::unique_ptr<ResourceModule> LoadFile(const std::string& path, std::string* error);
  // The same for a file image already in memory (the module keeps it).
  static std::unique_ptr<ResourceModule> LoadImage(std::vector<std::uint8_t> image, std::string* error,
                                                   std::string path = {});

  // The resource of this type and name, or null. With several languages the
  // neutral one wins, else the first in the file.
  const Resource* Find(const ResourceId& type, const ResourceId& name) const;
  // The bytes of a resource; false when there is none.
  bool FindData(const ResourceId& type, const ResourceId& name, std::span<const std::uint8_t>* data) const;

  // Every resource in directory order (type, name, language).
  const std::vector<Resource>& Resources() const { return m_resources; }
  // The file the module was read from (empty for images and the program).
  const std::string& Path() const { return m_path; }
  // True for the program's own module.
  bool IsProgram() const { return m_isProgram; }
  // Expires when the module goes. What is made from the module's bytes and
  // kept beyond a call (converted sounds) is kept under this: an expired
  // reference says the bytes are gone, and a later module at the same
  // address is never taken for this one.
  std::weak_ptr<const void> Lifetime() const { return m_lifetime; }

 private:
  ResourceModule() = default;
  friend class PeResourceParser;
  friend ResourceModule* ProgramModule();
  friend void RegisterProgramResource(const ResourceId&, const ResourceId&, std::span<const std::uint8_t>,
                                      std::uint16_t);
  struct IndexEntry {
    std::u16string typeKey;
    std::u16string nameKey;
    std::size_t resource;
  };
  void BuildIndex();

  std::vector<std::uint8_t> m_image;
  std::vector<Resource> m_resources;
  std::vector<IndexEntry> m_index;  // sorted by (typeKey, nameKey), then directory order
  std::vector<std::unique_ptr<std::vector<std::uint8_t>>> m_ownedData;  // the program's resources
  std::string m_path;
  bool m_isProgram = false;
  std::shared_ptr<const bool> m_lifetime = std::make_shared<const bool>(true);
};

// Loads a resource library by file name the way the game's LoadLibraryA
// does: a bare name ("VIDEO.DLL") is looked up in the data folder without
// regard to case, ".DLL" is added to a name without an extension, and a name
// with a folder is used as given. Null on failure with the reason in *error.
std::unique_ptr<ResourceModule> LoadResourceLibrary(std::string_view fileName, std::string* error);

// The program's own module ("the program's instance"): the resources compiled
// into the game. It lives for the whole run and must never be deleted.
ResourceModule* ProgramModule();

// Registers one compiled-in resource of the program; the bytes are copied.
// A later registration of the same type and name replaces the earlier one
// for lookups. Safe to call at any time, also during static initialisation
// (the registry is built on first use).
//
// How a module of the game registers its resources: give the module a plain
// function (for example RegisterRefereeResource()) that calls this, and let
// the front door call it before it starts the application. Do not rely on a
// static registrar object alone: in a static library the linker drops object
// files that nothing references, and with them their static constructors.
// ProgramResourceRegistrar below is for object files that are referenced
// anyway (or for programs linked from object files directly).
void RegisterProgramResource(const ResourceId& type, const ResourceId& name, std::span<const std::uint8_t> bytes,
                             std::uint16_t language = kLanguageNeutral);

struct ProgramResourceRegistrar {
  ProgramResourceRegistrar(const ResourceId& type, const ResourceId& name, std::span<const std::uint8_t> bytes) {
    RegisterProgramResource(type, name, bytes);
  }
};

}  // namespace platform
