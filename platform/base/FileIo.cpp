/*
 * Reads files through plain POSIX descriptors and writes them by way of a temporary file that is
 * renamed into place. The handle from OpenFileForReading is the descriptor itself, so the caller
 * owns it and hands it to CloseFileHandle when done. ReplaceFile asks FileWriteProblem first, and
 * both resolve the path with LinkTarget, so that the check and the write concern the same file.
 */
#include "platform/base/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <optional>

#include "platform/base/DataPaths.h"

namespace platform {

namespace {

// Byte counts are returned as int32 with -1 for an error, so a request for 3000000000 bytes is cut
// to 2147483647 and the result cannot turn negative.
std::uint32_t ClampCount(std::uint32_t count) { return count > INT32_MAX ? INT32_MAX : count; }

}  // namespace

std::int32_t OpenFileForReading(const std::string& name) {
  if (name.empty()) return kNoFile;
  std::string path = name;
  if (name.front() != '/') {
    std::optional<std::string> found = FindDataFile(name);
    if (!found) return kNoFile;
    path = std::move(*found);
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return kNoFile;
  struct stat info {};
  // A folder can be opened with O_RDONLY too, so the type is checked, on the descriptor rather
  // than on the path, which could name another file by now.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return kNoFile;
  }
  return fd;
}

std::int32_t ReadFileBytes(std::int32_t handle, void* buffer, std::uint32_t count) {
  if (handle < 0 || buffer == nullptr) return -1;
  count = ClampCount(count);
  std::uint32_t done = 0;
  // One read may deliver less than was asked for, so it is repeated until the count is reached or
  // the file ends. An error after some bytes still gives -1, with the position already moved.
  while (done < count) {
    const ssize_t n = ::read(handle, static_cast<char*>(buffer) + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<std::uint32_t>(n);
  }
  return static_cast<std::int32_t>(done);
}

std::int32_t SkipFileBytes(std::int32_t handle, std::uint32_t count) {
  if (handle < 0) return -1;
  count = ClampCount(count);
  struct stat info {};
  if (::fstat(handle, &info) != 0) return -1;
  const off_t position = ::lseek(handle, 0, SEEK_CUR);
  if (position < 0) return -1;
  // A position beyond the end leaves 0 to skip, not a negative step. With size 100, position 90
  // and count 50, left is 10 and the step is 10.
  const off_t left = info.st_size > position ? info.st_size - position : 0;
  const off_t step = left < static_cast<off_t>(count) ? left : static_cast<off_t>(count);
  if (::lseek(handle, step, SEEK_CUR) < 0) return -1;
  return static_cast<std::int32_t>(step);
}

void CloseFileHandle(std::int32_t handle) {
  if (handle >= 0) ::close(handle);
}

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>* bytes, std::string* error,
                   std::uint64_t maxSize) {
  auto fail = [&](const std::string& reason) {
    if (error != nullptr) *error = path + ": " + reason;
    return false;
  };
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(std::strerror(errno));
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return fail("not a regular file");
  }
  if (static_cast<std::uint64_t>(info.st_size) > maxSize) {
    ::close(fd);
    return fail("file too large");
  }
  // The size is fixed here: bytes appended during the reading are left out, and *bytes is only
  // assigned once all of these have arrived.
  std::vector<std::uint8_t> data(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::read(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // close may change errno, so it is kept first. It only means something for n < 0; n == 0 is
      // an early end of the file.
      const int saved = errno;
      ::close(fd);
      return fail(n < 0 ? std::strerror(saved) : "file became shorter while it was read");
    }
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  *bytes = std::move(data);
  return true;
}

namespace {

// The file a path names, a symbolic link followed.
std::string LinkTarget(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_symlink(path, ec)) return path;
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, ec);
  return ec ? path : resolved.string();
}

// "a" gives ".", "/a" gives "/" and "/a/b" gives "/a".
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string Sentence(int error) { return std::string(std::strerror(error)) + "."; }

}  // namespace

std::string FileWriteProblem(const std::string& path) {
  const std::string target = LinkTarget(path);
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode)) return "It is not a regular file.";
    if ((info.st_mode & 0222) == 0) return "The file is read-only.";
    if (::access(target.c_str(), W_OK) != 0) return Sentence(errno);
  } else if (errno != ENOENT) {
    // A missing file passes on to the folder check, since it can still be created.
    return Sentence(errno);
  }
  // Creating the temporary file and renaming it both change the folder, so the folder's
  // permissions count even when the file itself is writable.
  const std::string folder = FolderOf(target);
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    const int saved = errno;
    return "The folder \"" + folder + "\" cannot be written: " + Sentence(saved);
  }
  return {};
}

bool ReplaceFile(const std::string& path, std::string_view bytes, ReplaceFileError* error) {
  auto fail = [error](ReplaceFileError::Step step, std::string reason) {
    if (error != nullptr) *error = ReplaceFileError{step, std::move(reason)};
    return false;
  };
  if (std::string problem = FileWriteProblem(path); !problem.empty()) {
    return fail(ReplaceFileError::kCheck, std::move(problem));
  }
  const std::string target = LinkTarget(path);
  // The temporary file lies beside the target because rename cannot cross file systems. mkstemp
  // fills in the X characters in place, so temp then holds the real name.
  std::string temp = target + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return fail(ReplaceFileError::kCreate, Sentence(errno));
  // The caller passes errno in as `saved` because close and unlink may change it. `open` is false
  // once close has been called, since the descriptor must not be closed twice.
  auto abandon = [&](ReplaceFileError::Step step, int saved, bool open) {
    if (open) ::close(fd);
    ::unlink(temp.c_str());
    return fail(step, Sentence(saved));
  };

  struct stat info {};
  mode_t mode;
  if (::stat(target.c_str(), &info) == 0) {
    mode = info.st_mode & 07777;
    if (::fchown(fd, info.st_uid, info.st_gid) != 0) {
      // Only the owner's group or root may keep it; the file is still ours to write.
    }
  } else {
    // The mask can only be read by setting it, so it is put back at once. A mask of 022 turns 0666
    // into 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  // Follows fchown, which can clear the set-user-ID and set-group-ID bits. It is needed for a new
  // file too, as mkstemp creates it for the owner alone.
  if (::fchmod(fd, mode) != 0) return abandon(ReplaceFileError::kCreate, errno, true);

  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return abandon(ReplaceFileError::kWrite, errno, true);
    done += static_cast<std::size_t>(n);
  }
  // Must come before the rename, so that the target's name does not pass to contents that failed
  // to reach the disk.
  if (::fsync(fd) != 0) return abandon(ReplaceFileError::kWrite, errno, true);
  if (::close(fd) != 0) return abandon(ReplaceFileError::kWrite, errno, false);
  if (::rename(temp.c_str(), target.c_str()) != 0) return abandon(ReplaceFileError::kReplace, errno, false);
  return true;
}

// An empty path or a failed stat gives the default stamp, with exists false, so a file that
// appears or vanishes changes the stamp as well.
FileStamp GetFileStamp(const std::string& path) {
  FileStamp stamp;
  struct stat info {};
  if (path.empty() || ::stat(path.c_str(), &info) != 0) return stamp;
  stamp.exists = true;
  stamp.size = static_cast<std::uint64_t>(info.st_size);
  stamp.modifiedNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  return stamp;
}

}  // namespace platform
