#pragma once

#include <cstdint>
#include <string>

#include "editor/doc/Team.h"

// Small databases built in code for the editor's tests.

// A team with `players` players named "P1", "P2", ... numbered 1, 2, ...
std::unique_ptr<TTeam> MakeTeam(const std::string &name, const std::string &id, int players);

// The bytes of a database for `teams` with chosen sizes: header and player sizes
// above the minimum get their surplus filled with 0xEE bytes.
struct TRawLayout {
  std::uint32_t m_headerSize = 60;
  std::uint32_t m_playerSize = 44;
  std::uint32_t m_total = 0;  // written as is
};
std::string RawDatabase(const TTeamList &teams, const TRawLayout &layout);

// Writes `bytes` to `path`.
void WriteFile(const std::string &path, const std::string &bytes);
std::string ReadFile(const std::string &path);

// A fresh empty folder for one test.
std::string TempFolder(const std::string &name);
