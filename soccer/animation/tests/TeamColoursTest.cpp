/*
 * Checks the mapping of palette indices to team colours: nearest colour search, ramps, kits, skin
 * and hair, the whole-palette tables and the change of kit when shirts clash. Most tests start
 * from an identity table, apply one or more steps and compare single entries or whole runs with
 * values worked out by hand. The runs are 16 entries long: shirt from 16, skin from 32, shorts
 * from 48, socks from 64 and hair from 80. A grey palette makes an index equal to its brightness,
 * so expected results can be computed directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "soccer/animation/TeamColours.h"

namespace {

// A palette of 256 entries, 4 bytes each (r, g, b, flags).
struct TestPalette {
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(256 * 4, 0);

  void Set(int i, int r, int g, int b) {
    bytes[4 * i] = std::uint8_t(r);
    bytes[4 * i + 1] = std::uint8_t(g);
    bytes[4 * i + 2] = std::uint8_t(b);
  }
  // The end is exclusive, so 253 is the highest index that can be chosen. The range points into
  // bytes, so the palette must outlive it.
  PaletteRange Match() const { return {bytes.data(), 0, 254}; }
};

// Entry i is the grey (i, i, i), so the nearest index of a grey is its value
// rounded, halves going down (the lower index wins a tie).
TestPalette GreyPalette() {
  TestPalette p;
  for (int i = 0; i < 256; ++i) p.Set(i, i, i, i);
  return p;
}

// 100.5 gives ceil(100.0) = 100, while 100.6 gives ceil(100.1) = 101.
int RoundHalfDown(double v) { return int(std::ceil(v - 0.5)); }

TEST(TeamColours, FindNearestTiesRangeAndEmpty) {
  TestPalette p;
  for (int i = 0; i < 256; ++i) p.Set(i, 200, 100, 50);
  p.Set(3, 10, 10, 10);
  p.Set(7, 10, 10, 10);
  p.Set(254, 0, 0, 0);
  p.Set(255, 0, 0, 0);
  EXPECT_EQ(FindNearest({10, 10, 10}, p.Match()), 3);
  EXPECT_EQ(FindNearest({0, 0, 0}, p.Match()), 3);  // 254 and 255 are outside the range
  // Starting at 4 leaves out entry 3, and ending at 256 lets in the exact blacks 254 and 255, of
  // which the lower wins.
  EXPECT_EQ(FindNearest({0, 0, 0}, {p.bytes.data(), 4, 256}), 254);
  // An empty range and a null palette both give -1 instead of an index.
  EXPECT_EQ(FindNearest({0, 0, 0}, {p.bytes.data(), 10, 10}), -1);
  EXPECT_EQ(FindNearest({0, 0, 0}, {nullptr, 0, 254}), -1);
}

TEST(TeamColours, WhiteShirtRampEndsAtDarkAndLightAndLeavesTheRestAlone) {
  TestPalette p;
  for (int i = 0; i < 256; ++i) p.Set(i, 200, 100, 50);
  p.Set(5, 32, 32, 32);
  p.Set(100, 255, 255, 255);
  p.Set(254, 255, 255, 255);  // exact, but never chosen
  p.Set(255, 32, 32, 32);
  ColourTable table = IdentityTable();
  ApplyKit(Kit{7, 7, 7, 0}, p.Match(), table);
  EXPECT_EQ(table[16], 5);
  EXPECT_EQ(table[31], 100);
  // 15 and 96 are the neighbours just outside the runs, so they catch a ramp that writes one entry
  // too far.
  EXPECT_EQ(table[15], 15);
  EXPECT_EQ(table[96], 96);
  for (int i = 16; i < 96; ++i) {
    EXPECT_NE(table[i], 254) << i;
    EXPECT_NE(table[i], 255) << i;
  }
}

TEST(TeamColours, RampInterpolatesAcrossTheRun) {
  const TestPalette p = GreyPalette();
  ColourTable table = IdentityTable();
  ApplyRamp(table, p.Match(), 16, 32, {32, 32, 32}, {255, 255, 255});
  for (int k = 0; k < 16; ++k) {
    // 16 entries make 15 steps, so both end colours are reached exactly. For k = 1, 32 + 223 / 15
    // = 46.87 gives 47; for k = 15, 255 is held to 253, the last index in range.
    const int expected = std::min(RoundHalfDown(32.0 + 223.0 * k / 15.0), 253);
    EXPECT_EQ(table[16 + k], expected) << k;
  }
}

TEST(TeamColours, KitWritesOnlyTheKitRunsSkinAndHairOnlyTheirs) {
  const TestPalette p = GreyPalette();
  ColourTable kit = IdentityTable();
  ApplyKit(Kit{7, 0, 3, 0}, p.Match(), kit);  // white shirt, black shorts, blue socks
  // Starting from a copy of the kit table shows what the second call alone changes.
  ColourTable figure = kit;
  ApplySkinAndHair(figure, p.Match(), 1, 2);
  const ColourTable identity = IdentityTable();
  for (int i = 0; i < 256; ++i) {
    const bool kitRun = (i >= 16 && i < 32) || (i >= 48 && i < 80);
    const bool ownRun = (i >= 32 && i < 48) || (i >= 80 && i < 96);
    if (!kitRun) {
      EXPECT_EQ(kit[i], identity[i]) << i;
    }
    if (!ownRun) {
      EXPECT_EQ(figure[i], kit[i]) << i;
    }
  }
  // Black shorts run from (0,0,0) to (64,64,64); skin "black" starts at (50,25,10).
  EXPECT_EQ(kit[48], 0);
  EXPECT_EQ(kit[63], 64);
  // The grey nearest to a mixed colour by squared distance is the mean of its channels: 85 / 3 =
  // 28.33, so 28.
  EXPECT_EQ(figure[32], RoundHalfDown((50 + 25 + 10) / 3.0));
}

TEST(TeamColours, BytesOutsideTheirSetFallBackToEntryZero) {
  const TestPalette p = GreyPalette();
  ColourTable outside = IdentityTable(), zero = IdentityTable();
  // Every value here lies past its set, for instance 8 where 7 is still white, so the result must
  // match a table made with zeros throughout.
  ApplyKit(Kit{8, 200, 255, 0}, p.Match(), outside);
  ApplySkinAndHair(outside, p.Match(), 4, 6);
  ApplyKit(Kit{0, 0, 0, 0}, p.Match(), zero);
  ApplySkinAndHair(zero, p.Match(), 0, 0);
  EXPECT_EQ(outside, zero);
}

TEST(TeamColours, WholePaletteTables) {
  const TestPalette p = GreyPalette();
  BuildPaletteTables(p.Match());
  // Halfway to black: the exact halves go to the lower index.
  EXPECT_EQ(g_DarkTable[0], 0);
  EXPECT_EQ(g_DarkTable[200], 100);
  // Half of 201 is 100.5, which goes down to 100, the same index as for 200.
  EXPECT_EQ(g_DarkTable[201], 100);
  EXPECT_EQ(g_DarkTable[255], 127);
  // Washed out: 0.7 * (i / 2 + 128) + 0.3 * i = 0.65 i + 89.6, at most 253.
  for (int i : {0, 1, 100, 200, 255}) {
    // For i = 200 this is 219.6, so 220; for i = 255 it is 255.35, which the range limits to 253.
    EXPECT_EQ(g_GoalTable[i], std::min(RoundHalfDown(0.65 * i + 89.6), 253)) << i;
  }
  // The transparent colour stays transparent through both.
  EXPECT_EQ(g_DarkTable[254], 254);
  // By the formula above, 254 would come to 254.7 and end at 253, so this entry has to be exempt
  // from it.
  EXPECT_EQ(g_GoalTable[254], 254);
}

TEST(TeamColours, TeamRefereeAndPlayerTables) {
  const TestPalette p = GreyPalette();
  const TeamKits kits{{7, 7, 7, 0}, {0, 0, 0, 0}, {1, 1, 1, 0}, {2, 2, 2, 0}};
  const TeamTables team = BuildTeamTables(kits, p.Match());
  // The white ramp ends at 255, but the match range stops at 253.
  EXPECT_EQ(team.field[31], 253);  // white shirt
  EXPECT_EQ(team.keeper[31], 64);  // black shirt
  EXPECT_EQ(team.field[32], 32);   // skin run untouched
  EXPECT_EQ(BuildRefereeTable(kits, p.Match()), team.field);
  const ColourTable player = BuildPlayerTable(team.keeper, p.Match(), 0, 1);
  // Adding skin and hair leaves the shirt run of the team table as it was.
  EXPECT_EQ(player[31], 64);
  EXPECT_EQ(player[95], 230);  // white hair's light end
}

struct ClashCase {
  const char* name;
  Kit home0, home1;
  bool team1OnPitch;
  bool clash;
};

TEST(TeamColours, KitClash) {
  // Only equal shirts count as a clash, whatever the shorts, and only while team 1 has somebody on
  // the pitch.
  const ClashCase cases[] = {
      {"same red shirts, different shorts", {1, 0, 0, 0}, {1, 7, 7, 0}, true, true},
      {"different shirts, same shorts", {1, 3, 3, 0}, {2, 3, 3, 0}, true, false},
      {"same shirts, nobody of team 1 on the pitch", {1, 0, 0, 0}, {1, 0, 0, 0}, false, false},
  };
  const TestPalette p = GreyPalette();
  for (const ClashCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TeamKits team0{c.home0, {0, 0, 0, 0}, {7, 7, 7, 0}, {6, 6, 6, 0}};
    const TeamKits team1{c.home1, {5, 5, 5, 0}, {7, 4, 0, 0}, {6, 2, 7, 0}};
    const TeamTables tables = BuildTeamTables(team1, p.Match());
    ColourTable keeper = BuildPlayerTable(tables.keeper, p.Match(), 2, 3);
    ColourTable field = BuildPlayerTable(tables.field, p.Match(), 1, 5);
    ColourTable reserve = BuildPlayerTable(tables.field, p.Match(), 3, 4);
    const ColourTable keeperBefore = keeper, fieldBefore = field, reserveBefore = reserve;
    std::vector<ColourTable*> onPitch;
    // The keeper's table goes first: the first table on the pitch is expected to get the away
    // keeper kit, the others and the bench the away field kit. An empty list means that nobody is
    // on the pitch.
    if (c.team1OnPitch) onPitch = {&keeper, &field};
    ColourTable* bench[] = {&reserve};
    EXPECT_EQ(ApplyKitClash(team0, team1, onPitch, bench, p.Match()), c.clash);
    if (!c.clash) {
      EXPECT_EQ(keeper, keeperBefore);
      EXPECT_EQ(field, fieldBefore);
      EXPECT_EQ(reserve, reserveBefore);
      continue;
    }
    // The expected tables start from the copies taken before the call, so skin and hair carry over
    // and only the kit runs are rewritten.
    ColourTable expectKeeper = keeperBefore, expectField = fieldBefore, expectReserve = reserveBefore;
    ApplyKit(team1.awayKeeper, p.Match(), expectKeeper);
    ApplyKit(team1.awayField, p.Match(), expectField);
    ApplyKit(team1.awayField, p.Match(), expectReserve);
    EXPECT_EQ(keeper, expectKeeper);
    EXPECT_EQ(field, expectField);
    EXPECT_EQ(reserve, expectReserve);
    // Skin and hair runs keep the player's own colours.
    for (int i = 32; i < 48; ++i) EXPECT_EQ(field[i], fieldBefore[i]);
    for (int i = 80; i < 96; ++i) EXPECT_EQ(keeper[i], keeperBefore[i]);
    // Guards against a comparison that passes because nothing changed: the away shirt must really
    // differ from the home one.
    EXPECT_NE(field[16], fieldBefore[16]);
  }
}

}  // namespace
