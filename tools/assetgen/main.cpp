// assetgen: generates the default data set of the game.
//
//   assetgen --out DIR       writes VIDEO.DLL, AUDIO.DLL, FRONTEND.DLL and
//                            SOCCER.SDB into DIR
//   assetgen --files DIR     writes every resource item as a file of its own
//                            (DIR/VIDEO/..., DIR/AUDIO/..., DIR/FRONTEND/...)
//                            and SOCCER.SDB
//   assetgen --preview DIR   writes PNG contact sheets for reviewers into DIR
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/assetgen/DataSet.h"
#include "tools/assetgen/Preview.h"
#include "tools/respack/PeWriter.h"

namespace {

// Writes beside the target and renames, so that an interrupted build never
// leaves a half-written library where the game would load it.
bool WriteFile(const std::filesystem::path& path, const assetgen::Bytes& data) {
  std::filesystem::path part = path;
  part += ".part";
  {
    std::ofstream f(part, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    f.close();
    if (!f) return false;
  }
  std::error_code ec;
  std::filesystem::rename(part, path, ec);
  return !ec;
}

bool WriteFolder(const std::filesystem::path& dir, const std::vector<assetgen::Resource>& items) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  for (const auto& r : items)
    if (!WriteFile(dir / r.name, r.data)) return false;
  return true;
}

bool WriteLibrary(const std::filesystem::path& path, const std::vector<assetgen::Resource>& items) {
  respack::PeWriter writer;
  for (const auto& r : items)
    if (!writer.AddRcData(r.name, r.data)) {
      std::fprintf(stderr, "assetgen: %s: %s\n", r.name.c_str(), writer.Error().c_str());
      return false;
    }
  std::vector<std::uint8_t> image = writer.Bytes();
  if (image.empty()) {
    std::fprintf(stderr, "assetgen: %s: %s\n", path.string().c_str(), writer.Error().c_str());
    return false;
  }
  return WriteFile(path, image);
}

int Usage() {
  std::fprintf(stderr, "usage: assetgen --out DIR | --files DIR | --preview DIR\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Usage();
  std::string mode = argv[1];
  std::filesystem::path dir = argv[2];
  if (mode == "--preview") {
    if (!assetgen::WritePreviews(dir.string())) {
      std::fprintf(stderr, "assetgen: cannot write the preview sheets into %s\n", dir.string().c_str());
      return 1;
    }
    return 0;
  }
  if (mode != "--out" && mode != "--files") return Usage();
  assetgen::DataSet data = assetgen::MakeDataSet();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  bool ok = mode == "--files" ? WriteFolder(dir / "VIDEO", data.video) && WriteFolder(dir / "AUDIO", data.audio) &&
                                    WriteFolder(dir / "FRONTEND", data.frontEnd)
                              : WriteLibrary(dir / "VIDEO.DLL", data.video) && WriteLibrary(dir / "AUDIO.DLL", data.audio) &&
                                    WriteLibrary(dir / "FRONTEND.DLL", data.frontEnd);
  ok = ok && WriteFile(dir / "SOCCER.SDB", data.database);
  if (!ok) {
    std::fprintf(stderr, "assetgen: cannot write the data set into %s\n", dir.string().c_str());
    return 1;
  }
  return 0;
}
