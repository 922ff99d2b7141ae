#include "soccer/ai/Referee.h"

std::string CReferee::GetTooltip(int kind) const {
  if (kind == 0) return "Referee";
  if (kind == 1) return m_name + " (Referee)";
  return "Tip!";
}
