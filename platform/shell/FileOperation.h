#pragma once
// The shell's delete operation: removes files and whole folders with all they
// hold, reporting its progress and stopping when the user aborts. It never
// follows a symbolic link (the link itself is removed, its target is not
// touched) and never leaves the file system a folder stands on: a folder with
// another file system mounted inside is refused before anything is deleted.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct DeleteResult {
  std::uint32_t error = 0;  // a Win32 error number, 0 when every path is gone
  bool aborted = false;     // the user stopped it (error stays 0)
  std::string failedPath;   // where the error happened
  std::size_t removed = 0;  // entries removed
};

// Called after each removed entry with the count so far and the whole count;
// answers false to abort.
using DeleteProgress = std::function<bool(std::size_t removed, std::size_t total)>;

// Deletes the paths in order. Every path must exist: a missing one fails the
// whole operation with ERROR_FILE_NOT_FOUND before anything is removed, as a
// mount point inside a folder fails it with ERROR_NOT_SAME_DEVICE. The first
// error on the way stops it.
DeleteResult DeletePaths(const std::vector<std::string>& paths, const DeleteProgress& progress);

}  // namespace platform
