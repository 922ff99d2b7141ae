// The two exports of the shortcut library over the platform's shell service.
#include "shortcut/KorvalenRM.h"

#include <cstring>
#include <string>

#include "platform/shell/ShellErrors.h"
#include "platform/shell/ShellLink.h"
#include "platform/shell/SpecialFolders.h"

#define KORVALENRM_EXPORT __attribute__((visibility("default")))

extern "C" KORVALENRM_EXPORT int32_t GetSpecialFolder(void* /*owner*/, int folder, char* path) {
  if (path == nullptr) return platform::E_POINTER;
  path[0] = '\0';
  std::string found;
  const platform::HRESULT result = platform::SpecialFolderPath(folder, &found);
  if (platform::Failed(result)) return result;
  // The caller's buffer is MAX_PATH bytes; a longer path is refused rather
  // than written past its end.
  if (found.size() + 1 > KORVALENRM_MAX_PATH) return platform::HResultFromWin32(platform::ERROR_INSUFFICIENT_BUFFER);
  std::memcpy(path, found.c_str(), found.size() + 1);
  return platform::S_OK;
}

extern "C" KORVALENRM_EXPORT int32_t CreateLink(void* owner, const char* linkName, const char* target, int folder) {
  if (linkName == nullptr || target == nullptr || linkName[0] == '\0') return platform::E_INVALIDARG;
  std::string linkPath = linkName;
  if (folder != -1) {
    char folderPath[KORVALENRM_MAX_PATH];
    const int32_t found = GetSpecialFolder(owner, folder, folderPath);
    if (platform::Failed(found)) return found;
    linkPath = std::string(folderPath) + "/" + linkName;
  }
  return platform::WriteShellLink(linkPath, target);
}
