/*
 * Converts clips to and from RIFF/WAVE bytes held whole in memory. Writing builds header and
 * samples in one byte vector and hands it to the stream in a single write. Reading loads the file,
 * walks its chunks until a data chunk is decoded, and makes a clip from the format and samples, so
 * the fmt chunk has to come first. Numbers are split and joined byte by byte, low byte first, so
 * the host's byte order does not matter.
 */
#include "engine/audio/wav_file.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vt::audio {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Low byte first: 0x1234 is stored as 34 12.
void putU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(std::uint8_t(value & 0xFF));
  out.push_back(std::uint8_t(value >> 8));
}

void putU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(std::uint8_t(value >> shift));
}

// The array holds four characters and the literal's closing zero, which is not copied.
void putTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
  out.insert(out.end(), tag, tag + 4);
}

std::uint16_t getU16(const std::uint8_t* at) {
  return std::uint16_t(at[0] | (at[1] << 8));
}

std::uint32_t getU32(const std::uint8_t* at) {
  return std::uint32_t(at[0]) | (std::uint32_t(at[1]) << 8) | (std::uint32_t(at[2]) << 16) |
         (std::uint32_t(at[3]) << 24);
}

[[noreturn]] void fail(const std::filesystem::path& path, const std::string& what) {
  throw std::runtime_error("WAV '" + path.string() + "': " + what);
}

struct Format {
  std::uint16_t tag = 0;
  std::uint16_t channels = 0;
  std::uint32_t sampleRate = 0;
  std::uint16_t bitsPerSample = 0;
};

// Takes only the fields decoding needs; the byte rate and block alignment at offsets 8 to 13 are
// skipped. The size check keeps these reads inside the chunk.
Format parseFormat(const std::filesystem::path& path, const std::uint8_t* body,
                   std::uint32_t size) {
  if (size < 16) fail(path, "fmt chunk is " + std::to_string(size) + " bytes, expected 16+");
  Format format;
  format.tag = getU16(body);
  format.channels = getU16(body + 2);
  format.sampleRate = getU32(body + 4);
  format.bitsPerSample = getU16(body + 14);
  if (format.tag == kFormatExtensible) {
    if (size < 40) fail(path, "extensible fmt chunk is too short");
    // The sub-format GUID starts with the plain format tag.
    format.tag = getU16(body + 24);
  }
  return format;
}

std::vector<std::int16_t> decodeSamples(const std::filesystem::path& path, const Format& format,
                                        const std::uint8_t* data, std::uint32_t size) {
  std::vector<std::int16_t> samples;
  if (format.tag == kFormatPcm && format.bitsPerSample == 16) {
    // Integer division ignores an incomplete last sample: 5 bytes give 2 samples.
    samples.resize(size / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
      samples[i] = std::int16_t(getU16(data + 2 * i));
    }
  } else if (format.tag == kFormatFloat && format.bitsPerSample == 32) {
    samples.resize(size / 4);
    for (std::size_t i = 0; i < samples.size(); ++i) {
      const float value = std::bit_cast<float>(getU32(data + 4 * i));
      // NaN is tested first because it passes through the clamp and has no defined integer
      // conversion. Scaling is symmetric and truncates: 1.0 gives 32767, -1.0 gives -32767 and 0.5
      // gives 16383.
      samples[i] = std::isnan(value) ? 0 : std::int16_t(std::clamp(value, -1.0f, 1.0f) * 32767.0f);
    }
  } else {
    fail(path, "format " + std::to_string(format.tag) + " with " +
                   std::to_string(format.bitsPerSample) +
                   " bits per sample is not supported (16-bit PCM or 32-bit float only)");
  }
  return samples;
}

}  // namespace

void writeWav(const Clip& clip, const std::filesystem::path& path) {
  const auto samples = clip.samples();
  const auto dataBytes = std::uint32_t(samples.size_bytes());
  const auto channels = std::uint16_t(clip.channels());
  const auto rate = std::uint32_t(clip.sampleRate());

  std::vector<std::uint8_t> bytes;
  bytes.reserve(44 + dataBytes);
  putTag(bytes, "RIFF");
  // The RIFF size leaves out its own tag and size field, so it is the 44-byte header less 8, plus
  // the samples. 100 stereo frames make 400 data bytes and a value of 436.
  putU32(bytes, 36 + dataBytes);
  putTag(bytes, "WAVE");
  putTag(bytes, "fmt ");
  putU32(bytes, 16);
  putU16(bytes, kFormatPcm);
  putU16(bytes, channels);
  putU32(bytes, rate);
  // Bytes per second at two bytes per sample: 44100 Hz mono gives 88200.
  putU32(bytes, rate * channels * 2);
  putU16(bytes, std::uint16_t(channels * 2));
  putU16(bytes, 16);
  putTag(bytes, "data");
  putU32(bytes, dataBytes);
  for (std::int16_t sample : samples) putU16(bytes, std::uint16_t(sample));

  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("WAV '" + path.string() + "': cannot open for writing");
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // Closing flushes what the stream still buffers, so a failure at that late point is caught by
  // the check below.
  out.close();
  if (!out) throw std::runtime_error("WAV '" + path.string() + "': write failed");
}

ClipPtr readWav(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail(path, "cannot open for reading");
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    fail(path, "not a RIFF/WAVE file");
  }

  std::optional<Format> format;
  std::optional<std::vector<std::int16_t>> samples;
  std::size_t at = 12;
  // A chunk header takes 8 bytes, so a shorter tail is ignored. The walk ends at the first data
  // chunk and never looks at later ones.
  while (at + 8 <= bytes.size() && !samples) {
    const std::uint8_t* header = bytes.data() + at;
    const std::uint32_t size = getU32(header + 4);
    const std::size_t body = at + 8;
    // The loop condition guarantees body <= bytes.size(), so the subtraction cannot wrap. This
    // check must precede the parsers, which trust size for their reads.
    if (size > bytes.size() - body) {
      fail(path, "chunk '" + std::string(reinterpret_cast<const char*>(header), 4) + "' at byte " +
                     std::to_string(at) + " claims " + std::to_string(size) + " bytes but only " +
                     std::to_string(bytes.size() - body) + " remain");
    }
    if (std::memcmp(header, "fmt ", 4) == 0) {
      format = parseFormat(path, bytes.data() + body, size);
    } else if (std::memcmp(header, "data", 4) == 0) {
      if (!format) fail(path, "data chunk comes before the fmt chunk");
      samples = decodeSamples(path, *format, bytes.data() + body, size);
    }
    // A 5-byte chunk at 12 has its body at 20 and the next header at 26, not 25.
    at = body + size + (size & 1);  // chunks are padded to even sizes
  }
  if (!format) fail(path, "no fmt chunk");
  if (!samples) fail(path, "no data chunk");
  // Must come before the frame trimming below, where a channel count of 0 would divide by zero.
  if (format->channels != 1 && format->channels != 2) {
    fail(path, std::to_string(format->channels) + " channels, only mono or stereo is supported");
  }
  // A truncated last frame is dropped rather than rejected.
  samples->resize(samples->size() - samples->size() % format->channels);
  // A std::invalid_argument from building the clip is turned into the runtime_error that callers
  // of readWav expect, with the path added.
  try {
    return std::make_shared<const Clip>(path.stem().string(), format->channels,
                                        int(format->sampleRate), std::move(*samples));
  } catch (const std::invalid_argument& error) {
    fail(path, error.what());
  }
}

}  // namespace vt::audio
