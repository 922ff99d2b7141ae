#pragma once
// The invented teams, players and referees of the default team database.
#include <vector>

#include "tools/sdbwriter/SdbWriter.h"

namespace assetgen {

// Sixteen invented teams of different strength, then the referees' team "REF".
std::vector<sdbwriter::Team> MakeTeams();

}  // namespace assetgen
