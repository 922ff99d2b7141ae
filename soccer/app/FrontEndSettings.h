#pragma once
// The settings of the next match, written by whoever starts it (the menus, or
// the command line's direct match start) and read by the program when it
// starts the match (CSoccer::NextMatchSettings hands them to the match) and by
// the network layer.
#include <cstdint>
#include <string>

#include "soccer/match/Match.h"

struct FrontEndSettings {
  bool m_networkGame = false;
  bool m_autoPlay = false;  // computer against computer
  // This machine hosts the network game.
  bool m_isServer = true;
  // 2000 IPX, 2001 TCP/IP, 2002 modem, 2003 serial cable.
  int m_serviceProvider = 2000;
  // The serial port chosen, 1 ... 4; 0 if none.
  int m_comPort = 0;
  // The real length of the whole match in minutes: twice the half length.
  int m_matchMinutes = 6;
  // Team catalogue offsets of the two chosen teams in the team database.
  std::uint32_t m_homeTeam = 0;
  std::uint32_t m_awayTeam = 0;
};

// The settings a match starts with for what was chosen: the teams, the length
// and computer-only play, from the team database at `databasePath`, with `seed`.
inline MatchSettings MatchSettingsFor(const FrontEndSettings& chosen, const std::string& databasePath,
                                      std::uint32_t seed) {
  MatchSettings settings;
  settings.databasePath = databasePath;
  settings.homeTeam = chosen.m_homeTeam;
  settings.awayTeam = chosen.m_awayTeam;
  settings.matchMinutes = chosen.m_matchMinutes;
  settings.autoPlay = chosen.m_autoPlay;
  settings.networkMode = kNetworkLocal;
  settings.seed = seed;
  return settings;
}

extern FrontEndSettings g_FrontEndSettings;
// The full path of SOCCER.SDB the start-up found.
extern std::string g_DatabasePath;
// Whether the last scan found a team catalogue with at least two teams to
// play (the catalogue itself is TeamCatalogue()).
extern bool g_CatalogueUsable;
// Where a new match takes its random seed from: the calendar time, or the
// seed the command line fixed. The front door sets it; without it the seed is 0.
extern std::uint32_t (*g_MatchSeed)();
