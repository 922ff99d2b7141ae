// assetgen: generates the default data set of the game.
//
//   assetgen --out DIR       writes the resource items and SOCCER.SDB into DIR
//   assetgen --preview DIR   writes PNG contact sheets for reviewers into DIR
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/assetgen/DataSet.h"
#include "tools/assetgen/Preview.h"

namespace {

bool WriteFile(const std::filesystem::path& path, const assetgen::Bytes& data) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
  return bool(f);
}

bool WriteFolder(const std::filesystem::path& dir, const std::vector<assetgen::Resource>& items) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  for (const auto& r : items)
    if (!WriteFile(dir / r.name, r.data)) return false;
  return true;
}

int Usage() {
  std::fprintf(stderr, "usage: assetgen --out DIR | --preview DIR\n");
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
  if (mode != "--out") return Usage();
  assetgen::DataSet data = assetgen::MakeDataSet();
  bool ok = WriteFolder(dir / "VIDEO", data.video) && WriteFolder(dir / "AUDIO", data.audio);
  if (ok && !data.database.empty()) ok = WriteFile(dir / "SOCCER.SDB", data.database);
  if (!ok) {
    std::fprintf(stderr, "assetgen: cannot write the data set into %s\n", dir.string().c_str());
    return 1;
  }
  return 0;
}
