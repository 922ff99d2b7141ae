#include "soccer/frontend/FEServices.h"

#include <optional>
#include <vector>

#include "platform/base/DataPaths.h"
#include "platform/base/ChildProcess.h"
#include "platform/base/Trace.h"
#include "platform/window/Window.h"
#include "soccer/app/SoccerApp.h"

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

}  // namespace

void PlayFrontEndSound(const char* name) {
  if (g_soundObserver) g_soundObserver(name);
}

void SetFrontEndSoundObserver(std::function<void(const char*)> observer) { g_soundObserver = std::move(observer); }

IFrontEndNetwork& FrontEndNetwork() { return g_network != nullptr ? *g_network : g_noNetwork; }

void SetFrontEndNetwork(IFrontEndNetwork* network) { g_network = network; }

void UpdateFrontEndServices(std::uint32_t now) {
  // The sound manager's turn comes here once there is one.
  FrontEndNetwork().Update(now);
  platform::ReapChildProcesses();
}

std::string TeamEditorPath() {
  const std::string folder = platform::ProgramFolder();
  if (folder.empty()) return {};
  if (std::optional<std::string> found = platform::FindFileNoCase(folder, "KADERED")) return *found;
  return folder + "/KADERED";
}

bool StartTeamEditor() {
  // The editor opens the database of the folder the game plays from.
  std::vector<std::string> args;
  const std::string data = platform::DataFolder();
  if (!data.empty()) args = {"--data", data};
  std::string error;
  if (!platform::StartProcess(TeamEditorPath(), args, &error)) {
    platform::Trace("The team editor cannot be started: %s\n", error.c_str());
    return false;
  }
  // The editor's window is to be seen beside the game's.
  platform::SetFullscreen(false);
  return true;
}
