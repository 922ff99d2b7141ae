/*
 * Takes the direct match options off the command line and turns them into settings for a match.
 * TakeMatchOptions fills a MatchOptions and leaves the other arguments in args;
 * ResolveMatchSettings then scans the team database and stores the file offsets of the two teams.
 * A recorded match goes the same way: RecordedMatchOptions rebuilds the options from the
 * recording, and RecordedMatchSettings resolves them and adds the database path and the seed.
 */
#include "soccer/main/MatchOptions.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "soccer/match/InputRecording.h"
#include "soccer/match/TeamDatabase.h"
#include "soccer/match/TeamParser.h"

namespace {

// The error text in TakeMatchOptions and the text of MatchUsage spell these values out, so a
// change here must be made there too.
constexpr int kHalfLengths[] = {3, 5, 10, 15, 30, 45};

std::string Upper(std::string s) {
  // toupper is undefined for negative values, which a plain char above 127 can be, hence the cast
  // to unsigned char.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool IsOption(const std::string& arg) { return arg.rfind("--", 0) == 0; }

}  // namespace

bool TakeMatchOptions(std::vector<std::string>& args, MatchOptions& options, std::string& error) {
  // args is replaced only on success. After a failure it is unchanged, but options may already
  // hold values from earlier arguments.
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--match") {
      options.match = true;
      // Two team names may follow; one alone is a mistake.
      const bool first = i + 1 < args.size() && !IsOption(args[i + 1]);
      const bool second = first && i + 2 < args.size() && !IsOption(args[i + 2]);
      // "--match A --auto" ends here, since the option after A is no team name, while "--match
      // --auto" is fine and leaves both names empty.
      if (first && !second) {
        error = "--match needs two teams (HOME AWAY) or none";
        return false;
      }
      if (second) {
        options.home = args[i + 1];
        options.away = args[i + 2];
        i += 2;
      }
    } else if (arg == "--auto") {
      options.autoPlay = true;
    } else if (arg == "--minutes" || arg.rfind("--minutes=", 0) == 0) {
      std::string value;
      if (arg == "--minutes") {
        if (i + 1 >= args.size()) {
          error = "--minutes needs a value";
          return false;
        }
        value = args[++i];
      } else {
        // 10 is the length of "--minutes=".
        value = arg.substr(10);
      }
      int n = 0;
      // from_chars stops at the first character that is no digit, so "10x" gives 10 but leaves ptr
      // short of the end and is refused. An empty or overflowing value sets ec.
      const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
      const bool known = ec == std::errc{} && ptr == value.data() + value.size() &&
                         std::find(std::begin(kHalfLengths), std::end(kHalfLengths), n) != std::end(kHalfLengths);
      if (!known) {
        error = "--minutes must be one of 3, 5, 10, 15, 30, 45, not '" + value + "'";
        return false;
      }
      options.halfMinutes = n;
    } else {
      rest.push_back(arg);
    }
  }
  args = std::move(rest);
  return true;
}

std::string MatchUsage() {
  return "  --match [HOME AWAY]  skip the menus: play HOME against AWAY (team identifiers or catalogue\n"
         "                       positions from 1; alone: the first two teams)\n"
         "  --minutes N          length of a half in minutes: 3, 5, 10, 15, 30 or 45 (default 3)\n"
         "  --auto               skip the menus: the computer plays both teams\n";
}

namespace {

// The catalogue index of a team named by identifier or by position; -1 if none.
int FindTeam(const std::string& name, const std::vector<TeamCatalogueEntry>& catalogue,
             const std::vector<std::string>& identifiers) {
  // Identifiers are tried first, so a team whose identifier is a number wins over the position of
  // that number.
  const std::string wanted = Upper(name);
  for (std::size_t i = 0; i < identifiers.size(); ++i) {
    if (Upper(identifiers[i]) == wanted) return static_cast<int>(i);
  }
  int position = 0;
  const auto [ptr, ec] = std::from_chars(name.data(), name.data() + name.size(), position);
  // Positions count from 1: "3" gives index 2, while "0" or a number beyond the catalogue gives
  // -1.
  if (ec == std::errc{} && ptr == name.data() + name.size() && position >= 1 &&
      position <= static_cast<int>(catalogue.size())) {
    return position - 1;
  }
  return -1;
}

}  // namespace

bool ResolveMatchSettings(const MatchOptions& options, const std::string& databasePath, FrontEndSettings& settings,
                          std::string& error) {
  // The options count one half and the settings the whole match, so 45 becomes 90. These two
  // fields are set even when the lookup below fails.
  settings.m_matchMinutes = options.halfMinutes * 2;
  settings.m_autoPlay = options.autoPlay;
  std::vector<TeamCatalogueEntry> catalogue;
  if (!ScanTeamCatalogue(databasePath, catalogue)) {
    error = "the team database has fewer than two teams to play";
    return false;
  }
  std::vector<std::string> identifiers;
  for (const TeamCatalogueEntry& entry : catalogue) {
    CTeamParser team;
    // A team that does not parse still gets an entry, an empty one, because identifiers and
    // catalogue must share their indexes. It can still be chosen by position.
    identifiers.push_back(team.ParseAt(databasePath, entry.m_offset) ? team.Identifier() : std::string());
  }
  int home = 0, away = 1;
  // Testing home is enough for options from TakeMatchOptions, which sets both names or neither.
  if (!options.home.empty()) {
    home = FindTeam(options.home, catalogue, identifiers);
    away = FindTeam(options.away, catalogue, identifiers);
    for (const auto& [index, name] : {std::pair{home, options.home}, std::pair{away, options.away}}) {
      if (index < 0) {
        error = "no team '" + name + "' in the team database";
        return false;
      }
    }
    // Comparing indexes also catches one team named in two ways, by its identifier and by its
    // position.
    if (home == away) {
      error = "a team cannot play against itself";
      return false;
    }
  }
  settings.m_homeTeam = catalogue[static_cast<std::size_t>(home)].m_offset;
  settings.m_awayTeam = catalogue[static_cast<std::size_t>(away)].m_offset;
  return true;
}

MatchOptions RecordedMatchOptions(const InputRecording& recording) {
  MatchOptions options;
  options.match = true;
  options.home = recording.home;
  options.away = recording.away;
  options.halfMinutes = recording.halfMinutes;
  // A negative humanTeam means that no person played, so the computer plays both sides.
  options.autoPlay = recording.humanTeam < 0;
  return options;
}

bool RecordedMatchSettings(const InputRecording& recording, const std::string& databasePath, MatchSettings& settings,
                           std::string& error) {
  // Resolved into a local first, so settings stays as it was when a team is not found.
  FrontEndSettings chosen;
  if (!ResolveMatchSettings(RecordedMatchOptions(recording), databasePath, chosen, error)) return false;
  settings = MatchSettingsFor(chosen, databasePath, recording.seed);
  return true;
}
