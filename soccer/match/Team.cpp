/*
 * Builds one side of a match from its parsed description and turns formation and tactics into home
 * positions for the players. SetPhase is the centre of this: Command and SetFormation lead to it,
 * it lays out the phase's list through ApplyPositions and then squeezes the result towards a
 * touchline if a shift is set. Until a first SetPhase the team stands in the line-up row with
 * m_phase at -1, and Command does nothing. The two player lists change during the match while
 * m_built keeps every player made, which decides who is deleted or handed to the sprite list.
 */
#include "soccer/match/Team.h"

#include <algorithm>
#include <cstring>

#include "platform/base/Trace.h"
#include "soccer/ai/Action.h"
#include "soccer/ai/GoalKeeper.h"
#include "soccer/ai/Player.h"
#include "soccer/animation/Sprite.h"
#include "soccer/match/Match.h"
#include "soccer/geometry/Stadium.h"
#include "soccer/match/TeamParser.h"

namespace {

Kit KitFrom(const std::uint8_t* bytes) { return Kit{bytes[0], bytes[1], bytes[2], bytes[3]}; }

// The range is half open and must hold at least one entry: 0 to 256 passes, 16 to 16 does not.
bool HasPalette(const PaletteRange& range) {
  return range.entries != nullptr && range.first >= 0 && range.first < range.end && range.end <= 256;
}

// The depth messages 1-4 name the depth as seen on screen, indexed by the
// phase for a team defending y = 0 and by 3 - phase for the other.
constexpr int kDepthMessages[4] = {4, 3, 1, 2};
// Lateral shift -1, 0, +1.
constexpr int kShiftMessages[3] = {5, 6, 7};

}  // namespace

CTeam::CTeam(CMatch* match, const CTeamParser& description, std::int32_t index, std::int32_t goalLine,
             const PaletteRange& range)
    : m_match(match), m_index(index), m_goalLine(goalLine) {
  platform::Trace("CTeam::CTeam(...)\n");
  const std::vector<SdbPlayerRecord>& records = description.Players();
  // Returning here leaves m_valid false and all player lists empty, so callers have to ask
  // IsValid() first. A single record is enough to go on.
  if (!description.IsValid() || records.size() < kMinPlayers) {
    platform::Trace("CTeam: a team needs %zu players, \"%s\" has %zu\n", kMinPlayers,
                    description.Name().c_str(), records.size());
    return;
  }

  std::memcpy(m_identifier, description.m_identifier, sizeof m_identifier);
  m_identifier[sizeof m_identifier - 1] = '\0';
  std::memcpy(m_name, description.m_name, sizeof m_name);
  m_name[sizeof m_name - 1] = '\0';
  std::memcpy(m_displayName, m_name, sizeof m_displayName);
  m_kits.homeField = KitFrom(description.KitBytes(CTeamParser::kHomeKit));
  m_kits.homeKeeper = KitFrom(description.KitBytes(CTeamParser::kHomeKeeperKit));
  m_kits.awayField = KitFrom(description.KitBytes(CTeamParser::kAwayKit));
  m_kits.awayKeeper = KitFrom(description.KitBytes(CTeamParser::kAwayKeeperKit));
  std::copy(std::begin(description.m_formation), std::end(description.m_formation),
            m_lines.begin());

  // Without a usable palette the figures keep identity colour tables and get an empty range, so
  // the team can still be built.
  TeamTables tables{IdentityTable(), IdentityTable()};
  if (HasPalette(range)) tables = BuildTeamTables(m_kits, range);
  const PaletteRange playerRange = HasPalette(range) ? range : PaletteRange{};

  const std::size_t onPitch = std::min(records.size(), kPlayersOnPitch);
  const std::size_t total = std::min(records.size(), kPlayersOnPitch + kMaxReserves);
  m_players.push_back(new CGoalKeeper(match, index, 0, records[0], tables.keeper, playerRange));
  for (std::size_t i = 1; i < onPitch; ++i)
    m_players.push_back(new CPlayer(match, index, int(i), records[i], tables.field, playerRange));
  // Reserves are numbered from 0 within their own list, as Renumber does later; with eleven on the
  // pitch, record 11 becomes reserve 0.
  for (std::size_t i = onPitch; i < total; ++i)
    m_reserves.push_back(
        new CPlayer(match, index, int(i - onPitch), records[i], tables.field, playerRange));
  m_built.insert(m_built.end(), m_players.begin(), m_players.end());
  m_built.insert(m_built.end(), m_reserves.begin(), m_reserves.end());
  if (records.size() > total)
    platform::Trace("CTeam: %zu players beyond the bench left out\n", records.size() - total);

  const Vector3 start = StartingPlace();
  for (CPlayer* p : m_players) p->PlaceAt(start);
  for (CPlayer* p : m_reserves) p->PlaceAt(start);

  m_phase = 1;
  // Forced, because MayMove refuses everyone when there is no match. The call also leaves m_phase
  // at -1.
  ApplyPositions(LineUpRow(), true);

  // From beside the pitch the players walk on to the line-up row; reserves
  // stay hidden where they are.
  const Stadium& stadium = CurrentStadium();
  // The two teams wait in rows 8 metres apart, each 4 metres to its own side of the halfway line.
  // On a pitch 68 metres wide player 0 stands at x 54 and player 10 at x 84.
  const double y = DefendsNearGoal() ? stadium.m_length / 2 - 4.0 : stadium.m_length / 2 + 4.0;
  for (std::size_t k = 0; k < m_players.size(); ++k) {
    m_players[k]->PlaceAt(Vector3(stadium.m_width / 2 + 20.0 + 3.0 * double(k), y, 0.0));
    m_players[k]->m_flags &= ~kSpriteHidden;
  }
  m_valid = true;
}

CTeam::~CTeam() {
  // After the handover the sprite list owns the players, and deleting them here too would free
  // them twice. Before it, m_built also reaches those DeletePlayer took out of m_players.
  if (m_playersHandedOver) return;
  for (CPlayer* p : m_built) delete p;
}

const Stadium& CTeam::CurrentStadium() const {
  return m_match != nullptr ? m_match->GetStadium() : DefaultStadium();
}

Vector3 CTeam::StartingPlace() const {
  const Stadium& stadium = CurrentStadium();
  return Vector3(stadium.m_width / 2 + 30.0, stadium.m_length / 2, 0.0);
}

bool CTeam::MayMove(const CPlayer& player, bool force) const {
  if (force) return true;
  return m_match != nullptr && m_match->IsPlayerFree(player);
}

// The human's team gets its message on the local screen, except on a network client. A server
// sends the messages of the other team through the host instead.
void CTeam::Announce(int message) const {
  if (m_match == nullptr) return;
  const int human = m_match->GetHumanTeam();
  const int mode = m_match->GetNetworkMode();
  if (m_index == human && mode != kNetworkClient) m_match->Host().ShowMessage(message, kMessageMs);
  if (mode == kNetworkServer && m_index != human) m_match->Host().SendIconMessage(message, kMessageMs);
}

// List places are fractions of the pitch, with x measured from the middle and y from the team's
// own goal line; the far team's are turned by half a circle. On a 68 by 105 pitch (0.25, 0.1)
// becomes (17, 10.5) for the near team and (-17, 94.5) for the far one. Players beyond the end of
// the list keep their home.
void CTeam::ApplyPositions(std::span<const Vector3> list, bool force) {
  const std::size_t n = std::min(m_players.size(), list.size());
  m_phase = -1;
  const Stadium& stadium = CurrentStadium();
  for (std::size_t i = 0; i < n; ++i) {
    CPlayer& player = *m_players[i];
    if (!MayMove(player, force)) continue;
    Vector3 place = list[i];
    if (m_goalLine == kDefendsFarGoal) {
      place.x = -place.x;
      place.y = 1.0 - place.y;
    }
    player.SetFormationPosition(Vector3(place.x * stadium.m_width, place.y * stadium.m_length, 0.0));
  }
}

void CTeam::SetPhase(int phase, bool force, bool announce) {
  if (phase < 0 || phase >= Formation::kPhases) {
    platform::Trace("CTeam::SetPhase(%d) - no such phase\n", phase);
    return;
  }
  // A shift belongs to either the defending or the attacking half of the
  // phases; crossing between them straightens the formation.
  if ((phase <= 1 && m_phase >= 2) || (phase >= 2 && m_phase <= 1)) m_lateralShift = 0;

  const std::vector<Vector3>& list = m_formation.m_positions[phase];
  ApplyPositions(list, force);
  m_phase = phase;

  // Both teams get the same message for the same direction on screen: phase 3 of the near team and
  // phase 0 of the far team both give message 2.
  if (announce) Announce(kDepthMessages[DefendsNearGoal() ? phase : 3 - phase]);

  if (m_lateralShift == 0) return;
  const Stadium& stadium = CurrentStadium();
  const double w = stadium.m_width, l = stadium.m_length;
  const double edge = m_lateralShift < 0 ? -w / 2 : w / 2;
  const std::size_t n = std::min(m_players.size(), list.size());
  for (std::size_t i = 0; i < n; ++i) {
    CPlayer& player = *m_players[i];
    // A bound player did not get a fresh home from ApplyPositions, so squeezing him again would
    // add to an earlier shift. For the others each squeeze starts from the plain formation place.
    if (!MayMove(player, force)) continue;
    Vector3 home = player.m_formationPosition;
    const double d = DefendsNearGoal() ? home.y : l - home.y;
    double f;
    if (phase >= 2)
      f = 1.0 - 0.3 * d / l;
    else if (d < l / 2)
      f = 0.9 - 0.2 * d / (l / 2);
    else
      f = 0.7 + 0.2 * (d - l / 2) / (l / 2);
    // The distance to the chosen touchline shrinks by the factor f. In phases 2 and 3 f falls from
    // 1 at the own goal line to 0.7 at the other; in 0 and 1 it goes from 0.9 to 0.7 at halfway
    // and back to 0.9. With a width of 68, a shift to the right, phase 2 and a player at halfway
    // with x -10, f is 0.85 and x becomes 34 - 44 * 0.85 = -3.4.
    home.x = edge + (home.x - edge) * f;
    player.SetFormationPosition(home);
  }
}

void CTeam::Command(int code) {
  if (m_phase == -1) return;
  if (code == 0 || code == 1) {
    // Up the screen is towards y = L: attack for a team defending y = 0,
    // defence for the other.
    const int s = m_goalLine == kDefendsFarGoal ? 1 : -1;
    // For the near team s is -1, so code 0 raises the phase; for the far team it lowers it. At
    // either end the clamp keeps the phase, which is then applied and announced again.
    const int phase = std::clamp(m_phase - s * (code == 0 ? 1 : -1), 0, Formation::kPhases - 1);
    SetPhase(phase, false, true);
    return;
  }
  if (code != 2 && code != 3) return;
  m_lateralShift = code == 2 ? std::max(-1, m_lateralShift - 1) : std::min(1, m_lateralShift + 1);
  // The phase stays the same, so SetPhase does not clear the new shift. Its own announcement is
  // off, leaving just the shift message.
  SetPhase(m_phase, false, false);
  Announce(kShiftMessages[m_lateralShift + 1]);
}

int CTeam::SelectFormation() {
  const int count = int(m_players.size());
  int d = m_lines[1], m = m_lines[2], f = m_lines[3];
  // The wish is cut to the players left, forwards first, then midfielders, then defenders; the 1
  // is the goalkeeper. With ten players 4-4-2 becomes 4-4-1. The final break ends the loop when
  // nothing is left to cut.
  while (1 + d + m + f > count) {
    if (f > 0)
      --f;
    else if (m > 0)
      --m;
    else if (d > 0)
      --d;
    else
      break;
  }
  const auto& table = BuiltInFormations();
  int best = -1;
  int bestCost = 1000;
  for (int i = 0; i < kBuiltInFormationCount; ++i) {
    const Formation& candidate = table[i];
    if (candidate.m_playerCount != count) continue;
    // A defender too many or too few weighs 4, a midfielder 2, a forward 1. For a wish of 4-4-1,
    // 4-3-2 costs 3 and 3-5-1 costs 6. On equal cost the earlier table entry stays.
    const int cost = std::abs(f - candidate.m_lines[3]) + 2 * std::abs(m - candidate.m_lines[2]) +
                     4 * std::abs(d - candidate.m_lines[1]);
    if (cost < bestCost) {
      bestCost = cost;
      best = i;
    }
  }
  if (best < 0) return -1;
  const Formation& chosen = table[best];
  const std::uint32_t packed = std::uint32_t(chosen.m_lines[0]) |
                               std::uint32_t(chosen.m_lines[1]) << 8 |
                               std::uint32_t(chosen.m_lines[2]) << 16 |
                               std::uint32_t(chosen.m_lines[3]) << 24;
  platform::Trace("Selected formation: 0x%08x (%s)\n", packed, chosen.m_name);
  SetFormation(chosen);
  if (m_match != nullptr && m_match->GetHumanTeam() == m_index) m_match->Host().ShowFormation(best);
  return best;
}

void CTeam::SetFormation(const Formation& formation) {
  m_formation = formation;
  m_formation.m_name[Formation::kNameSize - 1] = '\0';
  m_lines = formation.m_lines;
  // With no phase set, the new formation is just stored, and homes change at the next SetPhase.
  if (m_phase >= 0) SetPhase(m_phase, false, true);
}

// Keeps m_indexInTeam equal to the position in the list, so it must run after each insertion or
// removal.
void CTeam::Renumber() {
  for (std::size_t i = 0; i < m_players.size(); ++i) m_players[i]->m_indexInTeam = int(i);
  for (std::size_t i = 0; i < m_reserves.size(); ++i) m_reserves[i]->m_indexInTeam = int(i);
}

void CTeam::DeletePlayer(int i) {
  platform::Trace("CTeam::DeletePlayer(%d)\n", i);
  if (i < 0 || i >= int(m_players.size())) return;
  CPlayer* player = m_players[i];
  // He stays in the sprite list, hidden and no longer updated.
  player->m_flags |= kSpriteHidden;
  player->m_frozen = true;
  // Later players move down one index, so an index taken before this call may now name another
  // player. The object itself lives on through m_built.
  m_players.erase(m_players.begin() + i);
  Renumber();
}

void CTeam::ReserveToPlayer(int reserveIndex, int playerIndex) {
  if (reserveIndex < 0 || reserveIndex >= int(m_reserves.size()) || playerIndex < 0 ||
      playerIndex >= int(m_players.size()))
    return;
  CPlayer* in = m_reserves[reserveIndex];
  CPlayer* out = m_players[playerIndex];
  in->m_flags &= ~kSpriteHidden;
  in->m_frozen = false;
  in->SetAction(nullptr);
  in->SetForcedAction(nullptr);
  in->ClearQueue();
  in->SetFormationPosition(out->m_formationPosition);
  m_players[playerIndex] = in;
  // The pitch list grows by one until DeletePlayer removes the man going off. With 11 players and
  // 5 reserves, swapping in for player 7 puts the reserve at 7 and the other at 11, leaving 4
  // reserves.
  m_players.push_back(out);
  m_reserves.erase(m_reserves.begin() + reserveIndex);
  Renumber();
}

CPlayer* CTeam::NearestPlayerTo(const Vector3& point) const {
  CPlayer* nearest = nullptr;
  double best = 0.0;
  for (std::size_t i = 1; i < m_players.size(); ++i) {
    const double d = Distance(m_players[i]->m_position, point);
    if (nearest == nullptr || d < best) {
      nearest = m_players[i];
      best = d;
    }
  }
  return nearest;
}

CPlayer* CTeam::NearestSelectablePlayer(const Vector3& point, const CPlayer* exclude) const {
  CPlayer* nearest = nullptr;
  double best = 0.0;
  for (CPlayer* p : m_players) {
    if (p == exclude || !p->IsSelectable()) continue;
    const double d = Distance(p->m_position, point);
    if (nearest == nullptr || d < best) {
      nearest = p;
      best = d;
    }
  }
  // This fallback looks at neither exclude nor IsSelectable, so the caller may get back the very
  // player it excluded.
  if (nearest == nullptr && !m_players.empty()) return m_players[0];
  return nearest;
}

// An empty team counts as at home, and a substituted player still in m_players is checked too.
bool CTeam::AllAtHomePositions(double tolerance) const {
  return std::all_of(m_players.begin(), m_players.end(), [tolerance](const CPlayer* p) {
    return Distance(p->m_position, p->m_formationPosition) <= tolerance;
  });
}

void CTeam::Update(std::int32_t ms) {
  for (CPlayer* p : m_players) p->PreUpdate(ms);
}

void CTeam::ResetActions() {
  for (CPlayer* p : m_players) p->ClearQueue();
}

// Only the goal line code flips; home positions stay on the old side until ApplyPositions or
// SetPhase runs again.
void CTeam::ChangeEnds() {
  m_goalLine = m_goalLine == kDefendsFarGoal ? kDefendsNearGoal : kDefendsFarGoal;
}

bool CTeam::AddToSpriteList(CSprites& sprites) {
  if (m_playersHandedOver) return true;
  const std::size_t free = std::size_t(std::max(0, sprites.Capacity() - sprites.Count()));
  // Counting m_built before the first Append is what makes this all or nothing, as it covers the
  // pitch, the bench and those already removed.
  if (m_built.size() > free) return false;
  for (CPlayer* p : m_players) sprites.Append(p);
  for (CPlayer* p : m_reserves) sprites.Append(p);
  for (CPlayer* p : m_built) {
    const bool listed = std::find(m_players.begin(), m_players.end(), p) != m_players.end() ||
                        std::find(m_reserves.begin(), m_reserves.end(), p) != m_reserves.end();
    if (!listed) sprites.Append(p);
  }
  m_playersHandedOver = true;
  return true;
}

// The colour tables are passed by pointer, so a change lands directly in team 1's players, those
// on the pitch and on the bench as the lists stand now. Without a usable palette nothing is
// changed and the result is false.
bool ResolveKitClash(const CTeam& team0, CTeam& team1, const PaletteRange& range) {
  if (!HasPalette(range)) return false;
  std::vector<ColourTable*> onPitch, reserves;
  for (CPlayer* p : team1.m_players) onPitch.push_back(&p->m_colourTable);
  for (CPlayer* p : team1.m_reserves) reserves.push_back(&p->m_colourTable);
  return ApplyKitClash(team0.m_kits, team1.m_kits, onPitch, reserves, range);
}
