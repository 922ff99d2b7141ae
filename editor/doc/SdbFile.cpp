#include "editor/doc/SdbFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/base/FileIo.h"

namespace {

constexpr std::uint64_t kTeamHeaderSize = 60;
constexpr std::uint64_t kPlayerSize = 44;
constexpr std::uint64_t kPlayerChunk = 8 + kPlayerSize;

[[noreturn]] void Invalid() { throw EditorError(kInvalidFileFormat); }

// Sequential reads that never go beyond the bytes the file has.
class TReader {
 public:
  TReader(std::istream &in, std::uint64_t size) : m_in(in), m_left(size) {}

  std::uint64_t Left() const { return m_left; }

  void Bytes(void *out, std::uint64_t count) {
    if (count > m_left) Invalid();
    m_in.read(static_cast<char *>(out), static_cast<std::streamsize>(count));
    if (static_cast<std::uint64_t>(m_in.gcount()) != count) Invalid();
    m_left -= count;
  }
  std::uint32_t U32() {
    unsigned char b[4];
    Bytes(b, 4);
    return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
  }
  std::uint8_t U8() {
    unsigned char b;
    Bytes(&b, 1);
    return b;
  }
  // A fixed field, taken up to its first NUL.
  std::string Text(std::size_t width) {
    char buffer[32];
    Bytes(buffer, width);
    return std::string(buffer, strnlen(buffer, width));
  }
  void Skip(std::uint64_t count) {
    if (count > m_left) Invalid();
    char buffer[256];
    while (count > 0) {
      std::uint64_t n = count < sizeof buffer ? count : sizeof buffer;
      Bytes(buffer, n);
      count -= n;
    }
  }

 private:
  std::istream &m_in;
  std::uint64_t m_left;
};

std::unique_ptr<TPlayer> ReadPlayer(TReader &r) {
  if (r.U32() != kPlayerTag) Invalid();
  std::uint32_t size = r.U32();
  if (size < kPlayerSize) Invalid();
  auto p = std::make_unique<TPlayer>();
  p->m_name = r.Text(32);
  p->m_number = r.U8();
  p->m_skin = r.U8();
  p->m_hair = r.U8();
  p->m_function = r.U8();
  r.Bytes(p->m_abilities.data(), kAbilityCount);
  r.Skip(size - kPlayerSize);
  return p;
}

std::unique_ptr<TTeam> ReadTeam(TReader &r) {
  if (r.U32() != kTeamTag) Invalid();
  r.U32();  // chunk size: the editor finds its way by the header and player sizes
  std::uint32_t headerSize = r.U32();
  if (headerSize < kTeamHeaderSize) Invalid();
  auto team = std::make_unique<TTeam>();
  team->m_id = r.Text(4);
  team->m_name = r.Text(32);
  r.Bytes(team->m_kits.data(), team->m_kits.size());
  r.Bytes(team->m_formation.data(), team->m_formation.size());
  std::uint32_t count = r.U32();
  r.Skip(headerSize - kTeamHeaderSize);
  if (count > r.Left() / kPlayerChunk) Invalid();
  team->m_players.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) team->m_players.push_back(ReadPlayer(r));
  return team;
}

void PutU32(std::string &out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i));
}

// Copies `text`, cut to `width` - 1 bytes, into a zero-filled field of `width` bytes.
void PutText(std::string &out, const std::string &text, std::size_t width) {
  std::size_t n = std::min(text.size(), width - 1);
  n = strnlen(text.data(), n);
  out.append(text.data(), n);
  out.append(width - n, '\0');
}

std::string ErrnoText() { return std::strerror(errno); }

}  // namespace

void ReadDatabase(std::istream &in, std::uint64_t size, const std::function<void(std::unique_ptr<TTeam>)> &add) {
  TReader r(in, size);
  if (r.U32() != kFileTag) Invalid();
  r.U32();  // total size, not tested
  // The count is not checked against the file's length up front: a file cut short
  // keeps the teams that are complete before the cut, and every team read takes at
  // least its 72 header bytes, so a count too large only ends in a short read.
  std::uint32_t count = r.U32();
  for (std::uint32_t i = 0; i < count; ++i) add(ReadTeam(r));
}

std::string EncodeDatabase(const TTeamList &teams) {
  std::uint32_t total = 0;
  for (const auto &t : teams) total += 68 + 52 * static_cast<std::uint32_t>(t->m_players.size());
  std::string out;
  out.reserve(12 + total + 4 * teams.size());
  PutU32(out, kFileTag);
  PutU32(out, total);
  PutU32(out, static_cast<std::uint32_t>(teams.size()));
  for (const auto &t : teams) {
    auto n = static_cast<std::uint32_t>(t->m_players.size());
    PutU32(out, kTeamTag);
    PutU32(out, 52 * n + 64);
    PutU32(out, kTeamHeaderSize);
    PutText(out, t->m_id, 4);
    PutText(out, t->m_name, 32);
    out.append(reinterpret_cast<const char *>(t->m_kits.data()), t->m_kits.size());
    out.append(reinterpret_cast<const char *>(t->m_formation.data()), t->m_formation.size());
    PutU32(out, n);
    for (const auto &p : t->m_players) {
      PutU32(out, kPlayerTag);
      PutU32(out, kPlayerSize);
      PutText(out, p->m_name, 32);
      out += static_cast<char>(p->m_number);
      out += static_cast<char>(p->m_skin);
      out += static_cast<char>(p->m_hair);
      out += static_cast<char>(p->m_function);
      out.append(reinterpret_cast<const char *>(p->m_abilities.data()), p->m_abilities.size());
    }
  }
  return out;
}

std::unique_ptr<std::istream> OpenDatabaseFile(const std::string &path, std::uint64_t &size) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) throw EditorError("Cannot open file \"" + path + "\". " + ErrnoText());
  // A directory or a pipe is no database; reading one would fail late or block.
  if (!S_ISREG(st.st_mode)) throw EditorError("Cannot open file \"" + path + "\". It is not a regular file.");
  auto in = std::make_unique<std::ifstream>(path, std::ios::binary);
  if (!*in) throw EditorError("Cannot open file \"" + path + "\". " + ErrnoText());
  size = static_cast<std::uint64_t>(st.st_size);
  return in;
}

void SaveDatabaseFile(const std::string &path, const TTeamList &teams) {
  platform::ReplaceFileError error;
  if (platform::ReplaceFile(path, EncodeDatabase(teams), &error)) return;
  const char *what = error.step == platform::ReplaceFileError::kCreate    ? "Cannot create file"
                     : error.step == platform::ReplaceFileError::kReplace ? "Cannot replace file"
                                                                          : "Cannot write file";
  throw EditorError(std::string(what) + " \"" + path + "\". " + error.reason);
}
