// The real program under SDL's dummy video driver, started into a match with
// data folders made in the test: the whole data set, and copies with a file
// missing, a picture cut short, a palette or an animation left out, or a team
// chunk damaged. With the dummy driver no box can be shown, so the boxes'
// texts go to standard error, where the test reads them.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/pe/ResourceModule.h"
#include "soccer/main/tests/ProgramRunner.h"
#include "tools/respack/PeWriter.h"

namespace fs = std::filesystem;

namespace {

using Result = ProgramResult;

Result RunSoccer(const std::vector<std::string>& args, const fs::path& dir) { return RunProgram(SOCCER_PROGRAM, args, dir); }

// The data set the build generates beside the program.
fs::path DataSet() { return fs::path(GENERATED_DATA_SET); }

// A file that cannot be opened gives an empty vector, so callers check the size before they index
// into it.
std::vector<std::uint8_t> ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Rewrites a library of the data folder: `edit` may change or drop (return
// false for) each raw-data resource.
void RewriteLibrary(const fs::path& file,
                    const std::function<bool(const std::string& name, std::vector<std::uint8_t>& bytes)>& edit) {
  std::string error;
  std::unique_ptr<platform::ResourceModule> module = platform::ResourceModule::LoadFile(file.string(), &error);
  ASSERT_NE(module, nullptr) << error;
  respack::PeWriter writer;
  for (const platform::Resource& r : module->Resources()) {
    std::vector<std::uint8_t> bytes(r.data.begin(), r.data.end());
    // edit runs only for raw data, as && stops earlier for other types, which are copied
    // unchanged. A false from it skips the Add, which leaves the resource out of the new file.
    if (r.type.IsNumber() && r.type.Number() == platform::kRtRcData && !edit(r.name.ToString(), bytes)) continue;
    ASSERT_TRUE(writer.Add(r.type, r.name, bytes, r.language)) << writer.Error();
  }
  // The module was loaded from the file that Write replaces next, so it is let go first. The
  // resources' bytes have already been passed to the writer.
  module.reset();
  ASSERT_TRUE(writer.Write(file.string())) << writer.Error();
}

// Gives each test its own folder with a data folder inside. A test damages the copies there and
// starts the program on them through Run, so the generated data set itself stays as built.
class MatchProgramTest : public ::testing::Test {
 protected:
  // When this assertion fails, m_dir is still empty; TearDown checks for that before it removes
  // anything.
  void SetUp() override {
    ASSERT_TRUE(fs::exists(DataSet() / "VIDEO.DLL") && fs::exists(DataSet() / "SOCCER.SDB"))
        << "the generated data set is missing from " << DataSet();
    m_dir = fs::temp_directory_path() /
            ("korvalen-match-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
             std::to_string(std::random_device()()));
    ResetData();
  }
  // A fresh copy of the data set.
  void ResetData() {
    // Removes the whole folder, so screenshots and recordings of an earlier step go as well as the
    // data.
    fs::remove_all(m_dir);
    fs::create_directories(m_dir / "data");
    for (const char* name : {"VIDEO.DLL", "AUDIO.DLL", "GAMEUI.DLL", "FRONTEND.DLL", "SOCCER.SDB"}) {
      if (fs::exists(DataSet() / name)) fs::copy_file(DataSet() / name, m_dir / "data" / name);
    }
  }
  void TearDown() override {
    if (!m_dir.empty()) fs::remove_all(m_dir);
  }

  // The fixed arguments come first, then the test's own. --data names the copied data, so that
  // damage done by a test reaches the program.
  Result Run(std::vector<std::string> args) {
    std::vector<std::string> all{"--data", (m_dir / "data").string(), "--no-vsync"};
    all.insert(all.end(), args.begin(), args.end());
    return RunSoccer(all, m_dir);
  }
  fs::path Data(const char* name) const { return m_dir / "data" / name; }

  fs::path m_dir;
};

bool PngSize(const std::string& path, png_uint_32& w, png_uint_32& h) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  bool ok = false;
  // libpng reports an error by jumping back to this setjmp with a value other than 0. The block is
  // then skipped, ok stays false, and the cleanup below still runs.
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    png_read_info(png, info);
    w = png_get_image_width(png, info);
    h = png_get_image_height(png, info);
    ok = true;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return ok;
}

// The common start of the program's error boxes; a test adds the rest of the sentence or checks
// that the text is absent.
constexpr char kOpening[] = "Ein Fehler trat auf beim / bei der ";
constexpr char kMissingFilesHeading[] = "Korvalen konnte die folgenden Dateien nicht finden:";

// --frames ends the run after 30 frames, and the program saves the picture after that, before it
// shuts the window system down. A status of 0 thus covers start, play and saving.
TEST_F(MatchProgramTest, AMatchRunsAndIsPhotographed) {
  const std::string shot = (m_dir / "shot.png").string();
  const Result r = Run({"--match", "--frames", "30", "--screenshot", shot});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find(kOpening), std::string::npos) << r.err;
  // A normal start shows no missing-files box.
  EXPECT_EQ(r.err.find(kMissingFilesHeading), std::string::npos) << r.err;
  png_uint_32 w = 0, h = 0;
  ASSERT_TRUE(PngSize(shot, w, h));
  EXPECT_EQ(w, 640u);
  EXPECT_EQ(h, 480u);
}

TEST_F(MatchProgramTest, TeamsByPositionAndLengthOnTheCommandLine) {
  EXPECT_EQ(Run({"--match", "2", "1", "--minutes", "45", "--auto", "--frames", "3"}).status, 0);
}

// Status 2 marks a command-line mistake, unlike 1 for a failed start. Teams are looked up in the
// database, so the first case needs the intact copy that SetUp made.
TEST_F(MatchProgramTest, CommandLineMistakes) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--match", "XYZ", "1"}, "no team 'XYZ' in the team database"},
      {{"--match", "1", "1"}, "a team cannot play against itself"},
      {{"--match", "1"}, "--match needs two teams"},
      {{"--minutes", "4"}, "--minutes must be one of 3, 5, 10, 15, 30, 45"},
  };
  for (const Case& c : cases) {
    const Result r = Run(c.args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

// A replay exits with 0 when it gives the recorded match, 1 when it differs and 2 when it is
// refused before play.
TEST_F(MatchProgramTest, RecordedMatchesPlayAgain) {
  constexpr char kSame[] = "soccer: the replay gives the recorded match";
  // The match played at the screen that the tests keep.
  const std::string played = (fs::path(REPLAYS_DIR) / "ald-bri-5.txt").string();
  Result r = Run({"--replay", played, "--no-sound"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find(kSame), std::string::npos) << r.err;

  // One recorded here, replayed, and replayed against a result it does not give.
  const std::string recording = (m_dir / "auto.txt").string();
  // A fixed seed and 200 frames keep the match short and repeatable. No frame step is given, so
  // the recording gets the default of 20 ms.
  r = Run({"--auto", "--seed", "9", "--frames", "200", "--record", recording, "--no-sound"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("soccer: the match is recorded in " + recording), std::string::npos) << r.err;
  r = Run({"--replay", recording, "--no-sound"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find(kSame), std::string::npos) << r.err;
  std::ifstream in(recording);
  std::stringstream text;
  text << in.rdbuf();
  std::string changed = text.str();
  // The nine characters of "frames": are replaced by themselves and a 9, which puts a digit before
  // the stored count: 200 would become 9200. The recording can still be read and played, but its
  // result no longer agrees. Without the key, find gives npos and replace throws, which fails the
  // test.
  changed.replace(changed.find("\"frames\":"), 9, "\"frames\":9");
  std::ofstream(m_dir / "changed.txt") << changed;
  r = Run({"--replay", (m_dir / "changed.txt").string(), "--no-sound"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("soccer: the replay differs from the recording: line "), std::string::npos) << r.err;

  // These are refused before a match starts. The third needs auto.txt from above; the last names a
  // folder that does not exist.
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } mistakes[] = {
      {{"--replay", (m_dir / "none.txt").string()}, "none.txt"},
      {{"--replay", played, "--match"}, "no --match or --auto with it"},
      {{"--replay", (m_dir / "auto.txt").string(), "--seed", "2"}, "--replay takes the match"},
      {{"--match", "--record", (m_dir / "no" / "such" / "folder.txt").string()}, "cannot record to"},
  };
  for (const Case& c : mistakes) {
    r = Run(c.args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST_F(MatchProgramTest, MissingFiles) {
  struct Case {
    std::vector<const char*> remove;
    std::vector<const char*> rows;  // top to bottom
    bool plays;                     // "Fortsetzen" offered (and chosen by default)
  } cases[] = {
      {{"AUDIO.DLL"}, {"AUDIO.DLL"}, true},
      {{"GAMEUI.DLL"}, {"GAMEUI.DLL"}, true},
      {{"VIDEO.DLL", "SOCCER.SDB"}, {"SOCCER.SDB", "VIDEO.DLL"}, false},
  };
  for (const Case& c : cases) {
    // Also deletes the shot.png of the case before, which would otherwise satisfy the exists check
    // below.
    ResetData();
    for (const char* name : c.remove) fs::remove(Data(name));
    const std::string shot = (m_dir / "shot.png").string();
    const Result r = Run({"--match", "--frames", "5", "--screenshot", shot});
    // Continuing plays the match (and a frame is there to save); quitting
    // ends the program before anything is shown.
    EXPECT_EQ(fs::exists(shot), c.plays) << r.err;
    EXPECT_EQ(r.status, c.plays ? 0 : 1) << r.err;
    ASSERT_NE(r.err.find("Korvalen konnte die folgenden Dateien nicht finden:"), std::string::npos) << r.err;
    // Each search starts where the last row was found, so the rows must appear in the listed
    // order: SOCCER.SDB before VIDEO.DLL, though they are removed the other way round. A row that
    // is not found leaves the position as it was, and the remaining rows are still checked.
    std::size_t at = 0;
    for (const char* row : c.rows) {
      const std::size_t found = r.err.find(std::string("Dateiname: ") + row, at);
      EXPECT_NE(found, std::string::npos) << row << " in\n" << r.err;
      at = found == std::string::npos ? at : found;
    }
    EXPECT_EQ(r.err.find(kOpening), std::string::npos) << r.err;
  }
}

// The dialog lists a damaged file as missing; standard error says what is
// wrong with it and where the game looked.
TEST_F(MatchProgramTest, WhyAFileIsListedAsMissing) {
  // The 100 bytes of x are neither a library nor a team database, so the file is there but cannot
  // be used, and the reason given must differ from the not-found one.
  struct Case {
    const char* what;
    const char* file;
    std::vector<std::uint8_t> contents;  // empty: removed
    std::string says;
  } cases[] = {
      {"a damaged library", "VIDEO.DLL", std::vector<std::uint8_t>(100, 'x'),
       "soccer: VIDEO.DLL cannot be used: " + Data("VIDEO.DLL").string() + ": no MZ signature"},
      {"a missing library", "AUDIO.DLL", {}, "soccer: AUDIO.DLL not found in " + (m_dir / "data").string()},
      {"a damaged database", "SOCCER.SDB", std::vector<std::uint8_t>(100, 'x'),
       "soccer: " + Data("SOCCER.SDB").string() + " is not a team database"},
      {"a missing database", "SOCCER.SDB", {}, "soccer: SOCCER.SDB not found in "},
  };
  for (const Case& c : cases) {
    ResetData();
    if (c.contents.empty()) {
      fs::remove(Data(c.file));
    } else {
      WriteBytes(Data(c.file), c.contents);
    }
    const Result r = Run({"--frames", "1"});
    EXPECT_NE(r.err.find(std::string("Dateiname: ") + c.file), std::string::npos) << c.what << ":\n" << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.what << ":\n" << r.err;
  }
}

TEST_F(MatchProgramTest, ADatabaseWithOneTeamIsNotUsable) {
  // Keep only the first team: the catalogue needs two.
  std::vector<std::uint8_t> sdb = ReadBytes(Data("SOCCER.SDB"));
  ASSERT_GE(sdb.size(), 20u);
  // The size of the first team's chunk, lowest byte first: 10 02 00 00 in hex gives 0x210, or 528.
  // The top byte is widened before the shift, because a value of 128 or more shifted by 24 does
  // not fit an int.
  const std::uint32_t chunk = sdb[16] | (sdb[17] << 8) | (sdb[18] << 16) | (std::uint32_t(sdb[19]) << 24);
  // Keeps 12 bytes of file head, 8 of chunk head and the chunk: a size of 528 leaves 548 bytes.
  sdb.resize(12 + 8 + chunk);
  // Sets the four-byte team count to 1, to agree with the single team left. Otherwise the file
  // would promise more teams than it holds, which is a different kind of damage.
  sdb[8] = 1;
  sdb[9] = sdb[10] = sdb[11] = 0;
  WriteBytes(Data("SOCCER.SDB"), sdb);
  // Continuing into a match without teams fails at the players.
  Result r = Run({"--match", "--frames", "5"});
  EXPECT_NE(r.err.find("Dateiname: SOCCER.SDB"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(std::string(kOpening) + "Laden der Spielerfiguren."), std::string::npos) << r.err;
  // Continuing into the menus shows them; no match is started.
  r = Run({"--frames", "5"});
  EXPECT_NE(r.err.find("Dateiname: SOCCER.SDB"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find(kOpening), std::string::npos) << r.err;
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(MatchProgramTest, DamagedDataIsReported) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& data)> damage;
    const char* report;
  } cases[] = {
      {"a pitch picture cut short",
       [](const fs::path& data) {
         RewriteLibrary(data / "VIDEO.DLL", [](const std::string& name, std::vector<std::uint8_t>& bytes) {
           // Half the bytes are kept, so the picture is still found by its name but is too short
           // to be read in full.
           if (name == "FIELD2.BX2") bytes.resize(bytes.size() / 2);
           return true;
         });
       },
       "Laden der Bitmaps.\n\nMögliche Fehlerbehebung: Neuinstallation des Spiels."},
      {"no match palette",
       [](const fs::path& data) {
         RewriteLibrary(data / "VIDEO.DLL", [](const std::string& name, std::vector<std::uint8_t>&) {
           return name != "PALETTE.ACT";
         });
       },
       "Laden der Farbpalette.\n\nMögliche Fehlerbehebung: Das Spiel neu installieren."},
      {"an animation description missing",
       [](const fs::path& data) {
         RewriteLibrary(data / "VIDEO.DLL", [](const std::string& name, std::vector<std::uint8_t>&) {
           return name != "RUN.AX2";
         });
       },
       "Laden der Animationsbeschreibungen.\n\nMögliche Fehlerbehebung: Neuinstallation des Spiels."},
      {"a damaged player chunk in the first team",
       [](const fs::path& data) {
         std::vector<std::uint8_t> sdb = ReadBytes(data / "SOCCER.SDB");
         // The first player's tag, right after the first team's 72-byte head.
         ASSERT_GT(sdb.size(), 12u + 72u + 4u);
         // XOR with 0xFF turns every bit round, so the byte is sure to change whatever it held.
         // Offset 84 lies just past the file head and the team's head; both stay whole, and the
         // expected report is about loading the players.
         sdb[12 + 72] ^= 0xFF;
         WriteBytes(data / "SOCCER.SDB", sdb);
       },
       "Laden der Spielerfiguren.\n\nMögliche Ursache: Ungultiges Dateiformat zur Initialisierung."},
  };
  for (const Case& c : cases) {
    // Each case starts from whole data, so that the damage of one does not add to the next.
    ResetData();
    c.damage(m_dir / "data");
    const Result r = Run({"--match", "--frames", "5"});
    EXPECT_EQ(r.status, 1) << c.what;  // the start failed
    EXPECT_NE(r.err.find(std::string(kOpening) + c.report), std::string::npos) << c.what << ":\n" << r.err;
  }
}

}  // namespace
