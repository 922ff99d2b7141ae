/*
 * Rates players and teams, copies teams, and makes names, identifiers and shirt numbers that avoid
 * those in use. A player's place in the list decides his role through the formation, the role
 * selects the rating formula, and the first eleven ratings add up to the team's strength. The
 * naming and numbering helpers change nothing; they work from the lists passed in, so a caller
 * adding several items must pass an updated list each time.
 */
#include "editor/doc/Team.h"

#include "editor/doc/Documents.h"  // TTeam owns its players document

#include <algorithm>
#include <cctype>
#include <cstdio>

TPlayer::TPlayer(std::uint8_t number) : m_name("Unnamed"), m_number(number) { m_abilities.fill(50); }

// A reserve is rated by his own function, and a function beyond kForward counts as forward.
// Products are formed before the integer division to keep precision: with every ability at 50 a
// defender gets 600 * 2 / 3 = 400.
int TPlayer::Rating(TRole role) const {
  const auto &a = m_abilities;
  if (role == kReserve) role = m_function <= kForward ? static_cast<TRole>(m_function) : kForward;
  switch (role) {
    case kGoalkeeper:
      return a[kDefence] + (a[kGroundPasses] + a[kAirPasses]) / 2 + (m_function == kGoalkeeper ? 500 : 200);
    case kDefender:
      return (a[kSpeed] + a[kAcceleration] + a[kDribbleSpeed] + 2 * a[kGroundPasses] + 2 * a[kAirPasses] +
              a[kDribbling] + 4 * a[kDefence]) *
             2 / 3;
    case kMidfield: {
      int sum = 0;
      for (auto v : a) sum += v;
      return sum;
    }
    case kReferee:
      return (a[kSpeed] + a[kAcceleration]) * 4;
    case kForward:
    case kReserve:
      break;
  }
  int sum = 0;
  for (int i = 0; i < kDefence; ++i) sum += a[i];
  return sum * 8 / 7;
}

TTeam::TTeam() : m_id("UNN"), m_name("Unnamed"), m_formation{1, 4, 4, 2} {}

// Packs the first entry into the lowest byte, so 1, 4, 4, 2 gives 0x02040401; SetFormationValue
// unpacks in the same order.
std::uint32_t TTeam::FormationValue() const {
  return std::uint32_t(m_formation[0]) | std::uint32_t(m_formation[1]) << 8 | std::uint32_t(m_formation[2]) << 16 |
         std::uint32_t(m_formation[3]) << 24;
}

void TTeam::SetFormationValue(std::uint32_t value) {
  for (int i = 0; i < 4; ++i) m_formation[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// With 4-4-2, index 0 is the goalkeeper, 1 to 4 defend, 5 to 8 are midfield, 9 and 10 are forwards
// and 11 onwards are reserves. The forward count in m_formation[3] is not consulted: forwards fill
// what is left up to index 10.
TRole TTeam::RoleAt(std::size_t index) const {
  std::size_t d = m_formation[1], m = m_formation[2];
  if (index == 0) return kGoalkeeper;
  if (index <= d) return kDefender;
  if (index <= d + m) return kMidfield;
  if (index > 10) return kReserve;
  return kForward;
}

int TTeam::RatingAt(std::size_t index) const {
  if (index >= m_players.size()) return 0;
  return m_players[index]->Rating(IsReferee() ? kReferee : RoleAt(index));
}

int TTeam::Strength() const {
  int sum = 0;
  for (std::size_t i = 0; i < m_players.size() && i < 11; ++i) sum += RatingAt(i);
  return sum;
}

// Players are duplicated, so the copy shares none with this team. Selection is always cleared,
// while clipboard marks survive only with `keepMarks`.
std::unique_ptr<TTeam> TTeam::Copy(bool keepMarks) const {
  auto copy = std::make_unique<TTeam>();
  copy->m_id = m_id;
  copy->m_name = m_name;
  copy->m_kits = m_kits;
  copy->m_formation = m_formation;
  for (const auto &p : m_players) {
    auto player = std::make_unique<TPlayer>(*p);
    if (!keepMarks) player->m_marked = 0;
    player->m_selected = 0;
    copy->m_players.push_back(std::move(player));
  }
  return copy;
}

std::string FormationText(const TTeam &team) {
  char text[32];
  std::snprintf(text, sizeof text, "%d-%d-%d", team.m_formation[1], team.m_formation[2], team.m_formation[3]);
  return text;
}

// The function is a raw byte when read from a database, so values outside the table must still
// give a text.
const char *FunctionName(int function) {
  static const char *const kNames[] = {"Goalkeeper", "Defender", "Midfield", "Forward"};
  return function >= 0 && function < 4 ? kNames[function] : "?";
}

const char *RoleName(TRole role) {
  static const char *const kNames[] = {"Goalkeeper", "Defender", "Midfield", "Forward", "Reserve", "Referee"};
  return kNames[role];
}

namespace {

bool Contains(const std::vector<std::string> &names, const std::string &name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The smallest number from `first` for which `base`, a space and the number is not
// in `names`.
std::string FirstFree(const std::string &base, int first, const std::vector<std::string> &names) {
  // Ends because `names` is finite and every number gives a different candidate.
  for (int n = first;; ++n) {
    std::string number = " " + std::to_string(n);
    // Keep the result inside the file's fixed field, or the saved names would collide.
    std::string stem = base.substr(0, std::min(base.size(), kMaxNameLength - number.size()));
    std::string candidate = stem + number;
    if (!Contains(names, candidate)) return candidate;
  }
}

}  // namespace

std::string NewItemName(const char *prefix, const std::vector<std::string> &names) {
  return FirstFree(prefix, 1, names);
}

std::string CopyName(const std::string &name, const std::vector<std::string> &names) {
  // Stripping the old number keeps copies of copies short: "Smith 10" becomes "Smith 2", or "Smith
  // 3" if that is taken.
  std::string base = name;
  while (!base.empty() && (base.back() == ' ' || (base.back() >= '0' && base.back() <= '9'))) base.pop_back();
  return FirstFree(base, 2, names);
}

std::string MakeTeamId(const std::string &text, const std::vector<std::string> &taken) {
  std::string id = text.substr(0, std::min(text.size(), kMaxIdLength));
  // The cast matters because toupper is undefined for negative char values, which bytes above 127
  // can be.
  for (char &c : id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  while (id.size() < kMaxIdLength) id += '0';
  // Counts up from the last position: a digit below 9 is raised, a 9 turns to 0 and carries, and
  // any other character turns to 0 and stops. An ending "AB9" thus becomes "A00".
  while (Contains(taken, id)) {
    std::string next = id;
    int pos = static_cast<int>(kMaxIdLength) - 1;
    for (; pos >= 0; --pos) {
      char &c = next[pos];
      if (c >= '0' && c <= '8') {
        ++c;
        break;
      }
      bool carry = c == '9';
      c = '0';
      if (!carry) break;
    }
    if (pos < 0) break;  // every position carried: the identifier stays as it is
    id = next;
  }
  return id;
}

// `except` is matched by address, so a player can be tested against his own team; null exempts
// nobody.
bool NumberTaken(const TPlayerList &players, std::uint8_t number, const TPlayer *except) {
  for (const auto &p : players)
    if (p.get() != except && p->m_number == number) return true;
  return false;
}

// Gaps are ignored until 255 is in use: 1, 2, 9 gives 10, and an empty list gives 1. After that
// the lowest gap from 1 to 254 is taken, and 0 means none is free.
std::uint8_t NextFreeNumber(const TPlayerList &players) {
  int highest = 0;
  for (const auto &p : players) highest = std::max<int>(highest, p->m_number);
  if (highest < 255) return static_cast<std::uint8_t>(highest + 1);
  for (int n = 1; n < 255; ++n)
    if (!NumberTaken(players, static_cast<std::uint8_t>(n), nullptr)) return static_cast<std::uint8_t>(n);
  return 0;
}
