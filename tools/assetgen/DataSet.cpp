/*
 * Builds the whole data set in memory, from pictures and sounds to the team database. MakeDataSet
 * gives four groups of parts a thread each while the calling thread paints the match pictures,
 * whose animations are spread over a further pool. The threads fill different members of one local
 * DataSet, so they need no lock, and nothing reads those members before the joins.
 */
#include "tools/assetgen/DataSet.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "tools/assetgen/Formats.h"
#include "tools/assetgen/FrontEnd.h"
#include "tools/assetgen/GameUi.h"
#include "tools/assetgen/Interface.h"
#include "tools/assetgen/IntroVideo.h"
#include "tools/assetgen/Palette.h"
#include "tools/assetgen/Pitch.h"
#include "tools/assetgen/Sounds.h"
#include "tools/assetgen/Teams.h"
#include "tools/sdbwriter/SdbWriter.h"

namespace assetgen {

// Workers draw indices from a shared counter. Each index goes to one worker, so no slot is written
// twice and the results keep the order of the specs.
std::vector<BuiltAnimation> BuildAnimations() {
  std::vector<AnimationSpec> specs = AnimationSpecs();
  std::vector<BuiltAnimation> built(specs.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    // The counter moves before the test, so each worker overshoots once: 3 specs and 2 workers
    // leave it at 5.
    for (std::size_t i; (i = next++) < specs.size();) built[i] = BuildAnimation(specs[i]);
  };
  // hardware_concurrency may return 0 for unknown; the clamp then leaves the calling thread to do
  // all the work.
  unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < n; ++t) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();
  return built;
}

std::vector<Resource> MakeVideoResources() {
  std::vector<Resource> out;
  out.push_back({"PALETTE.ACT", EncodeAct(MatchPalette())});
  Image8 pitch = PaintPitch();
  for (int k = 0; k < 4; ++k) out.push_back({"FIELD" + std::to_string(k) + ".BX2", EncodeBx2(PitchTile(pitch, k), pal::kTransparent)});
  out.push_back({"STATIC.BX2", EncodeBx2(MakeStaticSheet().image, pal::kTransparent)});
  out.push_back({"GAMEPAUSED.BX2", EncodeBx2(MakeGamePaused(), pal::kTransparent)});
  out.push_back({"SPLASH.BX2", EncodeBx2(MakeSplash(), pal::kTransparent)});
  out.push_back({"YellowCard.bx2", EncodeBx2(MakeYellowCard(), pal::kTransparent)});
  for (const BuiltAnimation& a : BuildAnimations()) {
    out.push_back({a.spec.ax2, EncodeAx2(a.ax2)});
    out.push_back({a.spec.sheet, EncodeBx2(a.sheet, pal::kTransparent)});
  }
  return out;
}

std::vector<Resource> MakeAudioResources() {
  std::vector<Resource> out;
  for (const Sound& s : MakeSounds()) out.push_back({s.name, EncodeWav(s.samples, kSampleRate)});
  return out;
}

bool MakeDataSet(DataSet* data, std::string* error) {
  DataSet d;
  bool gameUiMade = false;
  std::thread gameUi([&] {
    std::vector<GameUiPicture> pictures;
    gameUiMade = MakeGameUi(&pictures, error);
    d.gameUi = GameUiResources(pictures);
  });
  // The sounds, the music, the menus, the in-game dialogs and the intro are
  // made beside the match pictures; each part alone decides its bytes.
  std::thread audio([&d] {
    d.audio = MakeAudioResources();
    d.music = MakeMusic();
  });
  std::thread frontEnd([&d] { d.frontEnd = FrontEndResources(MakeFrontEnd()); });
  // A separate string, because the dialogs' thread may be writing *error at the same time.
  std::string introError;
  std::thread intro([&d, &introError] { d.intro = MakeIntroVideo(&introError); });
  d.video = MakeVideoResources();
  audio.join();
  frontEnd.join();
  intro.join();
  gameUi.join();
  // A missing intro is only reported, while failed dialogs fail the call and leave *data
  // untouched.
  if (d.intro.empty()) std::fprintf(stderr, "assetgen: Intro.avi: %s\n", introError.c_str());
  if (!gameUiMade) return false;
  d.database = sdbwriter::FileBytes(MakeTeams());
  *data = std::move(d);
  return true;
}

}  // namespace assetgen
