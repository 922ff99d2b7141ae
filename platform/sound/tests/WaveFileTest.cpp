/*
 * Feeds ReadWaveFile with files built in memory: two that it must accept, with a check of the
 * format and bytes that come back, and a table of faulty ones that it must refuse with a reason.
 * The data found is a view into the bytes given, so each test keeps the file in a variable while
 * it looks at the result. Faults are made by changing a Format, by claiming a false chunk size, by
 * leaving out or reordering chunks, or by altering the finished bytes.
 */
#include "platform/sound/WaveFile.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/sound/tests/WaveBuilder.h"

using namespace platform;
using namespace wavetest;

namespace {

TEST(WaveFile, ReadsFormatAndDataPastOtherChunksAndPadBytes) {
  Format f;
  f.channels = 2;
  f.bits = 8;
  f.rate = 11025;
  f.size = 18;
  // An odd-sized chunk before the format and one between format and data:
  // both are skipped with their pad byte.
  const Bytes bytes = WaveBuilder()
                          .Chunk("LIST", Bytes(7, 0x41))
                          .Fmt(f)
                          .Chunk("fact", Bytes{1, 2, 3, 4})
                          .Data(Bytes{10, 20, 30, 40, 50, 60})
                          .Build();
  WaveFile wave;
  std::string error;
  ASSERT_TRUE(ReadWaveFile(bytes, &wave, &error)) << error;
  EXPECT_EQ(wave.format, (PcmFormat{SampleType::kU8, 2, 11025}));
  // Two channels of one byte each, so the six data bytes are three frames.
  EXPECT_EQ(wave.blockAlign, 2);
  ASSERT_EQ(wave.data.size(), 6u);
  EXPECT_EQ(wave.data[0], 10);
  EXPECT_EQ(wave.data[5], 60);
}

TEST(WaveFile, DataThatClaimsMoreThanTheFileIsCutToWholeFramesAtItsEnd) {
  Format f;
  f.channels = 2;  // four bytes a frame
  // The chunk holds 10 bytes and claims 100000. It is cut to the 10 that exist, then to 8, which
  // is two whole frames.
  const Bytes bytes = WaveBuilder().Fmt(f).Data(Bytes(10, 7), 100000).Build();
  WaveFile wave;
  ASSERT_TRUE(ReadWaveFile(bytes, &wave));
  EXPECT_EQ(wave.data.size(), 8u);
  // The view ends two bytes before the file does: the half frame is dropped from the tail, and the
  // data lies in `bytes` itself, not in a copy.
  EXPECT_EQ(wave.data.data() + wave.data.size(), bytes.data() + bytes.size() - 2);
}

struct BadCase {
  const char* name;
  std::function<Bytes()> make;
};

// Starts from the valid default format, so that only the changed fields can be at fault. Fmt works
// out the block align from the result unless it is set: 24 bits mono gets a matching 3.
Format With(std::function<void(Format&)> change) {
  Format f;
  change(f);
  return f;
}

// Eight bytes hold a whole frame even with three channels, 24 bits or 32-bit floats, so those
// cases are not refused for want of data.
const Bytes kData = S16({1, 2, 3, 4});

TEST(WaveFile, RefusesFilesItCannotPlay) {
  // In the last case the body of "junk" starts at byte 44. Adding 0xFFFFFFF0 in 32 bits would give
  // 28, back inside the file; in 64 bits the end lies far past it.
  const BadCase cases[] = {
      {"empty", [] { return Bytes{}; }},
      {"shorter than the header", [] { return Bytes{'R', 'I', 'F', 'F', 0, 0}; }},
      {"not RIFF", [] { Bytes b = MonoWave({1, 2}); b[0] = 'X'; return b; }},
      {"not WAVE", [] { Bytes b = MonoWave({1, 2}); b[8] = 'A'; return b; }},
      {"no format chunk", [] { return WaveBuilder().Data(kData).Build(); }},
      {"format of 14 bytes", [] { return WaveBuilder().Chunk("fmt ", Bytes(14, 1)).Data(kData).Build(); }},
      {"format of 20 bytes", [] { return WaveBuilder().Fmt(With([](Format& f) { f.size = 20; })).Data(kData).Build(); }},
      {"format cut off by the end of the file",
       [] { Bytes b = WaveBuilder().Fmt(Format{}).Build(); b.resize(b.size() - 6); return b; }},
      {"float samples", [] { return WaveBuilder().Fmt(With([](Format& f) { f.tag = 3; f.bits = 32; })).Data(kData).Build(); }},
      {"no channels", [] { return WaveBuilder().Fmt(With([](Format& f) { f.channels = 0; })).Data(kData).Build(); }},
      {"three channels", [] { return WaveBuilder().Fmt(With([](Format& f) { f.channels = 3; })).Data(kData).Build(); }},
      {"24 bits", [] { return WaveBuilder().Fmt(With([](Format& f) { f.bits = 24; })).Data(kData).Build(); }},
      {"block align does not fit", [] { return WaveBuilder().Fmt(With([](Format& f) { f.blockAlign = 4; })).Data(kData).Build(); }},
      {"block align of 0", [] { return WaveBuilder().Fmt(With([](Format& f) { f.blockAlign = 0; })).Data(kData).Build(); }},
      {"rate 0", [] { return WaveBuilder().Fmt(With([](Format& f) { f.rate = 0; })).Data(kData).Build(); }},
      // A few bytes at 1 Hz would be gigabytes at the device's rate.
      {"rate 1 Hz", [] { return WaveBuilder().Fmt(With([](Format& f) { f.rate = 1; })).Data(kData).Build(); }},
      {"rate 1 MHz", [] { return WaveBuilder().Fmt(With([](Format& f) { f.rate = 1000000; })).Data(kData).Build(); }},
      {"no data chunk", [] { return WaveBuilder().Fmt(Format{}).Chunk("LIST", Bytes(4, 0)).Build(); }},
      {"data only before the format", [] { return WaveBuilder().Data(kData).Fmt(Format{}).Build(); }},
      {"empty data", [] { return WaveBuilder().Fmt(Format{}).Data(Bytes{}).Build(); }},
      {"less than one frame of data", [] { return WaveBuilder().Fmt(Format{}).Data(Bytes{1}).Build(); }},
      // A size that would wrap a 32-bit position back to the format chunk.
      {"chunk size that wraps round",
       [] { return WaveBuilder().Fmt(Format{}).Chunk("junk", Bytes{}, 0xFFFFFFF0).Data(kData).Build(); }},
  };
  for (const BadCase& c : cases) {
    const Bytes bytes = c.make();
    WaveFile wave;
    // Fresh for each case, so that the text of an earlier refusal cannot pass for this one.
    std::string error;
    EXPECT_FALSE(ReadWaveFile(bytes, &wave, &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

}  // namespace
