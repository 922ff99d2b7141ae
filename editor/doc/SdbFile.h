#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <stdexcept>
#include <string>

#include "editor/doc/Team.h"

// A failure the editor shows to the user; what() is the text of the message.
class EditorError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr std::uint32_t kFileTag = 0x0ACC201A;
inline constexpr std::uint32_t kTeamTag = 0x0ACC101A;
inline constexpr std::uint32_t kPlayerTag = 0x0ACC001A;
inline constexpr char kInvalidFileFormat[] = "Invalid file format";

// Reads a team database of `size` bytes from `in`, handing every complete team to
// `add` in file order. Team headers larger than 60 bytes and player records larger
// than 44 bytes are accepted and their surplus skipped. Throws EditorError
// ("Invalid file format") on a wrong tag, too small a size, a player count the
// remaining bytes cannot hold, or a short read; the teams handed over before stay
// handed over.
void ReadDatabase(std::istream &in, std::uint64_t size, const std::function<void(std::unique_ptr<TTeam>)> &add);

// The exact bytes the editor writes for `teams`.
std::string EncodeDatabase(const TTeamList &teams);

// Opens `path` for reading; throws EditorError naming the file when it cannot.
// `size` receives the file's length.
std::unique_ptr<std::istream> OpenDatabaseFile(const std::string &path, std::uint64_t &size);

// Writes `teams` to `path` through a temporary file beside it that replaces the
// target only when every byte is on disk; on failure the old file is untouched and
// EditorError says why. A read-only file (or folder) is refused, not replaced.
void SaveDatabaseFile(const std::string &path, const TTeamList &teams);
