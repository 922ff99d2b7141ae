/*
 * Turns the simulator's argument list into a SimOptions and holds its help text. One pass over the
 * arguments splits off a value given with =, then matches the name; small lambdas fetch and check
 * the value and fill in the shared error text. Team names and the half length are set aside and,
 * after the pass, handed to TakeMatchOptions, which judges them. The first mistake ends the
 * reading with false.
 */
#include "soccer/main/SimOptions.h"

#include <limits>
#include <optional>

#include "soccer/main/Options.h"

// Starts from the defaults, so nothing of an earlier call remains. After false, options may be
// partly filled and should not be used.
bool ParseSimOptions(const std::vector<std::string>& args, SimOptions& options, std::string& error) {
  options = SimOptions{};
  std::vector<std::string> teams;
  std::optional<std::string> minutes;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::string value;
    bool hasValue = false;
    // Splits "--seed=5" into "--seed" and "5". Words without the two dashes keep their = and are
    // matched whole.
    if (name.rfind("--", 0) == 0) {
      if (const auto eq = name.find('='); eq != std::string::npos) {
        value = name.substr(eq + 1);
        name.resize(eq);
        hasValue = true;
      }
    }
    // Moves i past the value it takes, so the loop does not read it as an option. Whatever follows
    // is taken: "--data --json" names a folder "--json".
    auto takeValue = [&]() {
      if (hasValue) return true;
      if (i + 1 >= args.size()) {
        error = name + " needs a value";
        return false;
      }
      value = args[++i];
      return true;
    };
    // ParseWholeNumber checks the upper bound, and the lower one is checked here: "--matches 0"
    // parses but is refused because 0 < 1.
    auto number = [&](std::uint64_t minimum, std::uint64_t maximum, std::uint64_t& out) {
      if (!takeValue()) return false;
      if (!ParseWholeNumber(value, maximum, out) || out < minimum) {
        error = name + " must be a whole number from " + std::to_string(minimum) + " to " + std::to_string(maximum) +
                ", not '" + value + "'";
        return false;
      }
      return true;
    };
    auto flag = [&](bool& target) {
      if (hasValue) {
        error = name + " takes no value";
        return false;
      }
      target = true;
      return true;
    };
    std::uint64_t n = 0;
    if (name == "--seed") {
      if (!number(0, std::numeric_limits<std::uint32_t>::max(), n)) return false;
      options.seed = static_cast<std::uint32_t>(n);
    } else if (name == "--matches") {
      if (!number(1, kMaxMatches, n)) return false;
      options.matches = static_cast<std::uint32_t>(n);
    } else if (name == "--step") {
      if (!number(1, kMaxStepMs, n)) return false;
      options.stepMs = static_cast<std::uint32_t>(n);
    } else if (name == "--frames") {
      // 0 is refused, since in the options it stands for no limit; leaving --frames out gives
      // that.
      if (!number(1, std::numeric_limits<std::uint32_t>::max(), n)) return false;
      options.frames = n;
    } else if (name == "--json") {
      if (!flag(options.json)) return false;
    } else if (name == "--events") {
      if (!flag(options.events)) return false;
    } else if (name == "--help" || name == "-h") {
      if (!flag(options.help)) return false;
    } else if (name == "--version") {
      if (!flag(options.version)) return false;
    } else if (name == "--data") {
      if (!takeValue()) return false;
      // Catches "--data=", as main takes an empty folder for none given.
      if (value.empty()) {
        error = "--data needs a folder";
        return false;
      }
      options.dataFolder = value;
    } else if (name == "--minutes") {
      if (!takeValue()) return false;
      minutes = value;
    } else if (!name.empty() && name.front() == '-') {
      error = "unknown option '" + name + "'";
      return false;
    } else {
      teams.push_back(args[i]);
    }
  }
  if (teams.size() != 0 && teams.size() != 2) {
    error = "give two teams (HOME AWAY) or none";
    return false;
  }
  // The teams and the half length are read as soccer --match reads them.
  std::vector<std::string> matchArgs{"--match"};
  // For ALD BRI --minutes 5 the list becomes --match, ALD, BRI, --minutes=5.
  matchArgs.insert(matchArgs.end(), teams.begin(), teams.end());
  if (minutes) matchArgs.push_back("--minutes=" + *minutes);
  if (!TakeMatchOptions(matchArgs, options.match, error)) return false;
  // Set after the call, so nothing read from matchArgs can undo it.
  options.match.autoPlay = true;
  return true;
}

// The defaults in this text are typed in, so a changed default in SimOptions needs a change here
// too.
std::string SimUsage() {
  return "Usage: korvalen-sim [HOME AWAY] [OPTION]...\n"
         "Plays whole computer-against-computer matches without a window and prints their records.\n"
         "\n"
         "  HOME AWAY        the teams: identifiers (ALD) or catalogue positions from 1; default the first two\n"
         "  --minutes N      length of a half: 3, 5, 10, 15, 30 or 45 (default 3)\n"
         "  --seed N         seed of the first match (default 1); the next matches take N+1, N+2, ...\n"
         "  --matches K      play K matches in a row (default 1)\n"
         "  --step MS        milliseconds of play per frame (default 20)\n"
         "  --frames N       stop every match after N frames\n"
         "  --json           one JSON object per match (JSON Lines) instead of the table\n"
         "  --events         the event log of every match as well\n"
         "  --data DIR       read the data from DIR (else $KORVALEN_DATA, else the installed data)\n"
         "  --help           show this help and exit\n"
         "  --version        show the version and exit\n"
         "\n"
         "Exits with 1 when a match could not be set up or the watchdog stopped one as stuck.\n";
}
