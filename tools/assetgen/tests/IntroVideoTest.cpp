// The intro as the build wrote it: what the game's video decoder reads from
// it, and that making it again gives the same bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/video/VideoDecoder.h"
#include "tools/assetgen/IntroVideo.h"

namespace assetgen {
namespace {

// An unset or empty KORVALEN_DATA selects the compiled-in data folder, so both tests read the same
// file.
std::string IntroPath() {
  const char* d = std::getenv("KORVALEN_DATA");
  return std::string(d && *d ? d : ASSETGEN_DATA_DIR) + "/Intro.avi";
}

// A file that cannot be opened gives an empty result and no error, so the caller has to check for
// that.
Bytes ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Mean of the red, green and blue bytes over the whole picture, from 0 to 255, with alpha ignored.
// The picture needs at least one pixel, or this divides 0 by 0.
double Brightness(const platform::ArgbImage& picture) {
  double sum = 0;
  for (std::uint32_t p : picture.pixels) sum += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
  return sum / (3.0 * static_cast<double>(picture.pixels.size()));
}

TEST(IntroVideo, TheGamesDecoderPlaysEightSecondsOfPicturesAndSound) {
  platform::VideoDecoder decoder;
  const platform::AudioFormat sound{22050, 2};
  std::string error;
  ASSERT_TRUE(decoder.Open(IntroPath(), &sound, &error)) << error;
  EXPECT_EQ(decoder.Width(), 640);
  EXPECT_EQ(decoder.Height(), 480);
  EXPECT_DOUBLE_EQ(decoder.FrameRate(), 25.0);
  ASSERT_TRUE(decoder.HasSound());

  int pictures = 0;
  std::size_t samples = 0;
  double first = -1, last = -1, middle = -1;
  // Starts below zero so that a first picture at 0 ms still passes the strictly rising check.
  std::int64_t lastTime = -1;
  for (;;) {
    const platform::VideoDecoder::Item item = decoder.Next();
    if (item == platform::VideoDecoder::Item::kPicture) {
      EXPECT_GT(decoder.PictureTimeMs(), lastTime);
      lastTime = decoder.PictureTimeMs();
      const double b = Brightness(decoder.Picture());
      if (pictures == 0) first = b;
      // At 40 ms a picture, number 150 is shown 6 seconds in.
      if (pictures == 150) middle = b;
      last = b;
      ++pictures;
    } else if (item == platform::VideoDecoder::Item::kSound) {
      // Halving counts each left and right pair once, to compare with 8 * 22050 = 176400 below.
      samples += decoder.Sound().size() / 2;
    } else {
      // Anything but a regular end fails here, and the assertion leaves the test, so the loop
      // cannot spin on an error.
      ASSERT_EQ(item, platform::VideoDecoder::Item::kEnd);
      break;
    }
  }
  EXPECT_EQ(pictures, IntroPictureCount());
  // Times count from 0, so the last picture starts one step before the end: 200 pictures would
  // give 7960 ms.
  EXPECT_EQ(lastTime, (IntroPictureCount() - 1) * 40);
  EXPECT_NEAR(static_cast<double>(samples), 8.0 * 22050, 64);
  // It fades in from black and out to black, and is lit in between.
  EXPECT_LT(first, 20.0);
  EXPECT_LT(last, 20.0);
  EXPECT_GT(middle, 60.0);
}

// Compares a fresh encoding with the file on disk, so a data folder built from older generator
// code fails too. The comparison sits inside EXPECT_TRUE so that a mismatch reports the two sizes,
// not the contents.
TEST(IntroVideo, MakingItAgainGivesTheSameBytes) {
  const Bytes built = ReadAll(IntroPath());
  ASSERT_FALSE(built.empty());
  std::string error;
  const Bytes again = MakeIntroVideo(&error);
  ASSERT_FALSE(again.empty()) << error;
  EXPECT_TRUE(again == built) << "sizes " << again.size() << " and " << built.size();
}

}  // namespace
}  // namespace assetgen
