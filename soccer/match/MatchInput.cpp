#include "soccer/match/MatchInput.h"

#include <array>
#include <charconv>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "soccer/ai/BallActions.h"
#include "soccer/ai/DefendingActions.h"
#include "soccer/ai/MovementActions.h"
#include "soccer/ai/Player.h"
#include "soccer/match/Match.h"
#include "soccer/match/Team.h"
#include "soccer/rules/State.h"

namespace {

// The runs the mouse orders: a dribble stops within 3 m of the point, a run
// without the ball within 2 m.
constexpr double kDribbleArrivalRadius = 3.0;
constexpr double kRunArrivalRadius = 2.0;

constexpr std::array<const char*, kOrderKindCount> kOrderWords = {
    "shoot", "pass", "run", "attack-ball-owner", "intercept-ball", "intercept-foe-player"};

// Players the controls may name: a team of the match, never the referee.
CPlayer* PlayerOf(const CMatch& match, const PlayerRef& ref) {
  if (ref.team != 0 && ref.team != 1) return nullptr;
  return match.FindPlayer(ref.team, ref.index);
}

// Orders, selections and team commands need a side played by a person: the
// local user's, or a network client's on its server.
bool HasHumanSide(const CMatch& match) {
  return match.GetHumanTeam() >= 0 || match.GetNetworkMode() != kNetworkLocal;
}

// Hands the order over; an action that could not be made leaves him without
// a waiting order, an older one included.
template <class Action, class... Args>
bool Queue(CPlayer& player, Args&&... args) {
  player.SetQueuedAction(std::unique_ptr<CAction>(new (std::nothrow) Action(&player, std::forward<Args>(args)...)));
  return true;
}

// A pass to a point or to a team-mate; a throw-in while the state is one.
bool QueuePass(CMatch& match, CPlayer& passer, CPlayer* receiver, const Vector3& point) {
  const CState* state = match.GetState();
  const bool throwIn = state != nullptr && state->IsThrowIn();
  const Vector3 target = receiver != nullptr ? Vector3(0.0, 0.0, -1.0) : point;
  if (throwIn) return Queue<CActionThrowIn>(passer, receiver, target);
  return Queue<CActionPass>(passer, receiver, target);
}

bool ApplyOrder(CMatch& match, const MatchInput& input) {
  CPlayer* actor = PlayerOf(match, input.actor);
  if (actor == nullptr || !HasHumanSide(match)) return false;
  CPlayer* target = input.target.IsNone() ? nullptr : PlayerOf(match, input.target);
  if (!input.target.IsNone() && target == nullptr) return false;
  const Vector3& p = input.point;
  switch (input.order) {
    case kOrderShoot:
      return Queue<CActionShoot>(*actor, p);
    case kOrderPass:
      // To a team-mate, or to a point on the grass. A pass "to the player"
      // whose player is not on the pitch (he was taken off while the mouse
      // was still on him) names nobody, and would go to the pitch's origin.
      if (target != nullptr ? target->m_team != actor->m_team || target == actor : p.z < 0.0) return false;
      return QueuePass(match, *actor, target, p);
    case kOrderRun:
      if (actor->HoldsBall()) {
        return Queue<CActionRunTo>(*actor, p.x, p.y, actor->m_maxDribbleSpeed, kDribbleArrivalRadius, true);
      }
      return Queue<CActionRunTo>(*actor, p.x, p.y, actor->m_maxSpeed, kRunArrivalRadius, true);
    case kOrderAttackBallOwner:
      // The holder may have lost the ball by the time the order comes (a
      // network client's order is older than the server's frame): then there
      // is nobody to tackle.
      if (target == nullptr || match.GetBallOwner() != target || target->m_team == actor->m_team) return false;
      return Queue<CActionAttackBallOwner>(*actor);
    case kOrderInterceptBall:
      if (target == nullptr || target->m_team != actor->m_team) return false;
      return Queue<CActionInterceptBall>(*actor, target, p);
    case kOrderInterceptFoePlayer:
      if (target == nullptr || target->m_team == actor->m_team) return false;
      return Queue<CActionInterceptFoePlayer>(*actor, target);
    default:
      return false;
  }
}

bool ApplySelection(CMatch& match, const MatchInput& input) {
  CPlayer* player = PlayerOf(match, input.actor);
  if (player == nullptr || !HasHumanSide(match)) return false;
  if (player->m_team == match.GetHumanTeam()) {
    match.SetControlledPlayer(player);
    return true;
  }
  // A network server keeps its client's selection too.
  if (match.GetNetworkMode() != kNetworkServer) return false;
  match.m_selectedPlayer[player->m_team] = player;
  return true;
}

// ---- text

void AppendNumber(std::string& out, double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

void AppendRef(std::string& out, const PlayerRef& ref) {
  if (ref.IsNone()) {
    out += '-';
    return;
  }
  out += std::to_string(ref.team) + ":" + std::to_string(ref.index);
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

bool ParseInt(std::string_view word, int low, int high, int& value) {
  int v = 0;
  const auto result = std::from_chars(word.data(), word.data() + word.size(), v);
  if (result.ec != std::errc() || result.ptr != word.data() + word.size() || v < low || v > high) return false;
  value = v;
  return true;
}

bool ParseDouble(std::string_view word, double& value) {
  double v = 0.0;
  const auto result = std::from_chars(word.data(), word.data() + word.size(), v);
  if (result.ec != std::errc() || result.ptr != word.data() + word.size() || !std::isfinite(v)) return false;
  value = v;
  return true;
}

// Places in a team's list: far more than a team ever has, never more than a
// message's byte holds.
constexpr int kMaxPlayerIndex = 254;

bool ParseRef(std::string_view word, PlayerRef& ref) {
  if (word == "-") {
    ref = PlayerRef{};
    return true;
  }
  const std::size_t colon = word.find(':');
  if (colon == std::string_view::npos) return false;
  PlayerRef r;
  if (!ParseInt(word.substr(0, colon), 0, 1, r.team) || !ParseInt(word.substr(colon + 1), 0, kMaxPlayerIndex, r.index))
    return false;
  ref = r;
  return true;
}

// The words after the first and how many values each kind takes.
struct KindSyntax {
  const char* word;
  InputKind kind;
  std::size_t fields;
};
constexpr KindSyntax kKinds[] = {
    {"order", InputKind::kOrder, 6},       {"select", InputKind::kSelect, 1},
    {"command", InputKind::kTeamCommand, 2}, {"substitution", InputKind::kSubstitution, 3},
    {"formation", InputKind::kFormation, 2}, {"tactics", InputKind::kTactics, 4},
    {"dialog", InputKind::kDialogResult, 1},
};

}  // namespace

PlayerRef RefOf(const CMatch& match, const CPlayer* player) {
  if (player == nullptr || (player->m_team != 0 && player->m_team != 1)) return PlayerRef{};
  if (match.FindPlayer(player->m_team, player->m_indexInTeam) != player) return PlayerRef{};
  return PlayerRef{player->m_team, player->m_indexInTeam};
}

MatchInput MakeOrder(const CMatch& match, OrderKind order, const CPlayer* actor, const CPlayer* target,
                     const Vector3& point) {
  MatchInput input;
  input.kind = InputKind::kOrder;
  input.order = order;
  input.actor = RefOf(match, actor);
  input.target = RefOf(match, target);
  input.point = point;
  return input;
}

MatchInput MakeSelection(const CMatch& match, const CPlayer* player) {
  MatchInput input;
  input.kind = InputKind::kSelect;
  input.actor = RefOf(match, player);
  return input;
}

namespace {
MatchInput TeamInput(InputKind kind, int team, int a, int b = 0, int c = 0) {
  MatchInput input;
  input.kind = kind;
  input.team = team;
  input.values[0] = a;
  input.values[1] = b;
  input.values[2] = c;
  return input;
}
}  // namespace

MatchInput MakeTeamCommand(int team, int code) { return TeamInput(InputKind::kTeamCommand, team, code); }

MatchInput MakeSubstitution(int team, int benchIndex, int fieldIndex) {
  return TeamInput(InputKind::kSubstitution, team, benchIndex, fieldIndex);
}

MatchInput MakeFormationChoice(int team, int formation) { return TeamInput(InputKind::kFormation, team, formation); }

MatchInput MakeTacticsChoice(int team, int tacticsOwnHalf, int tacticsOpponentHalf, int reaction) {
  return TeamInput(InputKind::kTactics, team, tacticsOwnHalf, tacticsOpponentHalf, reaction);
}

MatchInput MakeDialogResult(int code) {
  MatchInput input;
  input.kind = InputKind::kDialogResult;
  input.values[0] = code;
  return input;
}

bool ApplyInput(CMatch& match, const MatchInput& input) {
  const int* v = input.values;
  switch (input.kind) {
    case InputKind::kOrder:
      return ApplyOrder(match, input);
    case InputKind::kSelect:
      return ApplySelection(match, input);
    case InputKind::kTeamCommand: {
      CTeam* team = match.GetTeam(input.team);
      if (team == nullptr || !HasHumanSide(match) || v[0] < 0 || v[0] > 3) return false;
      team->Command(v[0]);
      return true;
    }
    case InputKind::kSubstitution:
      return match.RequestSubstitution(input.team, v[0], v[1]);
    case InputKind::kFormation:
      return match.ChooseFormation(input.team, v[0]);
    case InputKind::kTactics:
      return match.ChooseTactics(input.team, v[0], v[1], v[2]);
    case InputKind::kDialogResult:
      if (v[0] < 0 || v[0] > 3) return false;
      match.OnDialogResult(v[0]);
      return true;
  }
  return false;
}

std::string FormatInput(const MatchInput& input) {
  std::string out;
  const int* v = input.values;
  switch (input.kind) {
    case InputKind::kOrder:
      out = "order ";
      out += input.order >= 0 && input.order < kOrderKindCount ? kOrderWords[std::size_t(input.order)] : "?";
      out += ' ';
      AppendRef(out, input.actor);
      out += ' ';
      AppendRef(out, input.target);
      for (double c : {input.point.x, input.point.y, input.point.z}) {
        out += ' ';
        AppendNumber(out, c);
      }
      return out;
    case InputKind::kSelect:
      out = "select ";
      AppendRef(out, input.actor);
      return out;
    case InputKind::kTeamCommand:
      return "command " + std::to_string(input.team) + " " + std::to_string(v[0]);
    case InputKind::kSubstitution:
      return "substitution " + std::to_string(input.team) + " " + std::to_string(v[0]) + " " + std::to_string(v[1]);
    case InputKind::kFormation:
      return "formation " + std::to_string(input.team) + " " + std::to_string(v[0]);
    case InputKind::kTactics:
      return "tactics " + std::to_string(input.team) + " " + std::to_string(v[0]) + " " + std::to_string(v[1]) +
             " " + std::to_string(v[2]);
    case InputKind::kDialogResult:
      return "dialog " + std::to_string(v[0]);
  }
  return out;
}

bool ParseInput(std::string_view line, MatchInput& input, std::string& error) {
  const std::vector<std::string_view> words = Words(line);
  if (words.empty()) {
    error = "an empty input";
    return false;
  }
  const KindSyntax* syntax = nullptr;
  for (const KindSyntax& k : kKinds) {
    if (words[0] == k.word) syntax = &k;
  }
  if (syntax == nullptr) {
    error = "unknown input \"" + std::string(words[0]) + "\"";
    return false;
  }
  if (words.size() != syntax->fields + 1) {
    error = std::string(syntax->word) + " takes " + std::to_string(syntax->fields) + " values";
    return false;
  }
  MatchInput in;
  in.kind = syntax->kind;
  // Values the match checks itself may be any small number here; what names
  // a team must name one.
  constexpr int kMaxValue = 1000;
  bool ok = true;
  switch (in.kind) {
    case InputKind::kOrder: {
      in.order = -1;
      for (std::size_t i = 0; i < kOrderWords.size(); ++i) {
        if (words[1] == kOrderWords[i]) in.order = int(i);
      }
      ok = in.order >= 0 && ParseRef(words[2], in.actor) && !in.actor.IsNone() && ParseRef(words[3], in.target) &&
           ParseDouble(words[4], in.point.x) && ParseDouble(words[5], in.point.y) && ParseDouble(words[6], in.point.z);
      break;
    }
    case InputKind::kSelect:
      ok = ParseRef(words[1], in.actor) && !in.actor.IsNone();
      break;
    case InputKind::kDialogResult:
      ok = ParseInt(words[1], 0, 3, in.values[0]);
      break;
    default: {
      ok = ParseInt(words[1], 0, 1, in.team);
      for (std::size_t i = 2; ok && i < words.size(); ++i) ok = ParseInt(words[i], 0, kMaxValue, in.values[i - 2]);
      break;
    }
  }
  if (!ok) {
    error = "bad values in \"" + std::string(line) + "\"";
    return false;
  }
  input = in;
  return true;
}
