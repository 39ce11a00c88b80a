/*
 * Checks writing clips to WAV files and reading them back. Round trips compare samples and format,
 * and one file is built by hand to cover a layout with float samples. The broken cases start from
 * a valid file, damage its bytes and expect an error that names both the file and the problem.
 * Files live in a TempDir, so each test cleans up after itself.
 */
#include "engine/audio/wav_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "tests/engine/audio/temp_dir.h"
#include "tests/engine/audio/test_clips.h"

namespace vt::audio {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using testing::TempDir;

std::vector<std::uint8_t> fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Stream buffer iterators take the raw bytes; istream_iterator would skip those that look like
  // whitespace.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void putU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  // Writes the lowest byte first, as WAV files need: 48000 is 0xBB80 and becomes 80 BB 00 00. The
  // vector must already reach at + 4, since nothing here grows it.
  for (int i = 0; i < 4; ++i) bytes[at + i] = std::uint8_t(value >> (8 * i));
}

TEST(WavFile, RoundTripKeepsEverySampleMonoAndStereo) {
  TempDir dir;
  const ClipPtr mono = testing::sineClip(0.1, 330.0, 0.7f, 44100, "mono");
  // Six interleaved samples make three stereo frames and include both ends of the 16-bit range.
  const auto stereo = std::make_shared<const Clip>(
      "stereo", 2, 22050, std::vector<std::int16_t>{1, -1, 32767, -32768, 0, 12345});
  for (const ClipPtr& clip : {mono, stereo}) {
    const auto path = dir / (clip->name() + ".wav");
    writeWav(*clip, path);
    // The header is 12 bytes of RIFF/WAVE, 8 + 16 of fmt chunk and 8 of data chunk header.
    EXPECT_EQ(std::filesystem::file_size(path), 44 + clip->samples().size_bytes());
    const ClipPtr back = readWav(path);
    // readWav is given only a path, so the name has to come from the file name without its
    // extension.
    EXPECT_EQ(back->name(), clip->name());
    EXPECT_EQ(back->channels(), clip->channels());
    EXPECT_EQ(back->sampleRate(), clip->sampleRate());
    // The four-iterator form also compares lengths, so a short read cannot pass as a matching
    // prefix.
    EXPECT_TRUE(std::equal(back->samples().begin(), back->samples().end(), clip->samples().begin(),
                           clip->samples().end()));
  }
}

TEST(WavFile, ReadsFloatExtensibleAsWrittenByOpenAlSoft) {
  TempDir dir;
  // 40-byte extensible fmt chunk, IEEE float sub-format, stereo 48 kHz, two frames.
  std::vector<std::uint8_t> bytes(12 + 8 + 40 + 8 + 16, 0);
  std::memcpy(bytes.data(), "RIFF", 4);
  // The RIFF size leaves out its own tag and size field, so it is 84 - 8 = 76.
  putU32(bytes, 4, std::uint32_t(bytes.size() - 8));
  std::memcpy(bytes.data() + 8, "WAVEfmt ", 8);
  putU32(bytes, 16, 40);
  bytes[20] = 0xFE, bytes[21] = 0xFF;  // WAVE_FORMAT_EXTENSIBLE
  bytes[22] = 2;
  putU32(bytes, 24, 48000);
  bytes[34] = 32;
  bytes[44] = 3;  // sub-format GUID begins with the float tag
  std::memcpy(bytes.data() + 60, "data", 4);
  putU32(bytes, 64, 16);
  const float frames[] = {0.5f, -0.5f, 1.5f, 0.0f};
  std::memcpy(bytes.data() + 68, frames, sizeof frames);
  writeBytes(dir / "float.wav", bytes);

  const ClipPtr clip = readWav(dir / "float.wav");
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->sampleRate(), 48000);
  ASSERT_EQ(clip->frameCount(), 2u);
  EXPECT_NEAR(clip->sampleAt(0, 0), 0.5f, 1e-3f);
  EXPECT_NEAR(clip->sampleAt(0, 1), -0.5f, 1e-3f);
  EXPECT_NEAR(clip->sampleAt(1, 0), 1.0f, 1e-3f) << "out-of-range floats are clamped";
}

// One row: damage a valid file and expect readWav to say what is wrong.
struct BrokenWavCase {
  const char* name;
  // Edits the file's bytes in place and may resize them. A plain function pointer is enough
  // because the lambdas in the table capture nothing.
  void (*damage)(std::vector<std::uint8_t>&);
  const char* complaint;
};

class BrokenWav : public ::testing::TestWithParam<BrokenWavCase> {};

TEST_P(BrokenWav, IsRejectedNamingFileAndProblem) {
  TempDir dir;
  const auto path = dir / "damaged.wav";
  writeWav(*testing::sineClip(0.01), path);
  auto bytes = fileBytes(path);
  GetParam().damage(bytes);
  writeBytes(path, bytes);
  EXPECT_THAT([&] { readWav(path); },
              ::testing::ThrowsMessage<std::runtime_error>(
                  AllOf(HasSubstr("damaged.wav"), HasSubstr(GetParam().complaint))));
}

// The offsets fit the 44-byte header that writeWav makes: fmt tag at 12, channels at 22, sample
// rate at 24, bits per sample at 34, data tag at 36. Truncated drops 10 bytes while the data chunk
// still claims its full size. NoFormat renames the fmt chunk, so the reader meets the data before
// any format.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenWav,
    ::testing::Values(
        BrokenWavCase{"NotRiff", [](auto& b) { b[0] = 'X'; }, "not a RIFF/WAVE file"},
        BrokenWavCase{"Tiny", [](auto& b) { b.resize(6); }, "not a RIFF/WAVE file"},
        BrokenWavCase{"Truncated", [](auto& b) { b.erase(b.end() - 10, b.end()); }, "only"},
        BrokenWavCase{"EightBit", [](auto& b) { b[34] = 8; }, "not supported"},
        BrokenWavCase{"ThreeChannels", [](auto& b) { b[22] = 3; }, "3 channels"},
        BrokenWavCase{"NoData", [](auto& b) { std::memcpy(b.data() + 36, "junk", 4); },
                      "no data chunk"},
        BrokenWavCase{"NoFormat", [](auto& b) { std::memcpy(b.data() + 12, "junk", 4); },
                      "before the fmt chunk"},
        BrokenWavCase{"ZeroRate", [](auto& b) { putU32(b, 24, 0); }, "sample rate"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(WavFile, MissingFileAndUnwritablePathAreNamed) {
  TempDir dir;
  EXPECT_THAT([&] { readWav(dir / "absent.wav"); },
              ::testing::ThrowsMessage<std::runtime_error>(HasSubstr("absent.wav")));
  // The parent folders do not exist, so the file cannot be opened for writing.
  EXPECT_THAT([&] { writeWav(*testing::sineClip(0.01), dir / "no" / "such" / "dir.wav"); },
              ::testing::ThrowsMessage<std::runtime_error>(HasSubstr("dir.wav")));
}

}  // namespace
}  // namespace vt::audio
