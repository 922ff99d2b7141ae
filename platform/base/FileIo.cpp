#include "platform/base/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>

#include "platform/base/DataPaths.h"

namespace platform {

namespace {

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
  std::vector<std::uint8_t> data(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::read(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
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
