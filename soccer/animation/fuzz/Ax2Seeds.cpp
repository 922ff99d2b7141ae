// Writes a few valid AX2 descriptions into the folder given as argv[1].
#include <cstdio>
#include <string>
#include <vector>

#include "soccer/animation/tests/Ax2Builder.h"

namespace {

bool Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose stands first so that the file is closed even after a short write, and an error while
  // flushing counts as a failure too.
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string folder = argv[1];
  ax2test::Description small;
  ax2test::Description eight;
  eight.flags = 1;
  eight.directions.clear();
  for (int i = 0; i < 8; ++i) {
    const double s = 0.70710678118654752;
    const double dirs[8][2] = {{1, 0}, {s, s}, {0, 1}, {-s, s}, {-1, 0}, {-s, -s}, {0, -1}, {s, -s}};
    eight.directions.push_back({dirs[i][0], dirs[i][1]});
  }
  eight.frames = {{2, 0.0, 3.0, 0.0, 0, 0}, {1, 0.5, 3.0, 0.0, 120, 0}, {12, 0.0, 3.0, 1.0, 0, 0}};
  // Eight directions times three frames need 24 visuals. The alternating tags put both visual tags
  // and both figure tags into the file.
  for (std::size_t i = 0; i < 24; ++i) {
    ax2test::Visual v;
    v.tag = i % 2 ? 0x1401 : 0x1402;
    v.figure.tag = i % 3 ? 0x1301 : 0x1302;
    eight.visuals.push_back(v);
  }
  ax2test::Description compressed = eight;
  compressed.compressed = true;
  bool ok = Write(folder + "/small.ax2", ax2test::Build(small));
  // Write stands before ok, so a failure of one file does not keep the following ones from being
  // written, while the exit code still reports it.
  ok = Write(folder + "/eight.ax2", ax2test::Build(eight)) && ok;
  ok = Write(folder + "/compressed.ax2", ax2test::Build(compressed)) && ok;
  return ok ? 0 : 1;
}
