/*
 * Deletes files and folder trees in two passes over the same walk. DeletePaths first lets Deleter
 * count the entries of all paths and check them, then walks again and removes, so a problem found
 * while counting leaves everything in place. The count becomes the total passed to the progress
 * callback. Below each given path, entries are reached through open folder descriptors, so
 * renaming a parent folder meanwhile cannot lead the walk elsewhere.
 */
#include "platform/shell/FileOperation.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/shell/ShellErrors.h"

namespace platform {

namespace {

// Deeper than any installation goes; a deeper tree is refused rather than
// walked without end.
constexpr int kMaxDepth = 256;

// The names in an open folder (its descriptor stays the caller's).
bool ListFolder(int folder, std::vector<std::string>* names, int* error) {
  // closedir also closes the descriptor it works on, so it gets a copy. The copy shares its read
  // position with the original, so a descriptor should be listed only once.
  const int copy = dup(folder);
  if (copy < 0) {
    *error = errno;
    return false;
  }
  DIR* dir = fdopendir(copy);
  if (dir == nullptr) {
    *error = errno;
    close(copy);
    return false;
  }
  // readdir returns null both at the end and on failure; only an errno cleared before the call
  // tells them apart.
  errno = 0;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names->push_back(name);
    errno = 0;
  }
  *error = errno;
  closedir(dir);
  return *error == 0;
}

class Deleter {
 public:
  Deleter(const DeleteProgress& progress, DeleteResult& result) : m_progress(progress), m_result(result) {}

  // First pass: counts what will go and checks that it can (nothing is
  // removed). Second pass: removes.
  bool Walk(const std::string& path, bool remove) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return Fail(path, errno);
    if (!S_ISDIR(st.st_mode)) return remove ? Unlink(AT_FDCWD, path, path, false) : Count();
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return Fail(path, errno);
    struct stat opened {};
    // The folder must still be the one looked at (not swapped for a link).
    if (fstat(fd, &opened) != 0 || opened.st_dev != st.st_dev || opened.st_ino != st.st_ino) {
      close(fd);
      return Fail(path, EAGAIN);
    }
    const bool ok = Contents(fd, path, st.st_dev, remove, 1);
    close(fd);
    if (!ok) return false;
    return remove ? Unlink(AT_FDCWD, path, path, true) : Count();
  }

  std::size_t m_total = 0;

 private:
  bool Contents(int folder, const std::string& folderPath, dev_t device, bool remove, int depth) {
    if (depth > kMaxDepth) return Fail(folderPath, ENAMETOOLONG);
    std::vector<std::string> names;
    int error = 0;
    // The names are all read before the first removal, so deleting entries cannot disturb the
    // listing.
    if (!ListFolder(folder, &names, &error)) return Fail(folderPath, error);
    for (const std::string& name : names) {
      const std::string path = folderPath + "/" + name;
      struct stat st {};
      if (fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return Fail(path, errno);
      if (!S_ISDIR(st.st_mode)) {
        if (!(remove ? Unlink(folder, name, path, false) : Count())) return false;
        continue;
      }
      if (st.st_dev != device) return Fail(path, EXDEV);
      const int fd = openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (fd < 0) return Fail(path, errno);
      const bool ok = Contents(fd, path, device, remove, depth + 1);
      close(fd);
      if (!ok) return false;
      if (!(remove ? Unlink(folder, name, path, true) : Count())) return false;
    }
    return true;
  }

  bool Count() {
    ++m_total;
    return true;
  }

  // The name is resolved relative to the folder; the path serves only for error reports. On an
  // abort the entry is already gone and counted.
  bool Unlink(int folder, const std::string& name, const std::string& path, bool isFolder) {
    if (unlinkat(folder, name.c_str(), isFolder ? AT_REMOVEDIR : 0) != 0) return Fail(path, errno);
    ++m_result.removed;
    if (m_progress && !m_progress(m_result.removed, m_total)) {
      m_result.aborted = true;
      return false;
    }
    return true;
  }

  bool Fail(const std::string& path, int error) {
    m_result.error = Win32ErrorFromErrno(error);
    m_result.failedPath = path;
    return false;
  }

  const DeleteProgress& m_progress;
  DeleteResult& m_result;
};

}  // namespace

// A folder with two files counts as 3, itself last, since it must be empty to go. The paths must
// not repeat or contain one another: a path already gone ends the second pass with an error.
DeleteResult DeletePaths(const std::vector<std::string>& paths, const DeleteProgress& progress) {
  DeleteResult result;
  Deleter deleter(progress, result);
  for (const std::string& path : paths) {
    if (path.empty()) {
      result.error = ERROR_FILE_NOT_FOUND;
      return result;
    }
    if (!deleter.Walk(path, false)) return result;
  }
  for (const std::string& path : paths) {
    if (!deleter.Walk(path, true)) return result;
  }
  return result;
}

}  // namespace platform
