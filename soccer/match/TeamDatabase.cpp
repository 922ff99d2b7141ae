#include "soccer/match/TeamDatabase.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace {

std::uint32_t U32At(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The database file, read at absolute offsets. Every read is checked against
// the file's size first, so a count or size from the file never sends a read
// (or an allocation) past its end.
class SdbFile {
 public:
  explicit SdbFile(const std::string& path) : m_file(path, std::ios::binary) {
    if (!m_file) {
      m_openError = errno;
      return;
    }
    m_file.seekg(0, std::ios::end);
    std::streamoff end = m_file.tellg();
    if (end < 0) return;
    m_size = static_cast<std::uint64_t>(end);
    m_open = true;
  }

  bool IsOpen() const { return m_open; }
  std::uint64_t Size() const { return m_size; }
  // Why the file could not be opened (an errno value, 0 when unknown).
  int OpenError() const { return m_openError; }

  bool Fits(std::uint64_t offset, std::uint64_t count) const { return offset <= m_size && count <= m_size - offset; }

  bool ReadAt(std::uint64_t offset, void* out, std::uint64_t count) {
    if (!m_open || !Fits(offset, count)) return false;
    m_file.clear();
    m_file.seekg(static_cast<std::streamoff>(offset));
    m_file.read(static_cast<char*>(out), static_cast<std::streamsize>(count));
    return static_cast<std::uint64_t>(m_file.gcount()) == count;
  }

 private:
  std::ifstream m_file;
  std::uint64_t m_size = 0;
  bool m_open = false;
  int m_openError = 0;
};

struct FileHeader {
  std::uint32_t m_count = 0;
};

bool ReadFileHeader(SdbFile& file, FileHeader& header) {
  std::uint8_t raw[sdb::kFileHeaderBytes];
  if (!file.ReadAt(0, raw, sizeof raw) || U32At(raw) != sdb::kFileTag) return false;
  header.m_count = U32At(raw + 8);
  return true;
}

// The fixed part of a team chunk, as far as the scan and the readers look.
struct ChunkHead {
  std::uint32_t m_chunkSize = 0;
  std::uint32_t m_headerSize = 0;
  char m_identifier[sdb::kIdentifierBytes] = {};
  char m_name[sdb::kNameBytes] = {};
  std::uint32_t m_playerCount = 0;

  // Offset of the next chunk: this chunk's tag and size field, then what the
  // size field counts.
  std::uint64_t Next(std::uint64_t offset) const { return offset + 8 + static_cast<std::uint64_t>(m_chunkSize); }
};

// Reads the first `bytes` of the team chunk at offset (at least the 16 bytes
// up to the identifier) and checks its tag. The size field is taken as it
// stands: the scan and the search step over the chunk by it, and a size that
// cannot be right shows when the next read finds no team there. Only the copy
// of a whole chunk needs the chunk to lie inside the file.
bool ReadChunkHead(SdbFile& file, std::uint64_t offset, std::uint32_t bytes, ChunkHead& head) {
  std::uint8_t raw[sdb::kTeamHeaderBytes] = {};
  if (bytes < 16 || bytes > sizeof raw) return false;
  if (!file.ReadAt(offset, raw, bytes) || U32At(raw) != sdb::kTeamTag) return false;
  head.m_chunkSize = U32At(raw + sdb::kChunkSizeOffset);
  head.m_headerSize = U32At(raw + sdb::kHeaderSizeOffset);
  std::memcpy(head.m_identifier, raw + sdb::kIdentifierOffset, sizeof head.m_identifier);
  if (bytes >= sdb::kTeamHeaderBytes) {
    std::memcpy(head.m_name, raw + sdb::kNameOffset, sizeof head.m_name);
    head.m_playerCount = U32At(raw + sdb::kPlayerCountOffset);
  }
  return true;
}

// A fixed text field up to its NUL.
std::string FieldText(const char* field, std::size_t size) {
  std::size_t n = 0;
  while (n < size && field[n] != '\0') ++n;
  return std::string(field, n);
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIdentifier(const char (&identifier)[sdb::kIdentifierBytes], const std::string& teamId) {
  std::string stored = FieldText(identifier, sizeof identifier);
  if (stored.size() != teamId.size()) return false;
  for (std::size_t i = 0; i < stored.size(); ++i) {
    if (AsciiLower(stored[i]) != AsciiLower(teamId[i])) return false;
  }
  return true;
}

// Copies the whole chunk whose head was read at offset.
bool CopyChunk(SdbFile& file, std::uint64_t offset, const ChunkHead& head, std::vector<std::uint8_t>& bytes) {
  std::uint64_t size = head.Next(0);
  if (size > sdb::kMaxChunkBytes || !file.Fits(offset, size)) return false;
  bytes.resize(static_cast<std::size_t>(size));
  if (!file.ReadAt(offset, bytes.data(), size)) {
    bytes.clear();
    return false;
  }
  return true;
}

std::vector<TeamCatalogueEntry> g_catalogue;
bool g_catalogueUsable = false;

}  // namespace

bool ScanTeamCatalogue(const std::string& path, std::vector<TeamCatalogueEntry>& catalogue, std::string* problem) {
  catalogue.clear();
  auto fail = [problem](std::string why) {
    if (problem != nullptr) *problem = std::move(why);
    return false;
  };
  SdbFile file(path);
  FileHeader header;
  if (!file.IsOpen()) {
    return fail("cannot be read: " +
                std::string(file.OpenError() != 0 ? std::strerror(file.OpenError()) : "unknown error"));
  }
  if (!ReadFileHeader(file, header)) return fail("is not a team database (it does not begin with the database tag)");

  std::vector<TeamCatalogueEntry> found;
  std::uint64_t offset = sdb::kFileHeaderBytes;
  for (std::uint32_t i = 0; i < header.m_count; ++i) {
    ChunkHead head;
    // Offsets in the catalogue are 32-bit, as the game keeps them.
    if (offset > UINT32_MAX || !ReadChunkHead(file, offset, sdb::kTeamHeaderBytes, head)) {
      return fail("is damaged: team " + std::to_string(i + 1) + " of " + std::to_string(header.m_count) +
                  " is not where the file says (no team header at byte " + std::to_string(offset) + " of " +
                  std::to_string(file.Size()) + ")");
    }
    if (head.m_playerCount >= sdb::kMinPlayableCount &&
        FieldText(head.m_identifier, sizeof head.m_identifier) != sdb::kRefereeIdentifier) {
      found.push_back({static_cast<std::uint32_t>(offset), FieldText(head.m_name, sizeof head.m_name)});
    }
    offset = head.Next(offset);
  }
  catalogue = std::move(found);
  if (catalogue.size() > 1) return true;
  return fail("holds " + std::to_string(catalogue.size()) +
              (catalogue.size() == 1 ? " team" : " teams") +
              " the game can play; a match needs two, each with at least 11 players (the referees' team REF "
              "does not count)");
}

bool ScanTeamCatalogue(const std::string& path, std::vector<TeamCatalogueEntry>& catalogue) {
  return ScanTeamCatalogue(path, catalogue, nullptr);
}

bool ScanTeamCatalogue(const std::string& path, std::string* problem) {
  g_catalogueUsable = ScanTeamCatalogue(path, g_catalogue, problem);
  return g_catalogueUsable;
}

const std::vector<TeamCatalogueEntry>& TeamCatalogue() { return g_catalogue; }

bool IsTeamCatalogueUsable() { return g_catalogueUsable; }

bool ReadTeamChunkById(const std::string& path, const std::string& teamId, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  SdbFile file(path);
  FileHeader header;
  if (!file.IsOpen() || !ReadFileHeader(file, header)) return false;
  // The count is a signed number to the game: 0 or less holds no team.
  if (static_cast<std::int32_t>(header.m_count) <= 0) return false;

  std::uint64_t offset = sdb::kFileHeaderBytes;
  for (std::uint32_t i = 0; i < header.m_count; ++i) {
    ChunkHead head;
    if (!ReadChunkHead(file, offset, 16, head)) return false;
    if (SameIdentifier(head.m_identifier, teamId)) return CopyChunk(file, offset, head, bytes);
    offset = head.Next(offset);
  }
  return false;
}

bool ReadTeamChunkAt(const std::string& path, std::uint32_t offset, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  SdbFile file(path);
  ChunkHead head;
  if (!file.IsOpen() || !ReadChunkHead(file, offset, 16, head)) return false;
  return CopyChunk(file, offset, head, bytes);
}
