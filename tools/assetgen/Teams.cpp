#include "tools/assetgen/Teams.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

namespace assetgen {

namespace {

using sdbwriter::Kit;
using sdbwriter::Player;
using sdbwriter::Team;

// A small generator of our own so that the database never changes between builds.
class Dice {
 public:
  explicit Dice(std::uint32_t seed) : m_state(seed * 2654435761u + 12345u) {}
  std::uint32_t Next() {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return m_state;
  }
  int Range(int lo, int hi) { return lo + int(Next() % std::uint32_t(hi - lo + 1)); }

 private:
  std::uint32_t m_state;
};

struct TeamSpec {
  const char* id;
  const char* name;
  Kit home, homeKeeper, away, awayKeeper;
  std::array<std::uint8_t, 4> lines;
  int strength;  // average ability 0-100
  int squad;     // players including reserves
};

// Invented places and club names; kit colours: 0 black, 1 red, 2 green, 3 blue,
// 4 cyan, 5 magenta, 6 yellow, 7 white. Black shirts are the referees' alone:
// the kit clash rule never changes the referee, so no team may look like him.
const TeamSpec kTeams[] = {
    {"ALD", "FC Aldermoor", {1, 7, 1, 0}, {6, 0, 6, 0}, {7, 1, 7, 0}, {4, 0, 4, 0}, {1, 4, 4, 2}, 84, 22},
    {"BRI", "Brisolde Sportverein", {3, 7, 3, 0}, {2, 0, 2, 0}, {7, 3, 3, 0}, {6, 3, 6, 0}, {1, 4, 3, 3}, 80, 21},
    {"VEN", "Vennbruck 08", {6, 0, 6, 0}, {3, 3, 3, 0}, {2, 6, 2, 0}, {7, 7, 7, 0}, {1, 4, 4, 2}, 76, 20},
    {"QUI", "Quillhaven Harriers", {7, 0, 7, 0}, {2, 2, 2, 0}, {3, 7, 3, 0}, {1, 1, 1, 0}, {1, 5, 3, 2}, 73, 20},
    {"TAR", "Tarnwick Athletic", {2, 7, 2, 0}, {5, 0, 5, 0}, {7, 2, 7, 0}, {6, 0, 6, 0}, {1, 4, 4, 2}, 70, 19},
    {"MER", "Merrowgate Town", {5, 0, 5, 0}, {6, 6, 6, 0}, {7, 5, 7, 0}, {2, 0, 2, 0}, {1, 4, 3, 3}, 68, 19},
    {"OBR", "Obrenfeld Kickers", {4, 3, 4, 0}, {1, 0, 1, 0}, {3, 4, 3, 0}, {6, 0, 6, 0}, {1, 5, 4, 1}, 65, 18},
    {"HAL", "Halvery United", {1, 1, 7, 0}, {2, 0, 2, 0}, {6, 1, 6, 0}, {4, 0, 4, 0}, {1, 4, 4, 2}, 63, 18},
    {"DUN", "Dunsmere Wanderers", {3, 0, 7, 0}, {6, 6, 6, 0}, {7, 7, 0, 0}, {2, 2, 2, 0}, {1, 4, 4, 2}, 60, 18},
    {"KOR", "Korvalen 1898", {3, 3, 7, 0}, {5, 0, 5, 0}, {6, 3, 6, 0}, {2, 0, 2, 0}, {1, 5, 2, 3}, 58, 17},
    {"LIS", "Lisselholm", {7, 3, 3, 0}, {1, 1, 1, 0}, {3, 3, 7, 0}, {6, 6, 6, 0}, {1, 6, 2, 2}, 55, 17},
    {"PEN", "Pendrake Rangers", {6, 3, 6, 0}, {2, 2, 2, 0}, {3, 6, 3, 0}, {1, 0, 1, 0}, {1, 4, 4, 2}, 52, 17},
    {"STO", "Stollweiler Turnverein", {2, 0, 2, 0}, {7, 7, 7, 0}, {7, 2, 7, 0}, {6, 6, 6, 0}, {1, 5, 3, 2}, 49, 16},
    {"WYN", "Wynford Albion", {5, 7, 5, 0}, {4, 4, 4, 0}, {7, 5, 5, 0}, {6, 0, 6, 0}, {1, 4, 3, 3}, 46, 16},
    {"GRE", "Grevenau Falken", {4, 7, 4, 0}, {1, 0, 1, 0}, {7, 4, 7, 0}, {6, 0, 6, 0}, {1, 6, 3, 1}, 43, 16},
    {"ESK", "Eskerby Rovers", {1, 0, 0, 0}, {3, 0, 3, 0}, {6, 1, 1, 0}, {7, 0, 7, 0}, {1, 4, 4, 2}, 40, 16},
};

const char* const kFirst[] = {"Aron", "Bela", "Cato", "Dario", "Emil", "Fabio", "Goran", "Henrik", "Ilja", "Jannis",
                              "Kasimir", "Lando", "Milo", "Niko", "Oskar", "Pavel", "Quentin", "Rasmus", "Silas",
                              "Tamas", "Ulf", "Viktor", "Wendel", "Xaver", "Yannick", "Zoltan", "Anselm", "Bruno",
                              "Cyrill", "Dorian", "Edvin", "Falk", "Gero", "Hagen", "Ivo", "Jorin", "Kuno", "Leif",
                              "Mats", "Nils", "Ole", "Piet", "Rune", "Sten", "Till", "Veit", "Wim", "Arvo"};
const char* const kSyllA[] = {"Bra", "Kel", "Mor", "Tan", "Vel", "Dra", "Hol", "Sen", "Lur", "Gav", "Rin", "Tor",
                              "Ost", "Pel", "Quar", "Wer", "Zan", "Fal", "Ber", "Kro", "Mal", "Nor", "Sil", "Ul"};
const char* const kSyllB[] = {"dek", "mann", "sky", "ova", "ler", "stein", "berg", "ic", "oni", "sen", "holt",
                              "wick", "ard", "ez", "inho", "ovic", "land", "dal", "rup", "er", "au", "ek"};

std::string PlayerName(Dice& d, std::set<std::string>& used) {
  for (;;) {
    // Drawn one by one: the order of the operands of one expression is left
    // to the compiler, and the names must be the same whichever built them
    // (this is the order the data set has always been made in).
    const std::uint32_t last = d.Next();
    const std::uint32_t syllable = d.Next();
    const std::uint32_t first = d.Next();
    std::string n = std::string(kFirst[first % std::size(kFirst)]) + " " + kSyllA[syllable % std::size(kSyllA)] +
                    kSyllB[last % std::size(kSyllB)];
    if (used.insert(n).second) return n;
  }
}

std::uint8_t Ability(Dice& d, int base, int offset) { return std::uint8_t(std::clamp(base + offset + d.Range(-9, 9), 5, 99)); }

// One player of the given function around the team's strength.
Player MakePlayer(Dice& d, std::set<std::string>& used, int function, int strength, int number) {
  Player p;
  p.name = PlayerName(d, used);
  p.number = std::uint8_t(number);
  p.function = std::uint8_t(function);
  // Skin 0-3 and hair 0-5, drawn with a plausible mix.
  int s = d.Range(0, 9);
  p.skin = std::uint8_t(s < 5 ? 0 : s < 7 ? 2 : s < 9 ? 1 : 3);
  int h = d.Range(0, 11);
  p.hair = std::uint8_t(p.skin == 1 ? 0 : h < 4 ? 0 : h < 7 ? 4 : h < 9 ? 3 : h < 10 ? 5 : h < 11 ? 2 : 1);
  // A personal profile: some players are quick, some skilled, some strong.
  int pace = d.Range(-8, 8), skill = d.Range(-8, 8);
  struct Offsets {
    int speed, accel, dribbleSpeed, shooting, ground, air, dribbling, defence;
  };
  const Offsets byFunction[4] = {
      {-15, -5, -30, -25, -5, 0, -30, 10},  // goalkeeper: his defence is his goalkeeping
      {-3, -3, -12, -15, 0, 2, -12, 12},    // defender
      {0, 2, 0, 0, 8, 5, 5, -5},            // midfield
      {6, 6, 5, 12, -2, -3, 8, -15},        // forward
  };
  const Offsets& o = byFunction[function];
  p.speed = Ability(d, strength, o.speed + pace);
  p.acceleration = Ability(d, strength, o.accel + pace);
  p.dribbleSpeed = Ability(d, strength, o.dribbleSpeed + pace);
  p.shooting = Ability(d, strength, o.shooting + skill);
  p.groundPasses = Ability(d, strength, o.ground + skill);
  p.airPasses = Ability(d, strength, o.air);
  p.dribbling = Ability(d, strength, o.dribbling + skill);
  p.defence = Ability(d, strength, o.defence - skill / 2);
  return p;
}

}  // namespace

std::vector<Team> MakeTeams() {
  std::vector<Team> teams;
  std::uint32_t seed = 1;
  for (const TeamSpec& spec : kTeams) {
    Dice d(seed++);
    std::set<std::string> used;
    Team t;
    t.identifier = spec.id;
    t.name = spec.name;
    t.homeKit = spec.home;
    t.homeKeeperKit = spec.homeKeeper;
    t.awayKit = spec.away;
    t.awayKeeperKit = spec.awayKeeper;
    t.formation = spec.lines;
    // The line-up: keeper, defenders, midfielders, forwards; then the bench
    // with a second keeper and one or two of each line.
    std::vector<int> functions{0};
    for (int f = 1; f <= 3; ++f)
      for (int i = 0; i < spec.lines[std::size_t(f)]; ++i) functions.push_back(f);
    const int bench[] = {0, 1, 2, 3, 1, 2, 3, 2, 1, 3, 0};
    for (int i = 0; functions.size() < std::size_t(spec.squad); ++i) functions.push_back(bench[i % 11]);
    std::set<int> numbers;
    for (std::size_t i = 0; i < functions.size(); ++i) {
      int number = i < 11 ? int(i) + 1 : int(i) + 2 + d.Range(0, 6);
      while (!numbers.insert(number).second) ++number;
      // The first eleven play stronger than the bench.
      int strength = spec.strength + (i < 11 ? 0 : -6);
      t.players.push_back(MakePlayer(d, used, functions[i], strength, number));
    }
    teams.push_back(std::move(t));
  }
  // The referees: black kits, each an ordinary runner.
  Team ref;
  ref.identifier = "REF";
  ref.name = "Referees";
  ref.homeKit = ref.homeKeeperKit = ref.awayKit = ref.awayKeeperKit = Kit{0, 0, 0, 0};
  ref.formation = {1, 4, 3, 3};
  const char* const refNames[] = {"Arnulf Pfeiffer", "Benedikt Sternau", "Carlo Vantes", "Detlef Ormsby",
                                  "Eero Lindqvar", "Fridolin Maass"};
  Dice d(99);
  int n = 1;
  for (const char* name : refNames) {
    Player p;
    p.name = name;
    p.number = std::uint8_t(n++);
    p.skin = std::uint8_t(d.Range(0, 3));
    p.hair = std::uint8_t(d.Range(0, 2) == 0 ? 2 : d.Range(0, 4));
    p.function = 2;
    p.speed = std::uint8_t(d.Range(38, 55));
    p.acceleration = std::uint8_t(d.Range(38, 55));
    p.dribbleSpeed = 1;
    p.shooting = p.groundPasses = p.airPasses = p.dribbling = p.defence = 50;
    ref.players.push_back(p);
  }
  teams.push_back(std::move(ref));
  return teams;
}

}  // namespace assetgen
