#pragma once
// The resource libraries of the game: data-only DLLs beside the program that
// hold every picture, animation description, palette and sound as named
// raw-data resources.
#include <string>
#include <vector>

#include "soccer/app/Module.h"

class CLibrary : public CModule {
 public:
  // Loads the library at once (LoadLibraryA); m_instance stays null when that
  // fails.
  explicit CLibrary(const char* fileName);
  // Only remembers the name; Load() loads it later. The four global libraries
  // use this: their files live in the data folder, which is known only after
  // the command line has been read.
  struct Deferred {};
  CLibrary(const char* fileName, Deferred);
  ~CLibrary() override;

  CLibrary(const CLibrary&) = delete;
  CLibrary& operator=(const CLibrary&) = delete;

  // (Re)loads the library from the data folder; true when it loaded.
  bool Load();
  // Lets the library go (FreeLibrary).
  void Free();

  bool IsLoaded() const { return m_instance != nullptr; }
  const std::string& FileName() const { return m_fileName; }
  // Why the last Load failed, for messages and traces; empty after success.
  const std::string& LoadError() const { return m_loadError; }

 private:
  std::string m_fileName;
  std::string m_loadError;
};

// The four libraries, alive for the whole run.
extern CLibrary g_videoLibrary;     // "VIDEO.DLL": match pictures, animations, "PALETTE.ACT"
extern CLibrary g_audioLibrary;     // "AUDIO.DLL": sounds
extern CLibrary g_gameUiLibrary;    // "GAMEUI.DLL": pictures of the in-game dialogs
extern CLibrary g_frontEndLibrary;  // "FRONTEND.DLL": menu pictures, "FRONTEND.ACT"

// Loads the four libraries in the order VIDEO.DLL, AUDIO.DLL, GAMEUI.DLL,
// FRONTEND.DLL. The front door calls it once, after it has set the data
// folder and before the application starts. A library that cannot be loaded
// keeps a null m_instance; that is no error here (the start-up check reports
// missing files). Calling it again reloads all four.
void LoadResourceLibraries();
// Frees the four libraries (also done at exit).
void FreeResourceLibraries();
// The four libraries in load order.
std::vector<CLibrary*> ResourceLibraries();
