#pragma once
// Writes data-only PE32 DLLs that hold resources: the game's resource
// libraries. The output is a valid Windows DLL (IMAGE_FILE_DLL, one .rsrc
// section, a resource directory type -> name -> language with named entries
// first and every level sorted as the Windows loader's binary search needs).
// Names are stored in upper case, as the Windows resource compiler stores
// them, because FindResource upper-cases the name it looks for. No time
// stamps: the same resources give the same bytes.
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/pe/ResourceModule.h"

namespace respack {

class PeWriter {
 public:
  // Adds a raw-data (RT_RCDATA) resource. False (see Error) for a bad or
  // duplicate name.
  bool AddRcData(const platform::ResourceId& name, std::span<const std::uint8_t> bytes);
  // Adds an RT_BITMAP resource: `dib` is a device-independent bitmap as
  // Windows stores it, a BITMAPINFOHEADER (or BITMAPCOREHEADER), the colour
  // table and the pixels, without the BITMAPFILEHEADER of a .bmp file.
  bool AddBitmap(const platform::ResourceId& name, std::span<const std::uint8_t> dib);
  // Adds the contents of a .bmp file as RT_BITMAP: checks the file header and
  // strips it.
  bool AddBitmapFile(const platform::ResourceId& name, std::span<const std::uint8_t> bmpFile);
  // Adds any resource.
  bool Add(const platform::ResourceId& type, const platform::ResourceId& name, std::span<const std::uint8_t> bytes,
           std::uint16_t language = platform::kLanguageNeutral);

  std::size_t Count() const { return m_entries.size(); }

  // The DLL image. Empty (see Error) when the resources do not fit in one.
  std::vector<std::uint8_t> Bytes() const;
  // Writes the DLL to a file; false (see Error) on failure.
  bool Write(const std::string& path) const;

  // Why the last call failed.
  const std::string& Error() const { return m_error; }

 private:
  struct Entry {
    platform::ResourceId type;
    platform::ResourceId name;
    std::uint16_t language;
    std::vector<std::uint8_t> bytes;
  };
  bool Fail(std::string reason) const;

  std::vector<Entry> m_entries;
  std::set<std::tuple<std::u16string, std::u16string, std::uint16_t>> m_keys;  // of every entry
  std::uint64_t m_totalSize = 0;
  mutable std::string m_error;
};

// Adds every regular file of a folder, in sorted order of the file names: a
// file NAME.bmp (any case) as RT_BITMAP "NAME", any other file as RT_RCDATA
// named after the file ("#N" as the number N). Sub-folders are skipped.
// False with the reason in *error.
bool AddDirectory(PeWriter& writer, const std::string& folder, std::string* error);

}  // namespace respack
