#pragma once
// Team colours on the player figures. The sprite sheets paint every
// recolourable part of a figure (shirt, skin, shorts, socks, hair) with a
// reserved run of 16 palette indices, dark to light. A figure's 256-entry
// translation table sends each run to the nearest colours of the current
// palette along a ramp between a dark and a light colour.
#include <array>
#include <cstdint>
#include <span>

// One 256-entry palette index map.
using ColourTable = std::array<std::uint8_t, 256>;

// An RGB colour in doubles, 0 ... 255 per component.
struct Rgb {
  double r = 0.0, g = 0.0, b = 0.0;
};

// The transparent colour of every picture drawn through a translation table.
constexpr std::uint8_t kTransparentIndex = 254;

// The part of a palette the nearest-colour search may choose from: 256
// entries of four bytes each (red, green, blue, flags; the layout of a
// palette entry), a first index and an end index (exclusive). The match
// searches [0, 254) so that 254 (the transparent colour of recoloured
// drawing) and 255 are never chosen.
struct PaletteRange {
  const std::uint8_t* entries = nullptr;
  int first = 0;
  int end = 0;

  // The colour of entry i (0 ... 255).
  Rgb Entry(int i) const {
    const std::uint8_t* e = entries + 4 * i;
    return {double(e[0]), double(e[1]), double(e[2])};
  }
};

// A named colour of a colour set: the dark and the light end of its ramp.
struct ColourRamp {
  const char* name;
  Rgb dark;
  Rgb light;
};

// A recolourable part of the figure: its reserved run [first, end) and the
// colour set its byte indexes.
struct FigurePart {
  const char* name;
  int first;
  int end;
  int colourCount;
  const ColourRamp* colours;
};

// Kit colours (the kit bytes of the team database), skin and hair colours.
extern const std::array<ColourRamp, 8> g_KitColours;
extern const std::array<ColourRamp, 4> g_SkinColours;
extern const std::array<ColourRamp, 6> g_HairColours;

// The five parts, in the order "T-Shirt", "Skin", "Shorts", "Socks", "Hair".
enum FigurePartIndex { kPartShirt = 0, kPartSkin, kPartShorts, kPartSocks, kPartHair };
extern const std::array<FigurePart, 5> g_FigureParts;

// A kit as the team database stores it: shirt, shorts and socks colour, and
// a fourth byte that the colours do not use.
struct Kit {
  std::uint8_t shirt = 0;
  std::uint8_t shorts = 0;
  std::uint8_t socks = 0;
  std::uint8_t unused = 0;
};

// The four kits of a team, in the order of the team database.
struct TeamKits {
  Kit homeField;
  Kit homeKeeper;
  Kit awayField;
  Kit awayKeeper;
};

// The identity table.
ColourTable IdentityTable();

// The index in [first, end) of the palette entry nearest to the colour
// (squared RGB distance; the lowest index wins a tie), or -1 for an empty range.
int FindNearest(const Rgb& colour, const PaletteRange& range);

// table[first ... end - 1] := the nearest colours along the ramp from dark
// (at first) to light (at end - 1).
void ApplyRamp(ColourTable& table, const PaletteRange& range, int first, int end, const Rgb& dark,
               const Rgb& light);

// The ramp of one figure part for the colour byte `colour` of its set. A byte
// outside the set falls back to entry 0 of the set.
void ApplyPart(ColourTable& table, const PaletteRange& range, FigurePartIndex part,
               std::uint8_t colour);

// Shirt, shorts and socks runs from the kit, in this order.
void ApplyKit(const Kit& kit, const PaletteRange& range, ColourTable& table);

// Skin run, then hair run.
void ApplySkinAndHair(ColourTable& table, const PaletteRange& range, std::uint8_t skin,
                      std::uint8_t hair);

// table[i] := the entry nearest to entry i blended towards `colour` by
// `weight` (0 keeps the entry, 1 gives the colour), for i in [first, end).
void BlendTable(ColourTable& table, const PaletteRange& range, int first, int end,
                const Rgb& colour, double weight);

// Whole-palette tables: `g_DarkTable` darkens every colour halfway towards
// black (backdrops of the in-game dialogs, the scoreboard panel);
// `g_GoalTable` washes every colour out towards light grey (goal pictures).
// Both are the identity until the first match start.
extern ColourTable g_DarkTable;
extern ColourTable g_GoalTable;

// Recomputes both whole-palette tables from the palette in `range`.
void BuildPaletteTables(const PaletteRange& range);

// The field-player and the goalkeeper table of a team: the identity with the
// home field kit and the home goalkeeper kit applied.
struct TeamTables {
  ColourTable field;
  ColourTable keeper;
};
TeamTables BuildTeamTables(const TeamKits& kits, const PaletteRange& range);

// The referee's table: the identity with the referee team's home field kit.
ColourTable BuildRefereeTable(const TeamKits& refereeKits, const PaletteRange& range);

// A player's own table: a copy of his team's (or the referee's) table with his
// skin and hair.
ColourTable BuildPlayerTable(const ColourTable& teamTable, const PaletteRange& range,
                             std::uint8_t skin, std::uint8_t hair);

// The kit clash rule, which only ever changes team 1: when team 1 has at least
// one player on the pitch and both home field kits have the same shirt byte,
// team 1 changes to its away kits. `onPitch` holds the own tables of team 1's
// players on the pitch, goalkeeper first; `reserves` those of its bench. Only
// the three kit runs are rewritten. Returns whether team 1 changed.
bool ApplyKitClash(const TeamKits& team0, const TeamKits& team1,
                   std::span<ColourTable* const> onPitch, std::span<ColourTable* const> reserves,
                   const PaletteRange& range);
