// The palette, the interface sheet, the teams and the sounds, checked against
// what the game does with them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>

#include "platform/sound/WaveFile.h"
#include "soccer/match/MatchPictures.h"
#include "soccer/geometry/Projection.h"
#include "soccer/match/TeamDatabase.h"
#include "soccer/match/TeamParser.h"
#include "tools/assetgen/Interface.h"
#include "tools/assetgen/Palette.h"
#include "tools/assetgen/Sounds.h"
#include "tools/assetgen/Teams.h"

namespace assetgen {
namespace {

double Distance(const Rgb& e, const ::Rgb& c) { return std::sqrt((e.r - c.r) * (e.r - c.r) + (e.g - c.g) * (e.g - c.g) + (e.b - c.b) * (e.b - c.b)); }

TEST(Palette, EveryShadeOfEveryColourSetFindsACloseColour) {
  const Palette p = MatchPalette();
  auto check = [&](const ColourRamp& ramp) {
    for (int i = 0; i < 16; ++i) {
      const double t = i / 15.0;
      const ::Rgb c{ramp.dark.r * (1 - t) + ramp.light.r * t, ramp.dark.g * (1 - t) + ramp.light.g * t,
                    ramp.dark.b * (1 - t) + ramp.light.b * t};
      int n = FindNearest(p, c);
      ASSERT_GE(n, 0);
      EXPECT_LT(Distance(p[std::size_t(n)], c), 24.0) << ramp.name << " shade " << i;
    }
  };
  for (const auto& r : g_KitColours) check(r);
  for (const auto& r : g_SkinColours) check(r);
  for (const auto& r : g_HairColours) check(r);
  // The card colours of the referee.
  EXPECT_GT(p[pal::kYellowCard].r, 200);
  EXPECT_GT(p[pal::kYellowCard].g, 180);
  EXPECT_LT(p[pal::kYellowCard].b, 60);
  EXPECT_GT(p[pal::kRedCard].r, 180);
  EXPECT_LT(p[pal::kRedCard].g, 60);
}

TEST(Palette, FigureTablesRecolourOnlyTheRuns) {
  const Palette p = MatchPalette();
  auto t = FigureTable(p, 7, 0, 3, 1, 5);
  for (int i = 0; i < 256; ++i) {
    if (i >= pal::kShirt && i < pal::kRunEnd) {
      EXPECT_LT(t[std::size_t(i)], 254) << i;
    } else {
      EXPECT_EQ(t[std::size_t(i)], i) << i;
    }
  }
  // A white shirt runs from near (32, 32, 32) to white.
  EXPECT_LT(Distance(p[t[pal::kShirt]], ::Rgb{32, 32, 32}), 20.0);
  EXPECT_GT(p[t[pal::kShirt + 15]].r, 230);
}

TEST(StaticSheet, EveryImageTheGameCutsHasContent) {
  StaticSheet s = MakeStaticSheet();
  // The rectangles the game uses, as its match view and marker tables give them.
  const Rect used[] = {{205, 30, 233, 45}, {205, 46, 233, 61}, {205, 62, 233, 77}, {205, 78, 233, 93}, {527, 14, 591, 81},
                       {236, 30, 251, 38}, {236, 40, 251, 48}, {236, 67, 251, 75}, {236, 67, 251, 83}, {236, 50, 251, 58},
                       {236, 50, 251, 66}, {257, 30, 265, 45}, {257, 30, 275, 45}, {267, 30, 275, 45}, {259, 50, 274, 66},
                       {259, 69, 274, 85}, {277, 30, 289, 46}, {190, 81, 202, 94}};
  for (const Rect& r : used) {
    ASSERT_LE(r.right, s.image.Width());
    ASSERT_LE(r.bottom, s.image.Height());
    int drawn = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) drawn += s.image.At(x, y) != pal::kTransparent;
    EXPECT_GT(drawn, r.Width() * r.Height() / 6) << r.left << "," << r.top;
  }
  // The match view draws the panel at the view's corner and writes on it in
  // white from column 15: the two score lines and the clock (rows 10-57) stand
  // on one plain colour.
  {
    const std::uint8_t plain = s.image.At(527 + 15, 14 + 10);
    for (int y = 10; y < 58; ++y)
      for (int x = 15; x < 62; ++x) ASSERT_EQ(s.image.At(527 + x, 14 + y), plain) << x << "," << y;
  }
  // The goal pictures are about 174 pixels wide at their goal lines, and
  // their anchors are the projected goal positions.
  int goals = 0;
  for (const SheetImage& im : s.images)
    if (im.name.rfind("goal", 0) == 0) {
      ++goals;
      EXPECT_NEAR(im.rect.Width(), 178, 8) << im.name;
    }
  EXPECT_EQ(goals, 3);
}

TEST(StaticSheet, GoalPicturesStandOnTheGoalMouthsWhereTheGameCutsThem) {
  StaticSheet s = MakeStaticSheet();
  struct Goal {
    const char* name;
    ::SheetImage game;
    double spriteY;    // the goal sprite's position on the long axis
    double line;       // the goal box's line (0.3 m behind the goal line)
    double width;      // the goal box's width
    bool posts;        // the net behind the far goal has none
  };
  const Goal goals[] = {{"goal near", ::SheetImage::kGoalNear, 0.0, -0.3, 12.8, true},
                        {"goal far", ::SheetImage::kGoalFar, 100.0, 100.3, 15.2, true},
                        {"goal far net", ::SheetImage::kGoalFarNet, 103.3, 100.3, 15.2, false}};
  for (const Goal& g : goals) {
    SCOPED_TRACE(g.name);
    auto it = std::find_if(s.images.begin(), s.images.end(), [&](const SheetImage& im) { return im.name == g.name; });
    ASSERT_NE(it, s.images.end());
    // The match cuts the rectangle and anchor it knows.
    const ::SheetRect cut = ::SheetImageRect(g.game);
    EXPECT_EQ(it->rect.left, cut.left);
    EXPECT_EQ(it->rect.top, cut.top);
    EXPECT_EQ(it->rect.right, cut.right);
    EXPECT_EQ(it->rect.bottom, cut.bottom);
    EXPECT_EQ(it->anchorX, cut.hotX);
    EXPECT_EQ(it->anchorY, cut.hotY);
    if (!g.posts) continue;
    // Drawn at the projected sprite position, the posts and the crossbar
    // stand where the projection puts the goal box's corners.
    const ::PicturePoint origin = ::PitchToPicture(Vector3(0, g.spriteY, 0));
    auto drawnAt = [&](double x, double z) {
      const ::PicturePoint p = ::PitchToPicture(Vector3(x, g.line, z));
      const int sx = it->rect.left + it->anchorX + p.x - origin.x, sy = it->rect.top + it->anchorY + p.y - origin.y;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int qx = sx + dx, qy = sy + dy;
          if (qx >= it->rect.left && qx < it->rect.right && qy >= it->rect.top && qy < it->rect.bottom &&
              s.image.At(qx, qy) == pal::kWhite)
            return true;
        }
      return false;
    };
    for (double z : {0.2, 2.4, 4.6}) {
      EXPECT_TRUE(drawnAt(-g.width / 2, z)) << z;
      EXPECT_TRUE(drawnAt(g.width / 2, z)) << z;
    }
    for (double x : {-g.width / 4, 0.0, g.width / 4}) EXPECT_TRUE(drawnAt(x, 4.8768)) << x;
    // Nothing of the goal stands in the middle of its mouth.
    const ::PicturePoint mid = ::PitchToPicture(Vector3(0, g.line, 2.0));
    EXPECT_NE(s.image.At(it->rect.left + it->anchorX + mid.x - origin.x, it->rect.top + it->anchorY + mid.y - origin.y), pal::kWhite);
  }
}

TEST(Teams, DatabaseOfInventedTeamsParsesAndPlays) {
  std::vector<sdbwriter::Team> teams = MakeTeams();
  std::string path = (std::filesystem::temp_directory_path() / "assetgen-teams-test.sdb").string();
  sdbwriter::Writer w;
  for (const auto& t : teams) w.AddTeam(t);
  ASSERT_TRUE(w.Write(path));
  std::vector<TeamCatalogueEntry> catalogue;
  ASSERT_TRUE(ScanTeamCatalogue(path, catalogue));
  EXPECT_GE(catalogue.size(), 16u);

  const std::set<std::string> formations = {"1433", "1442", "1523", "1532", "1541", "1613", "1622", "1631"};
  std::set<std::string> ids;
  double strongest = 0, weakest = 100;
  // The kit clash rule only ever changes team 1, never the referee: no kit
  // of any team has the referees' shirt colour.
  const auto ref = std::find_if(teams.begin(), teams.end(), [](const sdbwriter::Team& t) { return t.identifier == "REF"; });
  ASSERT_NE(ref, teams.end());
  for (const auto& t : teams) {
    if (&t == &*ref) continue;
    for (const auto& k : {t.homeKit, t.homeKeeperKit, t.awayKit, t.awayKeeperKit}) {
      EXPECT_NE(k.shirt, ref->homeKit.shirt) << t.name;
    }
  }
  for (const auto& t : teams) {
    SCOPED_TRACE(t.name);
    CTeamParser parser;
    ASSERT_TRUE(parser.Parse(path, t.identifier));
    EXPECT_EQ(parser.Name(), t.name);
    EXPECT_TRUE(ids.insert(t.identifier).second);
    EXPECT_EQ(t.identifier.size(), 3u);
    if (t.identifier == "REF") {
      EXPECT_EQ(t.name, "Referees");
      EXPECT_GE(t.players.size(), 3u);
      continue;
    }
    EXPECT_GE(t.players.size(), 16u);
    EXPECT_LE(t.players.size(), 22u);
    EXPECT_NE(t.homeKit.shirt, t.awayKit.shirt);
    EXPECT_NE(t.homeKeeperKit.shirt, t.homeKit.shirt);
    EXPECT_NE(t.awayKeeperKit.shirt, t.awayKit.shirt);
    std::string f;
    for (auto b : t.formation) f += char('0' + b);
    EXPECT_EQ(formations.count(f), 1u) << f;
    EXPECT_EQ(t.players[0].function, sdbwriter::kGoalkeeper);
    // The line-up is the list's order: keeper, then defence, midfield and
    // attack in the formation's numbers; their functions say the same.
    for (std::size_t i = 0, line = 0, left = 1; i < 11; ++i, --left) {
      while (left == 0) left = t.formation[++line];
      EXPECT_EQ(t.players[i].function, line) << i;
    }
    // Every player comes back from the game's parser as written.
    ASSERT_EQ(parser.Players().size(), t.players.size());
    for (std::size_t i = 0; i < t.players.size(); ++i) {
      const SdbPlayerRecord& r = parser.Players()[i];
      EXPECT_EQ(r.Name(), t.players[i].name);
      EXPECT_EQ(r.m_number, t.players[i].number);
      EXPECT_EQ(r.m_function, t.players[i].function);
      EXPECT_EQ(r.m_defence, t.players[i].defence);
    }
    std::set<int> numbers;
    std::set<std::string> names;
    double sum = 0;
    for (const auto& p : t.players) {
      EXPECT_TRUE(numbers.insert(p.number).second);
      EXPECT_TRUE(names.insert(p.name).second);
      EXPECT_LT(p.skin, 4);
      EXPECT_LT(p.hair, 6);
      for (int v : {p.speed, p.acceleration, p.dribbleSpeed, p.shooting, p.groundPasses, p.airPasses, p.dribbling, p.defence}) {
        EXPECT_LE(v, 100);
        sum += v;
      }
    }
    double avg = sum / (8.0 * t.players.size());
    strongest = std::max(strongest, avg);
    weakest = std::min(weakest, avg);
  }
  // Strong and weak teams.
  EXPECT_GT(strongest - weakest, 25.0);
  std::remove(path.c_str());
}

// The names are drawn in one fixed order, so that every compiler makes the
// same database (the recorded matches name the players who score).
TEST(Teams, PlayerNamesAreTheSameWhicheverCompilerMadeThem) {
  const std::vector<sdbwriter::Team> teams = MakeTeams();
  ASSERT_FALSE(teams.empty());
  ASSERT_GE(teams[0].players.size(), 3u);
  EXPECT_EQ(teams[0].identifier + ": " + teams[0].players[0].name + ", " + teams[0].players[1].name + ", " +
                teams[0].players[2].name,
            "ALD: Aron Werek, Wim Nordek, Milo Riner");
}

TEST(Sounds, TheSetupSoundsHaveTheSetupLibrarysOwnFormatsAndSizes) {
  const struct {
    const char* name;
    std::size_t bytes;
    platform::PcmFormat format;
    std::size_t data;
  } expected[] = {
      {"DIALOG1.WAV", 7120, {platform::SampleType::kU8, 1, 11025}, 7062},
      {"DIALOG2.WAV", 1292, {platform::SampleType::kU8, 1, 11025}, 1234},
      {"DIALOG3.WAV", 13468, {platform::SampleType::kS16, 1, 11025}, 13424},
      {"HOVERSEL.WAV", 3462, {platform::SampleType::kS16, 1, 22050}, 1362},
  };
  const std::vector<SetupSound> sounds = MakeSetupSounds();
  ASSERT_EQ(sounds.size(), std::size(expected));
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    EXPECT_EQ(sounds[i].name, expected[i].name);
    EXPECT_EQ(sounds[i].wav.size(), expected[i].bytes) << expected[i].name;
    platform::WaveFile wave;
    ASSERT_TRUE(platform::ReadWaveFile(sounds[i].wav, &wave)) << expected[i].name;
    EXPECT_EQ(wave.format, expected[i].format) << expected[i].name;
    EXPECT_EQ(wave.data.size(), expected[i].data) << expected[i].name;
    // Audible over most of its length.
    int loud = 0;
    for (std::uint8_t b : wave.data) loud += b != (wave.format.type == platform::SampleType::kU8 ? 128 : 0);
    EXPECT_GT(loud, int(wave.data.size() / 4)) << expected[i].name;
  }
}

TEST(Sounds, EverySoundIsThereAudibleAndLoopsJoinCleanly) {
  std::vector<Sound> sounds = MakeSounds();
  std::set<std::string> names;
  for (const Sound& s : sounds) {
    SCOPED_TRACE(s.name);
    names.insert(s.name);
    ASSERT_GT(s.samples.size(), 1000u);
    int peak = 0, step = 0;
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
      peak = std::max(peak, std::abs(int(s.samples[i])));
      if (i) step = std::max(step, std::abs(s.samples[i] - s.samples[i - 1]));
    }
    EXPECT_GT(peak, 32767 / 3);
    // The game plays the chants and the goal cheer looping (with a lifetime)
    // and the crowd beds looping for the whole match.
    const bool played = s.name.rfind("CHANT", 0) == 0 || s.name == "GOAL.WAV" || s.name.rfind("AMBIENT", 0) == 0;
    EXPECT_EQ(s.loops, played);
    // Looping sounds join without a click: the jump from the last sample to
    // the first is no bigger than the sound's own steps.
    if (s.loops) {
      EXPECT_LE(std::abs(s.samples.front() - s.samples.back()), step);
    }
    // And the others start and end quietly.
    if (!s.loops) {
      EXPECT_LT(std::abs(int(s.samples.front())), 2000);
      EXPECT_LT(std::abs(int(s.samples.back())), 2000);
    }
  }
  for (const char* n : {"KICK1.WAV", "KICK2.WAV", "KICK3.WAV", "KICK4.WAV", "CHANT1.WAV", "CHANT2.WAV", "CHANT3.WAV", "CHANT4.WAV",
                        "GOAL.WAV", "MISS.WAV", "BOO.WAV", "WHISTLE.WAV", "OOH.WAV", "DIALOG1.WAV", "DIALOG2.WAV", "DIALOG3.WAV",
                        "AMBIENT1.WAV", "AMBIENT2.WAV"})
    EXPECT_EQ(names.count(n), 1u) << n;
  // What they are named: the whistle is a high tone, a kick a low thump,
  // the boos low voices, a chant voices in the range of song.
  auto band = [&](const char* name, double freq) {
    for (const Sound& s : sounds)
      if (s.name == name) {
        // Goertzel filter over 2048 samples from 0.1 s in.
        std::size_t at = std::min<std::size_t>(s.samples.size() - 2048, kSampleRate / 10);
        double k = 2 * std::cos(2 * 3.14159265358979 * freq / kSampleRate), s1 = 0, s2 = 0;
        for (std::size_t i = at; i < at + 2048; ++i) {
          double v = s.samples[i] / 32768.0 + k * s1 - s2;
          s2 = s1;
          s1 = v;
        }
        return std::sqrt(s1 * s1 + s2 * s2 - k * s1 * s2);
      }
    ADD_FAILURE() << name;
    return 0.0;
  };
  EXPECT_GT(band("WHISTLE.WAV", 2900), 5 * band("WHISTLE.WAV", 500));
  EXPECT_GT(band("KICK1.WAV", 120), 5 * band("KICK1.WAV", 2900));
  EXPECT_GT(band("BOO.WAV", 150), 3 * band("BOO.WAV", 2000));
  EXPECT_GT(band("CHANT1.WAV", 500), 3 * band("CHANT1.WAV", 4000));
  // A kick is short; the crowd beds are long.
  for (const Sound& s : sounds) {
    if (s.name.rfind("KICK", 0) == 0) {
      EXPECT_LT(s.samples.size(), kSampleRate / 2);
    }
    if (s.name.rfind("AMBIENT", 0) == 0) {
      EXPECT_GE(s.samples.size(), kSampleRate * 10);
    }
  }
}

}  // namespace
}  // namespace assetgen
