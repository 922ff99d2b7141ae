// Loading a resource library, finding resources by name and inflating a
// picture-sized zlib stream through CZlibStream.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "platform/pe/ResourceModule.h"
#include "soccer/app/Module.h"
#include "soccer/graphics/Stream.h"
#include "tools/respack/PeWriter.h"

namespace {

// A library the size of VIDEO.DLL: 500 resources of 4 KiB.
std::vector<std::uint8_t> LibraryImage() {
  respack::PeWriter writer;
  for (int i = 0; i < 500; ++i) {
    // The fill value wraps at 256, so ANIM256.AX2 holds zeros just as ANIM0.AX2 does.
    writer.AddRcData("ANIM" + std::to_string(i) + ".AX2", std::vector<std::uint8_t>(4096, static_cast<std::uint8_t>(i)));
  }
  return writer.Bytes();
}

void BM_LoadLibrary(benchmark::State& state) {
  // Built once before the loop, so that only LoadImage is timed and not the writer.
  const std::vector<std::uint8_t> image = LibraryImage();
  for (auto _ : state) {
    std::string error;
    auto module = platform::ResourceModule::LoadImage(image, &error);
    benchmark::DoNotOptimize(module.get());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.size()));
}
BENCHMARK(BM_LoadLibrary);

void BM_FindByName(benchmark::State& state) {
  std::string error;
  auto module = platform::ResourceModule::LoadImage(LibraryImage(), &error);
  int i = 0;
  for (auto _ : state) {
    // The remainder keeps the names within the 500 written, so 499 is followed by 0 again.
    // Building the string and the id is part of the measured time.
    const platform::ResourceId name("anim" + std::to_string(i++ % 500) + ".ax2");
    benchmark::DoNotOptimize(module->Find(platform::kRtRcData, name));
  }
}
BENCHMARK(BM_FindByName);

// A 640 x 480 8-bit picture of runs and noise, inflated in rows of 640.
void BM_InflatePicture(benchmark::State& state) {
  std::vector<std::uint8_t> pixels(640 * 480);
  std::uint32_t seed = 1;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    seed = seed * 214013 + 2531011;
    // Every fifth byte is noise; the others stay the same for 2048 bytes at a time and run from 0
    // to 149, since 307200 / 2048 is 150.
    pixels[i] = (i % 5 == 0) ? static_cast<std::uint8_t>(seed >> 16) : static_cast<std::uint8_t>(i / 2048);
  }
  uLongf packedSize = compressBound(static_cast<uLong>(pixels.size()));
  std::vector<std::uint8_t> packed(packedSize);
  // packedSize goes in as the room available, the worst case from compressBound, and comes back as
  // the length written, so the vector is cut to it afterwards.
  compress(packed.data(), &packedSize, pixels.data(), static_cast<uLong>(pixels.size()));
  packed.resize(packedSize);
  respack::PeWriter writer;
  writer.AddRcData("PITCH.BX2", packed);
  std::string error;
  auto module = platform::ResourceModule::LoadImage(writer.Bytes(), &error);
  CModule library;
  // This is a raw pointer: module must stay alive for as long as library is used.
  library.m_instance = module.get();
  std::vector<std::uint8_t> row(640);
  for (auto _ : state) {
    CStream source;
    source.OpenResource(&library, "PITCH.BX2");
    CZlibStream zlib;
    zlib.Attach(&source, true);
    // 480 reads of 640 bytes take the whole picture, so the next iteration opens the resource
    // afresh.
    for (int y = 0; y < 480; ++y) benchmark::DoNotOptimize(zlib.Read(row.data(), 640));
    zlib.Close();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pixels.size()));
}
BENCHMARK(BM_InflatePicture);

}  // namespace
