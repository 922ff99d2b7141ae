/*
 * Recolours player figures by rewriting runs of a 256-entry palette index table. A colour byte
 * picks a ramp from one of the constant colour sets, the ramp is spread over the part's run, and
 * each step becomes the index of the nearest palette entry. Team and referee tables start as the
 * identity and take a kit; player tables are copies of those with skin and hair added, so the team
 * tables come first. The kit clash then rewrites finished player tables in place.
 * BuildPaletteTables fills the two shared whole-palette tables.
 */
#include "soccer/animation/TeamColours.h"

#include <algorithm>

const std::array<ColourRamp, 8> g_KitColours = {{
    {"black", {0, 0, 0}, {64, 64, 64}},
    {"red", {32, 0, 0}, {255, 0, 0}},
    {"green", {0, 32, 0}, {0, 255, 0}},
    {"blue", {0, 0, 32}, {0, 0, 255}},
    {"cyan", {0, 32, 32}, {0, 255, 255}},
    {"magenta", {32, 0, 32}, {255, 0, 255}},
    {"yellow", {32, 32, 0}, {255, 255, 0}},
    {"white", {32, 32, 32}, {255, 255, 255}},
}};

const std::array<ColourRamp, 4> g_SkinColours = {{
    {"white", {75, 50, 20}, {230, 155, 90}},
    {"black", {50, 25, 10}, {140, 75, 30}},
    {"brown", {64, 37, 15}, {185, 115, 60}},
    {"yellow", {75, 65, 20}, {255, 210, 90}},
}};

const std::array<ColourRamp, 6> g_HairColours = {{
    {"black", {35, 18, 7}, {51, 26, 11}},
    {"white", {18, 18, 18}, {230, 230, 230}},
    {"gray", {18, 18, 18}, {160, 160, 160}},
    {"yellow", {181, 115, 29}, {246, 243, 148}},
    {"brown", {32, 32, 16}, {64, 64, 24}},
    {"red", {128, 64, 16}, {255, 128, 24}},
}};

// ApplyPart indexes this array by FigurePartIndex, so the order must match that enum. The runs
// adjoin without overlap from 16 to 95, which lets a kit be rewritten later without touching skin
// or hair.
const std::array<FigurePart, 5> g_FigureParts = {{
    {"T-Shirt", 16, 32, int(g_KitColours.size()), g_KitColours.data()},
    {"Skin", 32, 48, int(g_SkinColours.size()), g_SkinColours.data()},
    {"Shorts", 48, 64, int(g_KitColours.size()), g_KitColours.data()},
    {"Socks", 64, 80, int(g_KitColours.size()), g_KitColours.data()},
    {"Hair", 80, 96, int(g_HairColours.size()), g_HairColours.data()},
}};

ColourTable g_DarkTable = IdentityTable();
ColourTable g_GoalTable = IdentityTable();

ColourTable IdentityTable() {
  ColourTable table{};
  for (int i = 0; i < 256; ++i) table[i] = std::uint8_t(i);
  return table;
}

int FindNearest(const Rgb& colour, const PaletteRange& range) {
  if (range.entries == nullptr) return -1;
  const int first = std::max(range.first, 0);
  const int end = std::min(range.end, 256);
  int best = -1;
  // Larger than the greatest squared distance between two colours of 0 ... 255, which is 3 * 255 *
  // 255 = 195075, so for such a colour the first entry searched is accepted.
  double bestDistance = 1000000.0;
  for (int i = first; i < end; ++i) {
    const Rgb e = range.Entry(i);
    const double dr = e.r - colour.r, dg = e.g - colour.g, db = e.b - colour.b;
    const double distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return best;
}

namespace {

// Writes one table entry from a search result; an empty search range leaves
// the entry as it was rather than writing a wrapped -1.
void Put(ColourTable& table, int i, int nearest) {
  if (nearest >= 0) table[i] = std::uint8_t(nearest);
}

Rgb Mix(const Rgb& a, const Rgb& b, double t) {
  return {a.r * (1.0 - t) + b.r * t, a.g * (1.0 - t) + b.g * t, a.b * (1.0 - t) + b.b * t};
}

}  // namespace

void ApplyRamp(ColourTable& table, const PaletteRange& range, int first, int end, const Rgb& dark,
               const Rgb& light) {
  first = std::max(first, 0);
  end = std::min(end, 256);
  // Taken after the clamping, so a clipped run still goes the whole way from dark to light. For 16
  // entries n is 15: a red shirt gives (32, 0, 0) at index 16, about (46.9, 0, 0) at 17 and (255,
  // 0, 0) at 31.
  const int n = end - first - 1;
  for (int i = first; i < end; ++i) {
    // A run of one entry takes the dark colour.
    const double t = n > 0 ? double(i - first) / double(n) : 0.0;
    Put(table, i, FindNearest(Mix(dark, light, t), range));
  }
}

void ApplyPart(ColourTable& table, const PaletteRange& range, FigurePartIndex part,
               std::uint8_t colour) {
  const FigurePart& p = g_FigureParts[part];
  const ColourRamp& ramp = p.colours[colour < p.colourCount ? colour : 0];
  ApplyRamp(table, range, p.first, p.end, ramp.dark, ramp.light);
}

void ApplyKit(const Kit& kit, const PaletteRange& range, ColourTable& table) {
  ApplyPart(table, range, kPartShirt, kit.shirt);
  ApplyPart(table, range, kPartShorts, kit.shorts);
  ApplyPart(table, range, kPartSocks, kit.socks);
}

void ApplySkinAndHair(ColourTable& table, const PaletteRange& range, std::uint8_t skin,
                      std::uint8_t hair) {
  ApplyPart(table, range, kPartSkin, skin);
  ApplyPart(table, range, kPartHair, hair);
}

void BlendTable(ColourTable& table, const PaletteRange& range, int first, int end,
                const Rgb& colour, double weight) {
  // Entry reads through the pointer before FindNearest gets a chance to reject a null palette.
  if (range.entries == nullptr) return;
  first = std::max(first, 0);
  end = std::min(end, 256);
  // The range limits which entries may be chosen, not which are blended: entry i is read even when
  // it lies outside [range.first, range.end).
  for (int i = first; i < end; ++i) Put(table, i, FindNearest(Mix(range.Entry(i), colour, weight), range));
}

void BuildPaletteTables(const PaletteRange& range) {
  if (range.entries == nullptr) return;
  BlendTable(g_DarkTable, range, 0, 256, Rgb{0, 0, 0}, 0.5);
  for (int i = 0; i < 256; ++i) {
    const Rgb e = range.Entry(i);
    // Half the mean component plus 128. Pure red gives 42.5 + 128 = 170.5, and with 30 percent of
    // the entry mixed back in the target is about (195.9, 119.4, 119.4).
    const double v = (e.r + e.g + e.b) / 6.0 + 128.0;
    Put(g_GoalTable, i, FindNearest(Mix(Rgb{v, v, v}, e, 0.3), range));
  }
  // Both tables are drawn through the scratch surface, whose key 254 is the
  // transparent colour: the transparent pixels of the scoreboard panel and the
  // goal pictures must stay 254, or they would come out as opaque boxes.
  g_DarkTable[kTransparentIndex] = kTransparentIndex;
  g_GoalTable[kTransparentIndex] = kTransparentIndex;
}

TeamTables BuildTeamTables(const TeamKits& kits, const PaletteRange& range) {
  TeamTables tables{IdentityTable(), IdentityTable()};
  ApplyKit(kits.homeField, range, tables.field);
  ApplyKit(kits.homeKeeper, range, tables.keeper);
  return tables;
}

ColourTable BuildRefereeTable(const TeamKits& refereeKits, const PaletteRange& range) {
  ColourTable table = IdentityTable();
  ApplyKit(refereeKits.homeField, range, table);
  return table;
}

ColourTable BuildPlayerTable(const ColourTable& teamTable, const PaletteRange& range,
                             std::uint8_t skin, std::uint8_t hair) {
  // Working on a copy keeps the team table free of one player's skin and hair, and lets a kit
  // clash change a player without changing the team table.
  ColourTable own = teamTable;
  ApplySkinAndHair(own, range, skin, hair);
  return own;
}

bool ApplyKitClash(const TeamKits& team0, const TeamKits& team1,
                   std::span<ColourTable* const> onPitch, std::span<ColourTable* const> reserves,
                   const PaletteRange& range) {
  if (onPitch.empty() || team0.homeField.shirt != team1.homeField.shirt) return false;
  for (std::size_t i = 0; i < onPitch.size(); ++i) {
    if (onPitch[i] == nullptr) continue;
    // The goalkeeper is known by slot 0 alone. A null slot 0 is skipped, and slot 1 still gets the
    // field kit.
    ApplyKit(i == 0 ? team1.awayKeeper : team1.awayField, range, *onPitch[i]);
  }
  for (ColourTable* table : reserves) {
    if (table != nullptr) ApplyKit(team1.awayField, range, *table);
  }
  return true;
}
