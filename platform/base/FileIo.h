#pragma once
// Small numbered-handle file reading for the game's logic, which may not call
// POSIX itself (the _lopen/_lread/_lclose of the original). Handles are
// non-negative int32 values; -1 stands for "no file".
#include <cstdint>
#include <string>
#include <string_view>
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

// Why this program cannot replace `path`, or "" when it can: a file that
// exists must be a regular file with a write permission (a file without any,
// such as mode 0444, counts as read-only even for root, who could write it
// anyway) that we may write, and its folder must let us create files.
std::string FileWriteProblem(const std::string& path);

// Why ReplaceFile failed: at which step, and the reason as a sentence.
struct ReplaceFileError {
  enum Step { kCheck, kCreate, kWrite, kReplace };
  Step step = kCheck;
  std::string reason;
};

// Writes `bytes` to `path` through a temporary file beside it, which takes the
// target's place only once every byte is on disk: on failure the old file is
// untouched and no temporary file stays behind. A symbolic link is followed
// (the file it points to is replaced, the link stays). The new file keeps the
// old one's permissions and, where allowed, its owner; a new file gets the
// usual permissions. Refuses what FileWriteProblem names.
bool ReplaceFile(const std::string& path, std::string_view bytes, ReplaceFileError* error);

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
