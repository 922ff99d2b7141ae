// Checks of the generated data set as the build wrote it beside the game:
// the libraries hold every item the game asks for, and the items keep the
// contracts the game's readers and its actions rely on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "platform/base/DataPaths.h"
#include "platform/pe/ResourceModule.h"
#include "platform/sound/AudioDevice.h"
#include "platform/sound/MusicPlayer.h"
#include "soccer/geometry/Projection.h"
#include "tools/assetgen/Animations.h"
#include "tools/assetgen/DataSet.h"
#include "tools/assetgen/Formats.h"
#include "tools/assetgen/Palette.h"
#include "tools/assetgen/Pitch.h"

namespace assetgen {
namespace {

std::string DataDir() {
  const char* d = std::getenv("KORVALEN_DATA");
  return d && *d ? d : ASSETGEN_DATA_DIR;
}

const platform::ResourceModule* Library(const std::string& name) {
  static std::map<std::string, std::unique_ptr<platform::ResourceModule>> cache;
  auto& m = cache[name];
  if (!m) {
    std::string error;
    m = platform::ResourceModule::LoadFile(DataDir() + "/" + name, &error);
    if (!m) ADD_FAILURE() << name << ": " << error;
  }
  return m.get();
}

Bytes Item(const std::string& library, const std::string& name) {
  std::span<const std::uint8_t> data;
  const platform::ResourceModule* m = Library(library);
  if (!m || !m->FindData(platform::kRtRcData, name, &data)) return {};
  return Bytes(data.begin(), data.end());
}

// The animation table of the game: id, AX2 name, sheet name.
struct TableEntry {
  int id;
  const char* ax2;
  const char* sheet;
};
const TableEntry kTable[] = {
    {1, "BALL.AX2", "Ball.bx2"}, {2, "RUN.AX2", "Run.bx2"}, {3, "SLOWRUN.AX2", "SlowRun.bx2"}, {4, "IDLE.AX2", "Idle.bx2"},
    {5, "IDLEWB.AX2", "IdleWB.bx2"}, {6, "SHAKELEGS.AX2", "ShakeLegs.bx2"}, {7, "RUNWITHBALL.AX2", "RunWithBall.bx2"},
    {8, "PENALTYFALL.AX2", "PenaltyFall.bx2"}, {9, "PASS.AX2", "Pass.bx2"}, {10, "PASSONPLACE.AX2", "PassOnPlace.bx2"},
    {11, "TOUCH.AX2", "Touch.bx2"}, {12, "GET.AX2", "Get.bx2"}, {13, "GETONBREAST.AX2", "GetOnBreast.bx2"},
    {14, "TURNLEFT.AX2", "TurnLeft.bx2"}, {15, "TURNRIGHT.AX2", "TurnRight.bx2"}, {16, "STANDUP.AX2", "StandUp.bx2"},
    {17, "SIDESPLITEASY.AX2", "SideSplitEasy.bx2"}, {18, "SIDESPLITEASYMIRROR.AX2", "SideSplitEasyMirror.bx2"},
    {19, "LEFTMOVE.AX2", "LeftMove.bx2"}, {20, "RIGHTMOVE.AX2", "RightMove.bx2"}, {21, "HANDSHOT.AX2", "HandShot.bx2"},
    {22, "GKIDLE.AX2", "GKIdle.bx2"}, {23, "CATCHUP.AX2", "CatchUp.bx2"}, {24, "CATCHINBODY.AX2", "CatchInBody.bx2"},
    {25, "LeftJump.AX2", "LeftJump.bx2"}, {26, "LeftJumpF.AX2", "LeftJumpF.bx2"}, {27, "LeftJumpFWB.AX2", "LeftJumpFWB.bx2"},
    {28, "LeftJumpBeatOff.AX2", "LeftJumpBeatOff.bx2"}, {29, "LeftJumpLo.AX2", "LeftJumpLo.bx2"},
    {30, "LeftJumpLoF.AX2", "LeftJumpLoF.bx2"}, {31, "LeftJumpLoFWB.AX2", "LeftJumpLoFWB.bx2"}, {32, "RightJump.AX2", "RightJump.bx2"},
    {33, "RightJumpF.AX2", "RightJumpF.bx2"}, {34, "RightJumpFWB.AX2", "RightJumpFWB.bx2"},
    {35, "RightJumpBeatOff.AX2", "RightJumpBeatOff.bx2"}, {36, "RightJumpLo.AX2", "RightJumpLo.bx2"},
    {37, "RightJumpLoF.AX2", "RightJumpLoF.bx2"}, {38, "RightJumpLoFWB.AX2", "RightJumpLoFWB.bx2"}, {39, "StandWB.AX2", "StandWB.bx2"},
    {40, "BACKHEELPASS.AX2", "backHeelPass.bx2"}, {41, "RunAndFint.AX2", "RunAndFint.bx2"}, {42, "WALK.AX2", "Walk.bx2"},
    {43, "WALKWB.AX2", "WalkWB.bx2"}, {44, "IDLEWBINHANDS.AX2", "IdleWBinHands.bx2"}, {45, "REFERFREEKICK.AX2", "ReferFreeKick.bx2"},
    {46, "REFERCARD.AX2", "ReferCard.bx2"}, {47, "HEADSHOT.AX2", "HeadShot.bx2"}, {48, "RUNANDSHOT.AX2", "RunAndShot.bx2"},
    {0, "FLAG.AX2", "FLAG.BX2"},
};

const Ax2Animation& Animation(const std::string& name) {
  static std::map<std::string, Ax2Animation> cache;
  auto it = cache.find(name);
  if (it == cache.end()) {
    auto a = DecodeAx2(Item("VIDEO.DLL", name));
    EXPECT_TRUE(a.has_value()) << name;
    it = cache.emplace(name, a.value_or(Ax2Animation{})).first;
  }
  return it->second;
}

// Milliseconds from the start until frame f begins, at time scale `scale`
// (the cursor truncates every frame's scaled duration).
int MsUntil(const Ax2Animation& a, int f, double scale) {
  int ms = 0;
  for (int i = 0; i < f; ++i) ms += int((a.frames[std::size_t(i)].duration ? a.frames[std::size_t(i)].duration : a.defaultDuration) * scale);
  return ms;
}

TEST(DataSet, LibrariesHoldEveryItemTheGameReads) {
  // Looked up in other cases than stored, as the game's names vary.
  for (const char* name : {"PALETTE.ACT", "field0.bx2", "FIELD1.BX2", "FIELD2.BX2", "FIELD3.BX2", "STATIC.BX2", "GAMEPAUSED.BX2",
                           "SPLASH.BX2", "YELLOWCARD.BX2"})
    EXPECT_FALSE(Item("VIDEO.DLL", name).empty()) << name;
  for (const TableEntry& e : kTable) {
    EXPECT_FALSE(Item("VIDEO.DLL", e.ax2).empty()) << e.ax2;
    EXPECT_FALSE(Item("VIDEO.DLL", e.sheet).empty()) << e.sheet;
  }
  for (const char* name : {"KICK1.WAV", "KICK2.WAV", "KICK3.WAV", "KICK4.WAV", "CHANT1.WAV", "CHANT2.WAV", "CHANT3.WAV", "CHANT4.WAV",
                           "GOAL.WAV", "MISS.WAV", "BOO.WAV", "WHISTLE.WAV", "OOH.WAV", "DIALOG1.WAV", "DIALOG2.WAV", "DIALOG3.WAV",
                           "AMBIENT1.WAV", "AMBIENT2.WAV"}) {
    Bytes w = Item("AUDIO.DLL", name);
    ASSERT_GE(w.size(), 44u) << name;
    // RIFF/WAVE with a 16-byte PCM format chunk: mono, 22050 Hz, 16 bits.
    EXPECT_EQ(std::string(w.begin(), w.begin() + 4), "RIFF") << name;
    EXPECT_EQ(std::string(w.begin() + 8, w.begin() + 16), "WAVEfmt ") << name;
    EXPECT_EQ(w[16], 16) << name;
    EXPECT_EQ(w[20] | (w[21] << 8), 1) << name;
    EXPECT_EQ(w[22] | (w[23] << 8), 1) << name;
    EXPECT_EQ(w[24] | (w[25] << 8) | (w[26] << 16), 22050) << name;
    EXPECT_EQ(std::string(w.begin() + 36, w.begin() + 40), "data") << name;
  }
  EXPECT_EQ(Item("VIDEO.DLL", "PALETTE.ACT").size(), 768u);
}

TEST(DataSet, PitchLinesLieWhereTheProjectionPutsThem) {
  Image8 pitch(kPitchWidth, kPitchHeight, 0);
  const int heights[4] = {256, 256, 256, 432};
  for (int k = 0; k < 4; ++k) {
    auto tile = DecodeBx2(Item("VIDEO.DLL", "FIELD" + std::to_string(k) + ".BX2"));
    ASSERT_TRUE(tile.has_value());
    ASSERT_EQ(tile->image.Width(), 1024);
    ASSERT_EQ(tile->image.Height(), heights[k]);
    pitch.Blit(tile->image, 0, 256 * k);
  }
  auto isLine = [](std::uint8_t c) { return c == pal::kLine || c == pal::kLineSoft; };
  auto at = [&](double x, double y) {
    ::PicturePoint p = ::PitchToPicture(Vector3(x, y, 0));
    return pitch.At(p.x, p.y);
  };
  // Points on the markings: touchlines, goal lines, halfway line, centre
  // circle and spot, both penalty and goal areas, penalty spots and arcs, corner arcs.
  const double onLine[][2] = {{-32, 20}, {32, 70}, {0, 0}, {-20, 100}, {10, 50}, {0, 59.15}, {9.15, 50}, {0, 50},
                              {0, 16.4592}, {-20.1168, 8}, {20.1168, 95}, {0, 83.5408}, {-9.144, 3}, {9.144, 5.4864},
                              {0, 10.9728}, {0, 89.0272}, {0, 20.1228}, {0, 79.8772}, {-31.2929, 0.7071}, {31.2929, 99.2929}};
  for (auto& p : onLine) EXPECT_TRUE(isLine(at(p[0], p[1]))) << p[0] << ", " << p[1];
  // One metre off them is grass, and beyond the lines the surroundings.
  const double offLine[][2] = {{-31, 20}, {31, 70}, {0, 1}, {0, 48.9}, {0, 60.2}, {0, 15.4}, {-19.1, 8}, {0, 6.5},
                               {0, 12}, {0, 21.2}, {-30, 3}, {-10, 30}, {12, 40}};
  for (auto& p : offLine) EXPECT_FALSE(isLine(at(p[0], p[1]))) << p[0] << ", " << p[1];
  std::uint8_t beyond = at(-40, 50);
  EXPECT_TRUE(beyond == pal::kTrack || beyond == pal::kTrackDark) << int(beyond);
}

TEST(DataSet, EveryAnimationLoadsWithUnitDirectionsAndItsSheet) {
  for (const TableEntry& e : kTable) {
    SCOPED_TRACE(e.ax2);
    const Ax2Animation& a = Animation(e.ax2);
    ASSERT_FALSE(a.frames.empty());
    ASSERT_FALSE(a.directions.empty());
    EXPECT_EQ(a.layers, 2u);
    ASSERT_EQ(a.visuals.size(), a.frames.size() * a.directions.size());
    for (const Ax2Direction& d : a.directions) EXPECT_NEAR(d.dx * d.dx + d.dy * d.dy, 1.0, 1e-9);
    auto sheet = DecodeBx2(Item("VIDEO.DLL", e.sheet));
    ASSERT_TRUE(sheet.has_value());
    // Recoloured pictures must use the scratch surface's colour key.
    EXPECT_EQ(sheet->transparent, pal::kTransparent);
    const Image8& img = sheet->image;
    for (const Ax2Visual& v : a.visuals) {
      // The mouse finds the figure where it is drawn: the hit rectangle, placed
      // by the figure's hot spot, covers the picture.
      EXPECT_EQ(v.hit.left, 0);
      EXPECT_EQ(v.hit.top, 0);
      EXPECT_EQ(v.hit.right, v.figure.source.Width());
      EXPECT_EQ(v.hit.bottom, v.figure.source.Height());
      for (const Rect& r : {v.figure.source, v.shadow.source}) {
        ASSERT_FALSE(r.Empty());
        ASSERT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= img.Width() && r.bottom <= img.Height());
      }
      // Figures use the five runs and the fixed colours of boots, ball,
      // outline and card; shadows only the shadow colour.
      for (int y = v.figure.source.top; y < v.figure.source.bottom; ++y)
        for (int x = v.figure.source.left; x < v.figure.source.right; ++x) {
          std::uint8_t p = img.At(x, y);
          bool allowed = p == pal::kTransparent || (p >= pal::kShirt && p < pal::kRunEnd) || p == pal::kOutline ||
                         (p >= pal::kGrey0 && p < pal::kGrey0 + 8) || p == pal::kWhite || p == pal::kYellowCard ||
                         (e.id == 0 && (p == pal::kFlagRed || p == pal::kUiYellow || p == pal::kUiOrange));
          ASSERT_TRUE(allowed) << int(p);
        }
      for (int y = v.shadow.source.top; y < v.shadow.source.bottom; ++y)
        for (int x = v.shadow.source.left; x < v.shadow.source.right; ++x) {
          std::uint8_t p = img.At(x, y);
          ASSERT_TRUE(p == pal::kTransparent || p == pal::kShadow) << int(p);
        }
    }
  }
}

TEST(DataSet, BallAndFlagPicturesUseNoRecolouredRun) {
  for (const char* name : {"BALL.AX2", "FLAG.AX2"}) {
    const Ax2Animation& a = Animation(name);
    auto sheet = DecodeBx2(Item("VIDEO.DLL", name == std::string("BALL.AX2") ? "Ball.bx2" : "FLAG.BX2"));
    ASSERT_TRUE(sheet.has_value());
    for (const Ax2Visual& v : a.visuals)
      for (int y = v.figure.source.top; y < v.figure.source.bottom; ++y)
        for (int x = v.figure.source.left; x < v.figure.source.right; ++x) {
          std::uint8_t p = sheet->image.At(x, y);
          EXPECT_FALSE(p >= pal::kShirt && p < pal::kRunEnd) << name;
        }
  }
}

// Distance per second covered by a looping animation's frames at time scale 1.
double NominalSpeed(const Ax2Animation& a) {
  double dist = 0;
  for (const Ax2Frame& f : a.frames) dist += std::hypot(f.fx, f.fy) * 0.1;
  return dist / (MsUntil(a, int(a.frames.size()), 1.0) / 1000.0);
}

TEST(DataSet, MovementAnimationsCarryTheFigureAtTheirNominalSpeed) {
  const std::pair<const char*, double> speeds[] = {{"WALK.AX2", 3.0}, {"SLOWRUN.AX2", 4.0}, {"RUN.AX2", 8.0},
                                                   {"WALKWB.AX2", 2.0}, {"RUNWITHBALL.AX2", 5.0}};
  for (auto [name, speed] : speeds) {
    const Ax2Animation& a = Animation(name);
    EXPECT_NEAR(NominalSpeed(a), speed, speed * 0.05) << name;
    // Forward, along the facing: fy runs against it.
    for (const Ax2Frame& f : a.frames) EXPECT_LT(f.fy, 0) << name;
  }
  // The keeper's side-steps go to his left and his right.
  EXPECT_GT(Animation("LEFTMOVE.AX2").frames[0].fx, 0);
  EXPECT_LT(Animation("RIGHTMOVE.AX2").frames[0].fx, 0);
  // Dives carry him sideways to their side.
  auto sideways = [](const Ax2Animation& a) {
    double s = 0;
    for (const Ax2Frame& f : a.frames) s += f.fx * 0.1;
    return s;
  };
  for (const char* n : {"LeftJump.AX2", "LeftJumpLo.AX2", "LeftJumpBeatOff.AX2"}) EXPECT_GT(sideways(Animation(n)), 1.0) << n;
  for (const char* n : {"RightJump.AX2", "RightJumpLo.AX2", "RightJumpBeatOff.AX2"}) EXPECT_LT(sideways(Animation(n)), -1.0) << n;
}

TEST(DataSet, OnlyTheCyclicAnimationsLoop) {
  const std::set<std::string> cyclic = {"BALL.AX2", "RUN.AX2", "SLOWRUN.AX2", "IDLE.AX2", "IDLEWB.AX2", "SHAKELEGS.AX2",
                                        "RUNWITHBALL.AX2", "LEFTMOVE.AX2", "RIGHTMOVE.AX2", "GKIDLE.AX2", "WALK.AX2",
                                        "WALKWB.AX2", "IDLEWBINHANDS.AX2", "FLAG.AX2"};
  for (const TableEntry& e : kTable) {
    const Ax2Animation& a = Animation(e.ax2);
    EXPECT_EQ((a.flags & 1) != 0, cyclic.count(e.ax2) == 1) << e.ax2;
    if (a.flags & 1) continue;
    // A played-through animation ends on a junction and does not move on its
    // last frame, which an action may leave before it has passed.
    EXPECT_TRUE(a.frames.back().flags & kJunction) << e.ax2;
    EXPECT_EQ(a.frames.back().fx, 0.0) << e.ax2;
    EXPECT_EQ(a.frames.back().fy, 0.0) << e.ax2;
  }
}

// The event frames and times the actions and ratings are written against.
struct EventContract {
  const char* ax2;
  int frame;
  std::uint32_t bits;  // kKick, kStrike or kBallContact; 0 for a junction
  double scale;        // the time scale the action plays it at
  int minMs, maxMs;    // when the frame begins
};
const EventContract kEvents[] = {
    {"HEADSHOT.AX2", 21, kStrike, 1.0, 570, 630},       {"RUNANDSHOT.AX2", 22, kStrike, 1.0, 590, 650},
    {"LeftJumpBeatOff.AX2", 19, kStrike, 1.0, 730, 790}, {"RightJumpBeatOff.AX2", 19, kStrike, 1.0, 730, 790},
    {"LeftJump.AX2", -1, 0, 1.0, 670, 730},              {"RightJump.AX2", -1, 0, 1.0, 670, 730},
    {"LeftJumpLo.AX2", -1, 0, 1.0, 300, 340},            {"RightJumpLo.AX2", -1, 0, 1.0, 300, 340},
    {"CATCHUP.AX2", -1, kBallContact, 1.0, 250, 450},    {"CATCHINBODY.AX2", -1, kBallContact, 1.0, 300, 500},
    {"GET.AX2", -1, kBallContact, 0.7, 300, 400},        {"GETONBREAST.AX2", -1, kBallContact, 0.7, 300, 400},
    {"PASS.AX2", -1, kKick, 0.8, 0, 2000},               {"PASSONPLACE.AX2", -1, kKick, 0.4, 0, 2000},
    {"BACKHEELPASS.AX2", -1, kKick, 0.5, 0, 2000},       {"HANDSHOT.AX2", -1, kKick, 1.0, 0, 2000},
    {"TOUCH.AX2", -1, kKick, 1.0, 0, 2000},
};

TEST(DataSet, EventFramesComeWhenTheActionsExpectThem) {
  for (const EventContract& c : kEvents) {
    SCOPED_TRACE(c.ax2);
    const Ax2Animation& a = Animation(c.ax2);
    // The first frame with the event (or, for the dives, the save junction).
    int found = -1;
    for (std::size_t f = 0; f < a.frames.size(); ++f) {
      std::uint32_t ev = a.frames[f].flags & kStrike;
      if (c.bits ? ev == c.bits : (a.frames[f].flags & kJunction) != 0) {
        found = int(f);
        break;
      }
    }
    ASSERT_GE(found, 0);
    if (c.frame >= 0) {
      EXPECT_EQ(found, c.frame);
    }
    int ms = MsUntil(a, found, c.scale);
    EXPECT_GE(ms, c.minMs);
    EXPECT_LE(ms, c.maxMs);
    // A strike acts on every update that shows its frame while the ball is
    // near, so its frame lasts less than one update at 60 Hz.
    if (c.bits == kStrike) {
      const Ax2Frame& f = a.frames[std::size_t(found)];
      EXPECT_LT(int((f.duration ? f.duration : a.defaultDuration) * c.scale), 16);
    }
    if (c.bits) {
      // Held, so that no frame rate steps over it, and no junction before it
      // that could end the action first.
      EXPECT_TRUE(a.frames[std::size_t(found)].flags & kHold);
      for (int f = 0; f < found; ++f) EXPECT_FALSE(a.frames[std::size_t(f)].flags & kJunction) << f;
      // The action ends at a later junction.
      bool later = false;
      for (std::size_t f = std::size_t(found) + 1; f < a.frames.size(); ++f) later |= (a.frames[f].flags & kJunction) != 0;
      EXPECT_TRUE(later);
    }
  }
  // The sliding tackles reach frames 10 to 17 without a junction ending them first.
  for (const char* n : {"SIDESPLITEASY.AX2", "SIDESPLITEASYMIRROR.AX2"}) {
    const Ax2Animation& a = Animation(n);
    ASSERT_GE(a.frames.size(), 18u);
    for (int f = 0; f <= 17; ++f) EXPECT_FALSE(a.frames[std::size_t(f)].flags & kJunction) << n << " " << f;
  }
}

TEST(DataSet, PlayedThroughAnimationsHaveOneJunctionAtTheirEnd) {
  // The actions count junctions: the fall turns into the stand-up at its
  // first and ends at its second, a dive's phases move on at each, and a
  // played animation, a pass or a receive ends at the first. So each played-
  // through animation has exactly one, on its last frame, after its event.
  // A cycle decides at once: an offender's IDLE played as an animation ends
  // at its first frame's junction.
  for (const TableEntry& e : kTable) {
    SCOPED_TRACE(e.ax2);
    const Ax2Animation& a = Animation(e.ax2);
    ASSERT_FALSE(a.frames.empty());
    if (e.id == 0 || e.id == 1) {
      for (const Ax2Frame& f : a.frames) EXPECT_EQ(f.flags, 0u);
      continue;
    }
    if (a.flags & 1) {
      EXPECT_TRUE(a.frames[0].flags & kJunction);
      continue;
    }
    for (std::size_t f = 0; f + 1 < a.frames.size(); ++f) EXPECT_FALSE(a.frames[f].flags & kJunction) << f;
    EXPECT_TRUE(a.frames.back().flags & kJunction);
  }
}

TEST(DataSet, EventBitsOnlyWhereAnActionListensForThem) {
  // A stray kick mark on a movement animation would fire the pass of a player
  // still running up to the ball; a second mark would kick twice.
  const std::map<std::string, std::uint32_t> events = {
      {"PASS.AX2", kKick},         {"PASSONPLACE.AX2", kKick},     {"BACKHEELPASS.AX2", kKick},
      {"HANDSHOT.AX2", kKick},     {"TOUCH.AX2", kKick},           {"GET.AX2", kBallContact},
      {"GETONBREAST.AX2", kBallContact}, {"CATCHUP.AX2", kBallContact}, {"CATCHINBODY.AX2", kBallContact},
      {"HEADSHOT.AX2", kStrike},   {"RUNANDSHOT.AX2", kStrike},    {"LeftJumpBeatOff.AX2", kStrike},
      {"RightJumpBeatOff.AX2", kStrike}};
  for (const TableEntry& e : kTable) {
    SCOPED_TRACE(e.ax2);
    const Ax2Animation& a = Animation(e.ax2);
    auto it = events.find(e.ax2);
    int marked = 0;
    for (const Ax2Frame& f : a.frames) {
      if ((f.flags & kStrike) == 0) continue;
      ++marked;
      ASSERT_NE(it, events.end());
      EXPECT_EQ(f.flags & kStrike, it->second);
    }
    EXPECT_EQ(marked, it == events.end() ? 0 : 1);
  }
}

TEST(DataSet, SlidingTackleReachesTheHolderWhereTheTackleIsBest) {
  // The tackle is rated best with the holder 5 m away and is tried on frames
  // 10 to 17 with the foot 1 m ahead of the tackler: the slide carries the
  // foot past 5 m within that window.
  for (const char* n : {"SIDESPLITEASY.AX2", "SIDESPLITEASYMIRROR.AX2"}) {
    const Ax2Animation& a = Animation(n);
    ASSERT_GE(a.frames.size(), 18u);
    auto forwardUntil = [&](int frame) {
      double fwd = 0, side = 0;
      for (int f = 0; f < frame; ++f) {
        fwd -= a.frames[std::size_t(f)].fy * 0.1;
        side += a.frames[std::size_t(f)].fx * 0.1;
      }
      EXPECT_NEAR(side, 0.0, 1e-9) << n;
      return fwd;
    };
    EXPECT_LE(forwardUntil(10) + 1.0, 5.0) << n;
    EXPECT_GE(forwardUntil(18) + 1.0, 5.0) << n;
  }
}

TEST(DataSet, TheCardIsTheOnlyYellowCardColourOfTheFigures) {
  // The referee's table turns the card colour into the colour of the card he
  // shows (253 yellow, 251 red): only the card may be painted with it.
  for (const TableEntry& e : kTable) {
    if (e.id == 0) continue;
    auto sheet = DecodeBx2(Item("VIDEO.DLL", e.sheet));
    ASSERT_TRUE(sheet.has_value()) << e.sheet;
    bool card = false;
    for (int y = 0; y < sheet->image.Height() && !card; ++y)
      for (int x = 0; x < sheet->image.Width() && !card; ++x) card = sheet->image.At(x, y) == pal::kYellowCard;
    EXPECT_EQ(card, e.id == 46) << e.ax2;
  }
  auto yellow = DecodeBx2(Item("VIDEO.DLL", "YellowCard.bx2"));
  ASSERT_TRUE(yellow.has_value());
  int painted = 0;
  for (int y = 0; y < yellow->image.Height(); ++y)
    for (int x = 0; x < yellow->image.Width(); ++x) painted += yellow->image.At(x, y) == pal::kYellowCard;
  EXPECT_GT(painted, yellow->image.Width() * yellow->image.Height() / 2);
  // It stands beside a booked player's name in the substitution dialog's
  // chooser, at the top-left of its 80 x 15 pixel text band.
  EXPECT_LE(yellow->image.Height(), 15);
  EXPECT_LE(yellow->image.Width(), 16);
}

TEST(DataSet, TheBallIsDrawnWithTheFigureWhileHeHoldsIt) {
  // While a player holds the ball its own sprite is hidden, so the animations
  // shown then draw it; a kick releases it on the event frame, and a receive
  // or a catch takes it there.
  enum Held { kNever, kAlways, kUntilEvent, kFromEvent };
  const std::map<std::string, Held> held = {
      {"IDLEWB.AX2", kAlways},         {"RUNWITHBALL.AX2", kAlways},    {"WALKWB.AX2", kAlways},
      {"IDLEWBINHANDS.AX2", kAlways},  {"TURNLEFT.AX2", kAlways},       {"TURNRIGHT.AX2", kAlways},
      {"RunAndFint.AX2", kAlways},     {"StandWB.AX2", kAlways},        {"LeftJumpFWB.AX2", kAlways},
      {"LeftJumpLoFWB.AX2", kAlways},  {"RightJumpFWB.AX2", kAlways},   {"RightJumpLoFWB.AX2", kAlways},
      {"PASS.AX2", kUntilEvent},       {"PASSONPLACE.AX2", kUntilEvent}, {"BACKHEELPASS.AX2", kUntilEvent},
      {"HANDSHOT.AX2", kUntilEvent},   {"TOUCH.AX2", kUntilEvent},      {"GET.AX2", kFromEvent},
      {"GETONBREAST.AX2", kFromEvent}, {"CATCHUP.AX2", kFromEvent},     {"CATCHINBODY.AX2", kFromEvent}};
  for (const AnimationSpec& s : AnimationSpecs()) {
    if (!s.pose) continue;
    SCOPED_TRACE(s.ax2);
    auto it = held.find(s.ax2);
    const Held h = it == held.end() ? kNever : it->second;
    int event = -1;
    for (std::size_t f = 0; f < s.frames.size() && event < 0; ++f)
      if (s.frames[f].flags & kStrike) event = int(f);
    for (int f = 0; f < int(s.frames.size()); ++f) {
      const bool expected = h == kAlways || (h == kUntilEvent && f < event) || (h == kFromEvent && f >= event);
      EXPECT_EQ(s.pose(f).ball, expected) << f;
    }
  }
}

TEST(DataSet, DivesAreDrawnTowardsTheSideTheyCarryTheKeeper) {
  // Seen from behind (facing up the pitch) the keeper's left is the screen's
  // left, seen from the front it is the right: at the save frame of a high
  // dive or a punch his hands, the highest point of the picture, reach out to
  // that side of his position.
  for (auto [name, side] : {std::pair{"LeftJump.AX2", 1.0}, std::pair{"LeftJumpBeatOff.AX2", 1.0}, std::pair{"RightJump.AX2", -1.0},
                            std::pair{"RightJumpBeatOff.AX2", -1.0}}) {
    SCOPED_TRACE(name);
    const Ax2Animation& a = Animation(name);
    std::string sheetName = name;
    sheetName.replace(sheetName.find(".AX2"), 4, ".bx2");
    auto sheet = DecodeBx2(Item("VIDEO.DLL", sheetName));
    ASSERT_TRUE(sheet.has_value());
    int save = 0;
    for (std::size_t f = 0; f < a.frames.size(); ++f)
      if (a.frames[f].flags & (kJunction | kStrike)) {
        save = int(f);
        break;
      }
    for (std::size_t d = 0; d < a.directions.size(); ++d) {
      if (std::fabs(a.directions[d].dx) > 1e-9) continue;  // only straight up and down the pitch
      const Ax2Image& fig = a.visuals[d * a.frames.size() + std::size_t(save)].figure;
      double top = 0;
      int n = 0;
      for (int x = fig.source.left; x < fig.source.right; ++x)
        if (sheet->image.At(x, fig.source.top) != pal::kTransparent) {
          top += x - fig.source.left - fig.hotX;
          ++n;
        }
      ASSERT_GT(n, 0);
      // Facing (0, 1) his left is -x on screen; facing (0, -1) it is +x.
      const double leftOnScreen = a.directions[d].dy > 0 ? -1.0 : 1.0;
      EXPECT_GT(top / n * leftOnScreen * side, 3.0) << "direction " << d;
    }
  }
}

TEST(DataSet, TurnsEndAQuarterTurnRoundWhereTheHeadingTurns) {
  // The heading turns at the turn's only junction, its last frame; by then the
  // figure has moved forward and to the side of the turn.
  for (auto [name, side] : {std::pair{"TURNLEFT.AX2", 1.0}, std::pair{"TURNRIGHT.AX2", -1.0}}) {
    const Ax2Animation& a = Animation(name);
    for (std::size_t f = 0; f + 1 < a.frames.size(); ++f) EXPECT_FALSE(a.frames[f].flags & kJunction) << name;
    double fwd = 0, left = 0;
    for (const Ax2Frame& f : a.frames) {
      fwd -= f.fy * 0.1;
      left += f.fx * 0.1;
    }
    EXPECT_GT(fwd, 0.5) << name;
    EXPECT_GT(left * side, 0.5) << name;
  }
}

TEST(DataSet, StandingPlayerIsAboutThreeMetresTwentyTall) {
  const Ax2Animation& a = Animation("IDLE.AX2");
  for (const Ax2Visual& v : a.visuals) {
    EXPECT_GE(v.figure.source.Height(), 34);
    EXPECT_LE(v.figure.source.Height(), 44);
    // The figure stands on its position: the hot spot is at its feet.
    EXPECT_NEAR(v.figure.hotY, v.figure.source.Height(), 5);
  }
  // The ball rests on the grass at height 0: its hot spot is its lowest
  // point, so that a ball 2 m up is drawn 25 pixels above its shadow.
  for (const Ax2Visual& v : Animation("BALL.AX2").visuals) {
    EXPECT_NEAR(v.figure.hotY, v.figure.source.Height(), 1);
    EXPECT_NEAR(v.figure.hotX, v.figure.source.Width() / 2.0, 1);
  }
}

TEST(DataSet, GenerationIsRepeatable) {
  // The sounds and the database come out byte for byte as the build wrote them,
  // and so do the pictures of an animation rendered again.
  for (const Resource& r : MakeAudioResources()) EXPECT_EQ(r.data, Item("AUDIO.DLL", r.name)) << r.name;
  for (const AnimationSpec& s : AnimationSpecs())
    if (s.ax2 == "RUN.AX2" || s.ax2 == "LeftJump.AX2") {
      BuiltAnimation b = BuildAnimation(s);
      EXPECT_EQ(EncodeAx2(b.ax2), Item("VIDEO.DLL", s.ax2));
      EXPECT_EQ(EncodeBx2(b.sheet, pal::kTransparent), Item("VIDEO.DLL", s.sheet));
    }
}

TEST(DataSet, TheMusicIsThreeTracksOfAboutAMinuteThatTheGameFindsAndPlays) {
  platform::SetDataFolder(DataDir());
  for (int track = 1; track <= kMusicTracks; ++track) {
    const std::optional<std::string> path = platform::FindMusicTrack(track);
    ASSERT_TRUE(path) << track;
    // As the build wrote it, byte for byte.
    std::ifstream f(*path, std::ios::binary);
    const Bytes written((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const std::vector<std::int16_t> pcm = MakeMusicTrack(track);
    EXPECT_EQ(written, EncodeFlac(pcm)) << *path;
    const double seconds = double(pcm.size()) / 2 / kMusicRate;
    EXPECT_GT(seconds, 55.0) << track;
    EXPECT_LT(seconds, 80.0) << track;
  }
  EXPECT_FALSE(platform::FindMusicTrack(kMusicTracks + 1));
  // The player decodes the first one through a device.
  platform::NullAudioDevice device;
  platform::MusicPlayer music;
  ASSERT_EQ(music.Play(&device, 1), platform::MusicResult::kPlaying);
  for (int i = 0; i < 500 && music.QueuedFrames() < 4096; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  const std::vector<float> heard = device.Render(4096);
  float peak = 0;
  for (float v : heard) peak = std::max(peak, std::fabs(v));
  EXPECT_GT(peak, 0.01f);
  music.Stop();
  platform::SetDataFolder("");
}

}  // namespace
}  // namespace assetgen

// The game's own loader reads every description of the animation table.
#include "soccer/animation/MatchAnimations.h"
#include "soccer/graphics/Library.h"

namespace assetgen {
namespace {

TEST(DataSet, TheGamesLoaderReadsEveryAnimation) {
  CLibrary video((DataDir() + "/VIDEO.DLL").c_str());
  std::vector<std::string> names{"FLAG.AX2"};
  for (const MatchAnimationInfo& info : g_MatchAnimationTable) {
    names.push_back(info.ax2);
    EXPECT_FALSE(Item("VIDEO.DLL", info.sheet).empty()) << info.sheet;
  }
  for (const std::string& name : names) {
    CAnimation a;
    const char* why = nullptr;
    EXPECT_TRUE(LoadAnimation(a, video, name.c_str(), nullptr, &why)) << name << ": " << (why ? why : "");
    EXPECT_TRUE(a.IsValid()) << name;
  }
}

}  // namespace
}  // namespace assetgen

#include "soccer/match/TeamDatabase.h"
#include "soccer/match/TeamParser.h"

namespace assetgen {
namespace {

TEST(DataSet, TeamDatabaseOffersItsTeamsToTheGame) {
  const std::string path = DataDir() + "/SOCCER.SDB";
  std::vector<TeamCatalogueEntry> catalogue;
  ASSERT_TRUE(ScanTeamCatalogue(path, catalogue));
  EXPECT_GE(catalogue.size(), 16u);
  for (const TeamCatalogueEntry& e : catalogue) {
    CTeamParser team;
    EXPECT_TRUE(team.ParseAt(path, e.m_offset)) << e.m_name;
    EXPECT_GE(team.Players().size(), 16u) << e.m_name;
  }
  // The match set-up takes its referee from the file's "REF" team.
  CTeamParser referees;
  ASSERT_TRUE(referees.Parse(path, "REF"));
  EXPECT_GE(referees.Players().size(), 3u);
}

}  // namespace
}  // namespace assetgen

// The game's own picture and palette loaders on a display of the kind the game uses.
#include "soccer/graphics/Display.h"
#include "soccer/graphics/Surface.h"

namespace assetgen {
namespace {

platform::WindowHandle g_window = 1;

TEST(DataSet, TheGamesLoadersReadEveryPictureAndTheAnimationsOnTheirSheets) {
  ASSERT_EQ(g_DirectDraw.Create(g_window, 0x13), platform::DD_OK);
  ASSERT_EQ(g_DirectDraw->SetDisplayMode(640, 480, 8), platform::DD_OK);
  CLibrary video((DataDir() + "/VIDEO.DLL").c_str());
  EXPECT_EQ(g_Palette.Load(video, "PALETTE.ACT", g_DirectDraw), platform::DD_OK);
  std::vector<std::string> pictures{"FIELD0.BX2", "FIELD1.BX2", "FIELD2.BX2", "FIELD3.BX2", "STATIC.BX2",
                                    "GAMEPAUSED.BX2", "SPLASH.BX2", "YellowCard.bx2"};
  for (const std::string& name : pictures) {
    CBitmapSurface picture(video, name.c_str());
    EXPECT_EQ(picture.Create(g_DirectDraw), platform::DD_OK) << name;
    EXPECT_EQ(picture.m_kind, CBitmapSurface::kBx2Compressed) << name;
  }
  std::vector<std::pair<std::string, std::string>> animations{{"FLAG.AX2", "FLAG.BX2"}};
  for (const MatchAnimationInfo& info : g_MatchAnimationTable) animations.emplace_back(info.ax2, info.sheet);
  for (const auto& [ax2, sheetName] : animations) {
    CBitmapSurface sheet(video, sheetName.c_str());
    ASSERT_EQ(sheet.Create(g_DirectDraw), platform::DD_OK) << sheetName;
    EXPECT_EQ(sheet.m_colorKey, pal::kTransparent) << sheetName;
    CAnimation a;
    ASSERT_TRUE(LoadAnimation(a, video, ax2.c_str(), &sheet)) << ax2;
    EXPECT_TRUE(a.IsValid()) << ax2;
    for (std::uint32_t i = 0; i < a.GetFrameCount() * a.GetDirectionCount(); ++i) ASSERT_TRUE(a.GetVisualAt(i)->IsValid()) << ax2;
  }
  g_Palette.Release();
  g_DirectDraw.Release();
}

}  // namespace
}  // namespace assetgen

// The game's animation cursor carries the figures the way the actions expect.
#include "soccer/animation/AnimPos.h"
#include "soccer/geometry/Vector3.h"

namespace assetgen {
namespace {

TEST(DataSet, TheGamesCursorCarriesTheFigures) {
  CLibrary video((DataDir() + "/VIDEO.DLL").c_str());
  auto play = [&](const char* name, double ms, double scale) {
    CAnimation a;
    EXPECT_TRUE(LoadAnimation(a, video, name, nullptr)) << name;
    // Facing up the pitch: forward is +y, the figure's left is -x.
    CAnimPos cursor(&a, 0.0, 1.0, 0, scale);
    Vector3 p;
    for (double t = 0; t < ms; t += 16) cursor.Advance(16, p);
    return p;
  };
  Vector3 run = play("RUN.AX2", 960, 1.0);
  EXPECT_NEAR(run.y, 8.0 * 0.96, 0.6);
  EXPECT_NEAR(run.x, 0.0, 1e-9);
  // At half the speed the cursor plays twice as slowly.
  EXPECT_NEAR(play("RUN.AX2", 960, 2.0).y, 4.0 * 0.96, 0.6);
  EXPECT_NEAR(play("WALKWB.AX2", 2000, 1.0).y, 4.0, 0.3);
  EXPECT_LT(play("LEFTMOVE.AX2", 1000, 1.0).x, -1.5);
  EXPECT_GT(play("RIGHTMOVE.AX2", 1000, 1.0).x, 1.5);
  // Played through (as the feint choice does), the turns end forward and to their side.
  Vector3 left = play("TURNLEFT.AX2", 5000, 0.7), right = play("TURNRIGHT.AX2", 5000, 0.7);
  EXPECT_GT(left.y, 0.5);
  EXPECT_LT(left.x, -0.5);
  EXPECT_GT(right.x, 0.5);
  // The left dive carries the keeper to his left.
  EXPECT_LT(play("LeftJump.AX2", 3000, 1.0).x, -1.5);
  EXPECT_GT(play("RightJump.AX2", 3000, 1.0).x, 1.5);
  // Nothing lifts a figure off the ground: heights are drawn into the pictures.
  EXPECT_EQ(play("HEADSHOT.AX2", 3000, 1.0).z, 0.0);
}

}  // namespace
}  // namespace assetgen
