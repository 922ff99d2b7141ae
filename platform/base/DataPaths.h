#pragma once
// The data folder: where the game finds its resource libraries, the team
// database, the intro video and the music ("the program's directory" of the
// original). It is, in this order of precedence,
//   1. the folder given on the command line with --data DIR (SetDataFolder),
//   2. the folder named by the environment variable KORVALEN_DATA,
//   3. the folder of [data] folder in the settings file (GameSettings.h),
//   4. the folder of the running binary (/proc/self/exe) when the data is
//      there (it holds VIDEO.DLL, as in the build tree and in an installation
//      into one folder), else PREFIX/share/korvalen for a binary in PREFIX/bin
//      (cmake --install), else the binary's folder all the same.
// Only the first that applies is searched, so that one data set is never
// mixed with files of another. File names are matched without regard to
// case (VIDEO.DLL finds video.dll), as they were on the original platform.
//
// The team database is the exception: the user's own copy
// (UserDataFolder()/SOCCER.SDB, which the team editor writes when the data
// folder's copy cannot be written) comes before the data folder's, unless
// --data names the data set of the run.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Sets the folder of --data (a relative one is taken from the working
// directory now); an empty string clears it again.
void SetDataFolder(std::string folder);

// The data folder (without a trailing slash); empty when none can be told.
std::string DataFolder();

// The folders searched for data files, in order, each with where it came
// from ("--data", "KORVALEN_DATA", "program folder"), for messages.
struct DataFolderEntry {
  std::string folder;
  std::string origin;
};
std::vector<DataFolderEntry> DataFolders();
// "FOLDER (ORIGIN)" of every searched folder, joined with ", ".
std::string DescribeDataFolders();

// The folder of the running binary, empty if /proc/self/exe cannot be read.
std::string ProgramFolder();
// The data folder of a program in `programFolder` (step 4 above).
std::string DataFolderOfProgram(const std::string& programFolder);

// Finds a file (or folder) in the data folder. `name` is a relative path
// ("SOCCER.SDB", "MUSIC/TRACK01.OGG"); each component is matched without
// regard to case, an exact match first, else the first match in byte order.
// A backslash separates folders too, as on Windows. Absolute names, empty
// components and "." or ".." are not data files and give nothing.
std::optional<std::string> FindDataFile(std::string_view name);

// The same lookup in a given folder.
std::optional<std::string> FindFileNoCase(const std::string& folder, std::string_view name);

// The team database the game plays and the team editor opens: the user's own
// copy when there is one (and no --data was given), else SOCCER.SDB (in any
// case) in the data folder.
std::optional<std::string> FindTeamDatabase();
// Where the user's own copy is or would be; empty when the folder is unknown.
std::string UserDatabasePath();
// SOCCER.SDB in the data folder (the found name, else "SOCCER.SDB" there),
// whether or not it exists; empty when there is no data folder.
std::string SharedDatabasePath();
// The places FindTeamDatabase looks, "FOLDER (ORIGIN)" joined with ", ".
std::string DescribeDatabaseFolders();

}  // namespace platform
