#include "soccer/frontend/FEServices.h"

#include <optional>
#include <vector>

#include "platform/base/DataPaths.h"
#include "platform/base/ChildProcess.h"
#include "platform/base/Trace.h"
#include "platform/window/Window.h"
#include "soccer/app/FrontEndSettings.h"
#include "soccer/app/SoccerApp.h"
#include "soccer/sound/GameSounds.h"
#include "soccer/sound/SoundManager.h"

namespace {

std::function<void(const char*)> g_soundObserver;

// Until there is a network layer no connection can be made, as when a
// connection fails.
class NoNetwork final : public IFrontEndNetwork {
 public:
  bool Connect(const NetworkConnection&) override {
    platform::Trace("The network game cannot be started: this build plays no network games yet\n");
    return false;
  }
  void Close() override {
    if (CSoccerApp* app = SoccerApp()) app->CloseNetwork();
  }
  void SendInterfaceState(const FriendlyInterfaceState&) override {}
  void Update(std::uint32_t) override {}
};

NoNetwork g_noNetwork;
IFrontEndNetwork* g_network = nullptr;
// The game left full screen for the team editor and goes back once it ends.
bool g_fullscreenAfterEditor = false;

}  // namespace

void PlayFrontEndSound(const char* name) {
  if (g_soundObserver) g_soundObserver(name);
  PlayNamedSound(name);
}

void SetFrontEndSoundObserver(std::function<void(const char*)> observer) { g_soundObserver = std::move(observer); }

IFrontEndNetwork& FrontEndNetwork() { return g_network != nullptr ? *g_network : g_noNetwork; }

void SetFrontEndNetwork(IFrontEndNetwork* network) { g_network = network; }

const std::string& RefindTeamDatabase() {
  if (std::optional<std::string> found = platform::FindTeamDatabase()) {
    g_DatabasePath = *found;
    if (CSoccerApp* app = SoccerApp()) app->m_databasePath = *found;
  }
  return g_DatabasePath;
}

void UpdateFrontEndServices(std::uint32_t now, std::uint32_t elapsed) {
  if (CSoundManager* manager = SoundManager()) manager->Update(elapsed);
  FrontEndNetwork().Update(now);
  if (platform::ReapChildProcesses() > 0 && platform::RunningChildProcesses() == 0 && g_fullscreenAfterEditor) {
    g_fullscreenAfterEditor = false;
    platform::SetWindowFullscreen(true);
  }
}

std::string TeamEditorPath() {
  const std::string folder = platform::ProgramFolder();
  if (folder.empty()) return {};
  if (std::optional<std::string> found = platform::FindFileNoCase(folder, "KADERED")) return *found;
  return folder + "/KADERED";
}

bool StartTeamEditor() {
  // The editor looks for the database as the game does (the user's own copy,
  // else the data folder's, found by the same environment and settings);
  // a data folder named on the game's command line is named on the
  // editor's too, so that it edits that folder's database.
  std::vector<std::string> args;
  const std::vector<platform::DataFolderEntry> folders = platform::DataFolders();
  if (!folders.empty() && folders.front().origin == "--data") args = {"--data", folders.front().folder};
  std::string error;
  if (!platform::StartProcess(TeamEditorPath(), args, &error)) {
    platform::Trace("The team editor cannot be started: %s\n", error.c_str());
    return false;
  }
  // The editor's window is to be seen beside the game's; full screen comes
  // back when the editor ends.
  if (platform::IsWindowFullscreen()) {
    g_fullscreenAfterEditor = true;
    platform::SetWindowFullscreen(false);
  }
  return true;
}
