#include "platform/net/HostNames.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace platform::net {

std::string ComputerName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

std::string UserName() {
  passwd entry{};
  passwd* result = nullptr;
  std::vector<char> buffer(4096);
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result != nullptr &&
      result->pw_name != nullptr)
    return result->pw_name;
  return {};
}

}  // namespace platform::net
