/*
 * Builds teams in memory, writes a database out as raw bytes and handles the scratch files the
 * tests need. RawDatabase lays the records out field by field, so the caller decides the record
 * sizes and the stored total. MakeTeam derives its values from its arguments alone, so two calls
 * with the same arguments give equal teams.
 */
#include "editor/tests/SdbFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

std::unique_ptr<TTeam> MakeTeam(const std::string &name, const std::string &id, int players) {
  auto team = std::make_unique<TTeam>();
  team->m_name = name;
  team->m_id = id;
  team->m_kits = {1, 7, 7, 0, 2, 2, 2, 0, 7, 1, 1, 0, 6, 6, 6, 0};
  for (int i = 0; i < players; ++i) {
    auto p = std::make_unique<TPlayer>(static_cast<std::uint8_t>(i + 1));
    p->m_name = "P" + std::to_string(i + 1);
    // The first player is a goalkeeper (0); the others cycle through 2, 3, 1, so every outfield
    // function turns up from four players on.
    p->m_function = static_cast<std::uint8_t>(i == 0 ? 0 : 1 + i % 3);
    p->m_skin = static_cast<std::uint8_t>(i % 4);
    p->m_hair = static_cast<std::uint8_t>(i % 6);
    for (int a = 0; a < kAbilityCount; ++a) p->m_abilities[a] = static_cast<std::uint8_t>((i * 7 + a * 11) % 101);
    team->m_players.push_back(std::move(p));
  }
  return team;
}

namespace {
void U32(std::string &out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i));
}
void Field(std::string &out, const std::string &text, std::size_t width) {
  // Cuts the text to width - 1 bytes so that the field ends in a zero byte: with width 4, "AJA"
  // fills three bytes and the fourth is 0.
  std::string f = text.substr(0, width - 1);
  f.resize(width, '\0');
  out += f;
}
}  // namespace

std::string RawDatabase(const TTeamList &teams, const TRawLayout &layout) {
  std::string out;
  U32(out, 0x0ACC201A);
  U32(out, layout.m_total);
  U32(out, static_cast<std::uint32_t>(teams.size()));
  for (const auto &t : teams) {
    auto n = static_cast<std::uint32_t>(t->m_players.size());
    U32(out, 0x0ACC101A);
    // Counts what follows this field: the header size field (4), the header, and 8 bytes of tag
    // and size before each player. With the default sizes and one player that is 4 + 60 + 52 =
    // 116.
    U32(out, 4 + layout.m_headerSize + (8 + layout.m_playerSize) * n);
    U32(out, layout.m_headerSize);
    Field(out, t->m_id, 4);
    Field(out, t->m_name, 32);
    out.append(reinterpret_cast<const char *>(t->m_kits.data()), 16);
    out.append(reinterpret_cast<const char *>(t->m_formation.data()), 4);
    U32(out, n);
    // The fields above take 4 + 32 + 16 + 4 + 4 = 60 bytes. The subtraction is unsigned, so the
    // header size must be at least 60, and likewise the player size below at least 44.
    out.append(layout.m_headerSize - 60, '\xEE');
    for (const auto &p : t->m_players) {
      U32(out, 0x0ACC001A);
      U32(out, layout.m_playerSize);
      Field(out, p->m_name, 32);
      out += static_cast<char>(p->m_number);
      out += static_cast<char>(p->m_skin);
      out += static_cast<char>(p->m_hair);
      out += static_cast<char>(p->m_function);
      out.append(reinterpret_cast<const char *>(p->m_abilities.data()), 8);
      out.append(layout.m_playerSize - 44, '\xEE');
    }
  }
  return out;
}

void WriteFile(const std::string &path, const std::string &bytes) {
  // The stream is a temporary, closed at the end of this statement, so the bytes can be read back
  // as soon as the function returns.
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string TempFolder(const std::string &name) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("korvalen-editor-" + name + "-" + std::to_string(::getpid()));
  // Clears what an earlier call with the same name left in this process; the process id keeps test
  // programs running side by side apart.
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string();
}
