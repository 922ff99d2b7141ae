/*
 * Forwards reads to the platform layer, and writes by filling a temporary file named after the
 * process id, then renaming it over the target.
 */
#include "tools/respack/FileUtil.h"

#include "platform/base/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace respack {

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>* bytes, std::string* error,
                   std::uint64_t maxSize) {
  return platform::ReadWholeFile(path, bytes, error, maxSize);
}

bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error) {
  auto fail = [&](const std::string& reason) {
    if (error != nullptr) *error = path + ": " + reason;
    return false;
  };
  const std::string temporary = path + ".tmp" + std::to_string(::getpid());
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(std::strerror(errno));
  std::size_t done = 0;
  // write may take fewer bytes than offered, so each round resumes at done. An empty span skips
  // the loop and produces an empty file.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Saved first, because close and unlink may overwrite errno.
      const int saved = errno;
      ::close(fd);
      ::unlink(temporary.c_str());
      return fail(std::strerror(saved));
    }
    done += static_cast<std::size_t>(n);
  }
  // A delayed write error may surface only here, so the result is checked before the old target is
  // replaced.
  if (::close(fd) != 0) {
    const int saved = errno;
    ::unlink(temporary.c_str());
    return fail(std::strerror(saved));
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    const int saved = errno;
    ::unlink(temporary.c_str());
    return fail(std::strerror(saved));
  }
  return true;
}

}  // namespace respack
