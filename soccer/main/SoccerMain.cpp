// The front door of the game: reads the command line, opens the window system
// and runs the application.
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "platform/base/DataPaths.h"
#include "platform/base/FileIo.h"
#include "platform/base/GameSettings.h"
#include "platform/base/Rand.h"
#include "platform/display/Presenter.h"
#include "platform/pe/ResourceModule.h"
#include "platform/sound/AudioDevice.h"
#include "platform/window/Screenshot.h"
#include "platform/window/Window.h"
#include "soccer/app/Application.h"
#include "soccer/graphics/Display.h"
#include "soccer/graphics/Library.h"
#include "soccer/main/MatchOptions.h"
#include "soccer/main/NetworkLink.h"
#include "soccer/main/Options.h"
#include "soccer/match/InputRecording.h"
#include "soccer/match/RefereeTeam.h"
#include "soccer/match/Soccer.h"
#include "soccer/match/TeamDatabase.h"
#include "soccer/app/Cursors.h"
#include "soccer/app/ProgramDialogs.h"
#include "soccer/frontend/FrontEnd.h"

namespace {

// The game's one application object, which is also the match.
CSoccer g_soccer;

std::uint32_t g_fixedSeed = 0;
std::uint32_t FixedSeed() { return g_fixedSeed; }
std::uint32_t CalendarSeed() { return static_cast<std::uint32_t>(std::time(nullptr)); }

std::string JoinCommandLine(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (!line.empty()) line += ' ';
    line += argv[i];
  }
  return line;
}

// Where a window-or-full-screen switch made while playing is kept for the next run.
void RememberFullscreen(bool startedFullscreen) {
  const bool fullscreen = platform::IsWindowFullscreen();
  if (fullscreen == startedFullscreen) return;
  std::string error;
  if (!platform::RememberGameSetting("window", "fullscreen", fullscreen ? "1" : "0", &error)) {
    std::fprintf(stderr, "soccer: cannot remember the full screen choice: %s\n", error.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  SoccerOptions options;
  MatchOptions match;
  std::string error;
  if (!TakeMatchOptions(args, match, error) || !ParseSoccerOptions(args, options, error)) {
    std::fprintf(stderr, "soccer: %s\n%s%s", error.c_str(), SoccerUsage().c_str(), MatchUsage().c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(SoccerUsage().c_str(), stdout);
    std::fputs(MatchUsage().c_str(), stdout);
    std::fputs(SettingsUsage().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("soccer (Korvalen) %s\n", KORVALEN_VERSION);
    return 0;
  }

  // The settings file, then the command line over it once more.
  std::vector<std::string> notes;
  platform::LoadGameSettings(&notes);
  for (const std::string& note : notes) std::fprintf(stderr, "soccer: %s\n", note.c_str());
  ParseSoccerOptions(args, OptionsFromSettings(platform::GameSettings()), options, error);
  OverrideSettings(options, platform::GameSettings());

  if (!options.dataFolder.empty()) platform::SetDataFolder(options.dataFolder);
  if (options.seed) platform::SRand(*options.seed);
  LoadResourceLibraries();
  RegisterRefereeTeamResource();
  RegisterProgramDialogs();
  RegisterProgramCursorsAndIcon();

  // A replay plays the recorded match: its teams, length, seed and step.
  InputRecording replay;
  if (!options.replayPath.empty()) {
    if (match.match || match.autoPlay) {
      std::fprintf(stderr, "soccer: --replay plays the match the recording names: no --match or --auto with it\n");
      return 2;
    }
    if (!ReadInputRecording(options.replayPath, replay, error)) {
      std::fprintf(stderr, "soccer: %s\n", error.c_str());
      return 2;
    }
    match = RecordedMatchOptions(replay);
    options.seed = replay.seed;
    options.fixedStep = replay.stepMs;
  }
  if (!options.recordPath.empty()) {
    const std::string problem = platform::FileWriteProblem(options.recordPath);
    if (!problem.empty()) {
      std::fprintf(stderr, "soccer: cannot record to %s: %s\n", options.recordPath.c_str(), problem.c_str());
      return 2;
    }
  }

  // The game opens on the menus; --match, --auto or --replay go straight into
  // a match. For those, a database without two teams is the start-up check's
  // to report; teams that are not in a usable one are a mistake on the command
  // line.
  const bool directMatch = match.match || match.autoPlay;
  if (directMatch) {
    const std::string database = platform::FindTeamDatabase().value_or("");
    std::vector<TeamCatalogueEntry> catalogue;
    if (!database.empty() && ScanTeamCatalogue(database, catalogue) &&
        !ResolveMatchSettings(match, database, g_FrontEndSettings, error)) {
      std::fprintf(stderr, "soccer: %s\n", error.c_str());
      return 2;
    }
    g_FrontEndSettings.m_matchMinutes = match.halfMinutes * 2;
    g_FrontEndSettings.m_autoPlay = match.autoPlay;
  }
  if (options.seed) g_fixedSeed = *options.seed;
  g_MatchSeed = options.seed ? &FixedSeed : &CalendarSeed;
  g_soccer.m_directMatch = directMatch;
  g_soccer.m_frontEnd = &FrontEndForApplication();
  SetFrontEndNetwork(&MenuNetworkLink());
  g_soccer.m_noSound = !options.sound;
  g_soccer.m_playIntro = options.intro;
  g_soccer.m_fixedStep = options.fixedStep;
  g_soccer.m_recordPath = options.recordPath;
  if (!options.replayPath.empty()) g_soccer.m_replay = std::move(replay);

  platform::WindowOptions window;
  window.fullscreen = options.fullscreen;
  window.scale = options.scale;
  window.vsync = options.vsync;
  window.notice = [](const std::string& line) { std::fprintf(stderr, "soccer: %s\n", line.c_str()); };
  if (!platform::InitWindowSystem(window, &error)) {
    std::fprintf(stderr, "soccer: %s\n", error.c_str());
    return 1;
  }
  platform::SetPresenter(&platform::GetWindowPresenter());
  platform::SetFrameLimit(options.frames);

  const int result = g_application->Run(platform::ProgramModule(), nullptr, JoinCommandLine(argc, argv), 1);

  // The application answers 0 when its start-up failed, as the original did;
  // the process says so with 1, so that a failed start is not taken for a
  // game that was played and closed.
  int status = g_application->m_created ? result : 1;
  // A replay that went another way than the recording is a failure.
  if (g_soccer.m_replayDiffers) status = 1;
  if (g_application->m_created) RememberFullscreen(options.fullscreen);
  if (!options.screenshot.empty() && !platform::SaveScreenshot(options.screenshot, &error)) {
    std::fprintf(stderr, "soccer: %s\n", error.c_str());
    status = 1;
  }
  platform::SetPresenter(nullptr);
  platform::CloseAudioOutput();
  platform::ShutdownWindowSystem();
  return status;
}
