// korvalen-sim: plays whole computer-against-computer matches without a
// window, at a fixed step, and prints one record per match — a table with a
// row of means, or JSON Lines. Built from the simulation library alone.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/base/DataPaths.h"
#include "platform/base/Process.h"
#include "soccer/main/SimOptions.h"
#include "soccer/match/Match.h"
#include "soccer/match/MatchRunner.h"
#include "soccer/match/TeamDatabase.h"

namespace {

std::string Pair(int home, int away) { return std::to_string(home) + "-" + std::to_string(away); }

// A width of 0 leaves the cell unpadded, which suits the free text of the last column.
struct Column {
  const char* title;
  int width;
};

// seed, the teams, then home-away pairs of the counts.
constexpr Column kColumns[] = {
    {"seed", 10},      {"home", 4},        {"away", 4},       {"score", 9},  {"shots", 9},      {"corners", 9},
    {"throw-ins", 9},  {"goal-kicks", 10}, {"free-kicks", 10}, {"penalties", 9}, {"fouls", 9}, {"yellow", 9},
    {"red", 9},        {"subs", 9},        {"possession", 11}, {"frames", 7}, {"sim-s", 7},      {"cpu-s", 6},
    {"result", 0},
};

// Pads each cell by its position in kColumns. Cells beyond the table's columns are dropped, and
// blanks at the end of the line are cut.
void PrintRow(const std::vector<std::string>& cells) {
  std::string line;
  for (std::size_t i = 0; i < cells.size() && i < std::size(kColumns); ++i) {
    std::string cell = cells[i];
    // The width is a minimum: a longer cell is printed whole and pushes the rest of its row to the
    // right. With width 9, "2-1" gains six blanks, and one separating blank follows.
    if (kColumns[i].width > 0 && cell.size() < std::size_t(kColumns[i].width)) cell.resize(kColumns[i].width, ' ');
    line += cell;
    if (i + 1 < cells.size()) line += ' ';
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  std::printf("%s\n", line.c_str());
}

std::string Fixed(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// The order here must follow kColumns, since PrintRow pairs cells and columns by index alone. A
// new count needs a column there, a cell here and another in MeansOf.
std::vector<std::string> RowOf(const MatchRecord& r) {
  const TeamRecord& h = r.teams[0];
  const TeamRecord& a = r.teams[1];
  return {std::to_string(r.seed), h.identifier, a.identifier, Pair(h.goals, a.goals), Pair(h.shots, a.shots),
          Pair(h.corners, a.corners), Pair(h.throwIns, a.throwIns), Pair(h.goalKicks, a.goalKicks),
          Pair(h.freeKicks, a.freeKicks), Pair(h.penalties, a.penalties), Pair(h.fouls, a.fouls),
          Pair(h.yellowCards, a.yellowCards), Pair(h.redCards, a.redCards), Pair(h.substitutions, a.substitutions),
          Fixed(h.possession, 0) + "-" + Fixed(a.possession, 0), std::to_string(r.frames),
          Fixed(r.simulatedSeconds, 1), Fixed(r.cpuSeconds, 2), r.stuck ? "stuck: " + r.stuckReason : "ok"};
}

// The means of every count over the batch, in the columns of the rows.
std::vector<std::string> MeansOf(const std::vector<MatchRecord>& records) {
  const double n = records.empty() ? 1.0 : double(records.size());
  // Takes a function that reads one field, so the same sum serves every count. The home and away
  // sides are averaged apart: matches of 3-1 and 0-2 give "1.5-1.5".
  auto mean = [&](auto field) {
    double home = 0.0, away = 0.0;
    for (const MatchRecord& r : records) {
      home += field(r.teams[0]);
      away += field(r.teams[1]);
    }
    return Fixed(home / n, 1) + "-" + Fixed(away / n, 1);
  };
  double frames = 0.0, simulated = 0.0, cpu = 0.0;
  int stuck = 0;
  for (const MatchRecord& r : records) {
    frames += double(r.frames);
    simulated += r.simulatedSeconds;
    cpu += r.cpuSeconds;
    stuck += r.stuck ? 1 : 0;
  }
  // Two empty strings hold the places of the team columns, so that the means stand under their
  // counts. Stuck matches are part of the means, and the last cell tells how many there were.
  return {"mean", "", "", mean([](const TeamRecord& t) { return t.goals; }),
          mean([](const TeamRecord& t) { return t.shots; }), mean([](const TeamRecord& t) { return t.corners; }),
          mean([](const TeamRecord& t) { return t.throwIns; }), mean([](const TeamRecord& t) { return t.goalKicks; }),
          mean([](const TeamRecord& t) { return t.freeKicks; }), mean([](const TeamRecord& t) { return t.penalties; }),
          mean([](const TeamRecord& t) { return t.fouls; }), mean([](const TeamRecord& t) { return t.yellowCards; }),
          mean([](const TeamRecord& t) { return t.redCards; }),
          mean([](const TeamRecord& t) { return t.substitutions; }),
          mean([](const TeamRecord& t) { return t.possession; }), Fixed(frames / n, 0), Fixed(simulated / n, 1),
          Fixed(cpu / n, 2), std::to_string(stuck) + " stuck"};
}

}  // namespace

// Returns 2 for a bad command line or match settings that cannot be resolved, 1 for missing data,
// a match that could not be set up or a stuck one, and 0 otherwise.
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  SimOptions options;
  std::string error;
  if (!ParseSimOptions(args, options, error)) {
    std::fprintf(stderr, "korvalen-sim: %s\n%s", error.c_str(), SimUsage().c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(SimUsage().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("korvalen-sim (Korvalen) %s\n", KORVALEN_VERSION);
    return 0;
  }
  // Comes before FindDataFile, which has to look in the chosen folder.
  if (!options.dataFolder.empty()) platform::SetDataFolder(options.dataFolder);

  const std::string database = platform::FindDataFile("SOCCER.SDB").value_or("");
  if (database.empty()) {
    std::fprintf(stderr, "korvalen-sim: no SOCCER.SDB in the data folder\n");
    return 1;
  }
  FrontEndSettings chosen;
  if (!ResolveMatchSettings(options.match, database, chosen, error)) {
    std::fprintf(stderr, "korvalen-sim: %s\n", error.c_str());
    return 2;
  }
  if (!LoadSimulationData(error)) {
    std::fprintf(stderr, "korvalen-sim: %s\n", error.c_str());
    return 1;
  }

  MatchSettings settings = MatchSettingsFor(chosen, database, options.seed);
  RunOptions run;
  run.stepMs = options.stepMs;
  run.frameLimit = static_cast<std::int64_t>(options.frames);
  run.withEvents = options.events;

  // The counter rewrites its line with \r and an escape sequence, which would clutter a log file,
  // so it needs a terminal.
  const bool progress = platform::StandardErrorIsTerminal() && options.matches > 1;
  if (!options.json) {
    std::vector<std::string> titles;
    for (const Column& c : kColumns) titles.push_back(c.title);
    PrintRow(titles);
  }
  std::vector<MatchRecord> records;
  int status = 0;
  for (std::uint32_t k = 0; k < options.matches; ++k) {
    // Unsigned arithmetic wraps: seed 4294967295 with two matches plays the seeds 4294967295 and
    // 0.
    settings.seed = options.seed + k;
    if (progress) {
      std::fprintf(stderr, "\rmatch %u of %u (seed %u)", k + 1, options.matches, settings.seed);
      std::fflush(stderr);
    }
    const RunResult result = RunMatch(settings, run);
    // Ends the whole batch without a row of means; the rows of earlier matches are already out.
    if (!result.started) {
      if (progress) std::fputc('\n', stderr);
      std::fprintf(stderr, "korvalen-sim: the match with seed %u could not be set up\n", settings.seed);
      return 1;
    }
    const MatchRecord& r = result.record;
    // A stuck match still gets its row and the batch goes on.
    if (r.stuck) status = 1;
    // The progress line goes before the row is written, which may go to the
    // same terminal.
    if (progress) std::fputs("\r\033[K", stderr);
    if (options.json) {
      std::printf("%s\n", ToJson(r).c_str());
    } else {
      for (const std::string& line : r.events) std::printf("# %s\n", line.c_str());
      PrintRow(RowOf(r));
    }
    // Brings each record out as soon as its match ends, even into a pipe or file, where stdio
    // would hold it back.
    std::fflush(stdout);
    records.push_back(r);
  }
  if (!options.json && records.size() > 1) PrintRow(MeansOf(records));
  // Repeats the stuck seeds on standard error after the batch, so that they are seen even when
  // standard output goes to a file.
  for (const MatchRecord& r : records) {
    if (r.stuck) std::fprintf(stderr, "korvalen-sim: seed %u stuck: %s\n", r.seed, r.stuckReason.c_str());
  }
  return status;
}
