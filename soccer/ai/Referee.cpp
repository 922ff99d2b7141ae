#include "soccer/ai/Referee.h"

#include <algorithm>

#include "soccer/match/Match.h"
#include "soccer/geometry/Stadium.h"
#include "soccer/match/TeamParser.h"

CReferee* CReferee::Create(CMatch* match, const CTeamParser& refereeTeam, const PaletteRange& range) {
  const std::vector<SdbPlayerRecord>& records = refereeTeam.Players();
  if (!refereeTeam.IsValid() || records.empty()) return nullptr;
  const auto* home = refereeTeam.KitBytes(CTeamParser::kHomeKit);
  TeamKits kits;
  kits.homeField = Kit{home[0], home[1], home[2], home[3]};
  const bool hasPalette = range.entries != nullptr && range.first >= 0 && range.first < range.end &&
                          range.end <= 256;
  const ColourTable table = hasPalette ? BuildRefereeTable(kits, range) : IdentityTable();
  platform::RandomGenerator spare;
  platform::RandomGenerator& random = match != nullptr ? match->Random() : spare;
  const std::size_t index = std::size_t(random.Below(int(std::min<std::size_t>(records.size(), 65536))));
  auto* referee = new CReferee(match, std::int32_t(index), records[index], table,
                               hasPalette ? range : PaletteRange{});
  const Stadium& stadium = match != nullptr ? match->GetStadium() : DefaultStadium();
  referee->PlaceAt(Vector3(-20.0, stadium.m_length / 2, 0.0));
  referee->SetFormationPosition(Vector3(0.0, stadium.m_length / 2, 0.0));
  referee->m_flags &= ~kSpriteHidden;
  return referee;
}

std::string CReferee::GetTooltip(int kind) const {
  if (kind == 0) return "Referee";
  if (kind == 1) return m_name + " (Referee)";
  return "Tip!";
}
