#pragma once
// Small numbered-handle file reading for the game's logic, which may not call
// POSIX itself (the _lopen/_lread/_lclose of the original). Handles are
// non-negative int32 values; -1 stands for "no file".
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

constexpr std::int32_t kNoFile = -1;

// Opens a file for reading. A relative name is looked up in the data folder
// without regard to case (the game's files live there); an absolute path is
// opened as it stands. kNoFile on failure.
std::int32_t OpenFileForReading(const std::string& name);
// Reads up to count bytes; the number read (0 at the end) or -1 on error.
std::int32_t ReadFileBytes(std::int32_t handle, void* buffer, std::uint32_t count);
// Moves the position forward by up to count bytes, never past the end of the
// file; the number of bytes skipped or -1 on error.
std::int32_t SkipFileBytes(std::int32_t handle, std::uint32_t count);
// Closes a handle (kNoFile is ignored).
void CloseFileHandle(std::int32_t handle);

// Reads a whole regular file of at most maxSize bytes (the path as it stands,
// no data-folder lookup). False with "PATH: reason" in *error (when given).
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>* bytes, std::string* error,
                   std::uint64_t maxSize);

// What tells one version of a file from the next: its size and modification
// time. Two stamps of a file that was not rewritten compare equal.
struct FileStamp {
  bool exists = false;
  std::uint64_t size = 0;
  std::int64_t modifiedNs = 0;
  bool operator==(const FileStamp&) const = default;
};
// The stamp of the file at `path` as it stands (no data-folder lookup).
FileStamp GetFileStamp(const std::string& path);

}  // namespace platform
