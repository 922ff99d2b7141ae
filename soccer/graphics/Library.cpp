/*
 * Loads and frees the resource DLLs that pictures, palettes and other data are read from. A
 * CLibrary owns the module behind m_instance, and streams read its bytes in place, so a stream
 * must not be read after its library has been freed or reloaded.
 */
#include "soccer/graphics/Library.h"

#include "platform/base/Trace.h"
#include "platform/pe/ResourceModule.h"

CLibrary::CLibrary(const char* fileName) : m_fileName(fileName != nullptr ? fileName : "") { Load(); }

CLibrary::CLibrary(const char* fileName, Deferred) : m_fileName(fileName != nullptr ? fileName : "") {}

CLibrary::~CLibrary() { Free(); }

bool CLibrary::Load() {
  // The old module goes first, so a failed reload leaves the library unloaded rather than on its
  // former contents.
  Free();
  m_loadError.clear();
  std::unique_ptr<platform::ResourceModule> module = platform::LoadResourceLibrary(m_fileName, &m_loadError);
  if (!module) {
    platform::Trace("CLibrary: %s not loaded: %s\n", m_fileName.c_str(), m_loadError.c_str());
    return false;
  }
  // Ownership passes to m_instance here; Free deletes it later.
  m_instance = module.release();
  return true;
}

void CLibrary::Free() {
  // The program's own module is never ours to free.
  if (m_instance != nullptr && !m_instance->IsProgram()) delete m_instance;
  m_instance = nullptr;
}

CLibrary g_videoLibrary("VIDEO.DLL", CLibrary::Deferred{});
CLibrary g_audioLibrary("AUDIO.DLL", CLibrary::Deferred{});
CLibrary g_gameUiLibrary("GAMEUI.DLL", CLibrary::Deferred{});
CLibrary g_frontEndLibrary("FRONTEND.DLL", CLibrary::Deferred{});

std::vector<CLibrary*> ResourceLibraries() {
  return {&g_videoLibrary, &g_audioLibrary, &g_gameUiLibrary, &g_frontEndLibrary};
}

void LoadResourceLibraries() {
  for (CLibrary* library : ResourceLibraries()) library->Load();
}

void FreeResourceLibraries() {
  for (CLibrary* library : ResourceLibraries()) library->Free();
}
