// korvalen-res sdb FILE.SDB: the team database as the game sees it. First the
// catalogue the menus would offer, then every team chunk of the file and
// whether the game's parser accepts it.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "soccer/match/TeamDatabase.h"
#include "soccer/match/TeamParser.h"
#include "soccer/match/Windows1252.h"
#include "tools/respack/Subcommand.h"

namespace {

// A database bigger than this is no team database.
constexpr std::uint64_t kMaxFileBytes = 64u << 20;

// Reads four bytes, lowest first: 2A 01 00 00 gives 0x12A, or 298. Bounds are not checked, so
// callers must know that at + 3 lies inside the file. The casts come before the shifts so that a
// high top byte does not shift into an int's sign bit.
std::uint32_t U32At(const std::vector<std::uint8_t>& b, std::uint64_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// A fixed text field for the terminal: up to its NUL, in UTF-8, "-" when empty.
std::string Shown(const std::vector<std::uint8_t>& b, std::uint64_t at, std::size_t size) {
  std::string raw;
  for (std::size_t i = 0; i < size && b[at + i] != 0; ++i) raw.push_back(static_cast<char>(b[at + i]));
  return raw.empty() ? "-" : Windows1252ToUtf8(raw);
}

// The same display rule for text that is already cut to its length.
std::string Shown(const std::string& bytes) { return bytes.empty() ? "-" : Windows1252ToUtf8(bytes); }

}  // namespace

// Shows two views of one file: the catalogue scanned from the path, then a walk over the chunks in
// the bytes read here. An unusable catalogue or a rejected team is only printed, and the command
// still succeeds; a broken chunk structure ends it with a failure.
int Command_sdb(const respack::SubcommandArgs& args) {
  if (args.size() != 1) return respack::UsageError("sdb", "expects one file");
  const std::string& path = args[0];

  std::ifstream in(path, std::ios::binary);
  if (!in) return respack::Fail("cannot open " + path);
  in.seekg(0, std::ios::end);
  std::streamoff end = in.tellg();
  // tellg gives -1 when the position cannot be found.
  if (end < 0) return respack::Fail("cannot read " + path);
  if (static_cast<std::uint64_t>(end) > kMaxFileBytes) return respack::Fail(path + " is too large for a team database");
  in.seekg(0);
  std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  bool usable = ScanTeamCatalogue(path);
  std::printf("catalogue %s\n", usable ? "usable" : "unusable");
  for (const TeamCatalogueEntry& e : TeamCatalogue()) {
    std::printf("team %u %s\n", static_cast<unsigned>(e.m_offset), Shown(e.m_name).c_str());
  }

  // The size test has to come first, because U32At would read past the end of a short file.
  if (file.size() < sdb::kFileHeaderBytes || U32At(file, 0) != sdb::kFileTag) {
    // Pushes out the lines printed so far before the failure is reported.
    std::fflush(stdout);
    return respack::Fail(path + " is not a team database (no file header)");
  }
  const std::uint32_t count = U32At(file, 8);
  std::uint64_t offset = sdb::kFileHeaderBytes;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string where = "team " + std::to_string(i + 1) + " of " + std::to_string(count) + " at offset " +
                        std::to_string(offset);
    // This subtraction cannot wrap: offset starts within the file and each step adds no more than
    // what remains.
    if (file.size() - offset < sdb::kTeamHeaderBytes) {
      std::fflush(stdout);
      return respack::Fail(where + ": the file ends inside the team header");
    }
    if (U32At(file, offset) != sdb::kTeamTag) {
      std::fflush(stdout);
      return respack::Fail(where + ": no team tag");
    }
    // The stored size leaves out the 8 bytes before the chunk's contents, so 1000 means a chunk of
    // 1008 bytes. The sum is made in 64 bits; in 32 bits a stored 0xFFFFFFFF would wrap to 7.
    std::uint64_t chunkBytes = 8 + static_cast<std::uint64_t>(U32At(file, offset + sdb::kChunkSizeOffset));
    if (chunkBytes < 8 + sdb::kMinChunkSize || chunkBytes > file.size() - offset) {
      std::fflush(stdout);
      return respack::Fail(where + ": chunk size " + std::to_string(chunkBytes - 8) + " does not fit the file");
    }
    // A new parser for each chunk, so nothing carries over from the team before.
    CTeamParser parser;
    bool parsed = parser.Parse(file.data() + offset, static_cast<std::size_t>(chunkBytes));
    std::printf("chunk %llu %s %s %u %s\n", static_cast<unsigned long long>(offset),
                Shown(file, offset + sdb::kIdentifierOffset, sdb::kIdentifierBytes).c_str(),
                Shown(file, offset + sdb::kNameOffset, sdb::kNameBytes).c_str(),
                static_cast<unsigned>(U32At(file, offset + sdb::kPlayerCountOffset)), parsed ? "parsed" : "rejected");
    // Moves on by the stored size even after a rejected team, so that the teams behind it are
    // still listed.
    offset += chunkBytes;
  }
  return respack::kExitOk;
}
