#pragma once
// WAV files, for listening to and inspecting clips outside the game and for reading back
// what OpenAL's wave writer recorded.

#include <filesystem>

#include "engine/audio/clip.h"

namespace vt::audio {

// Writes the clip as 16-bit PCM. Throws std::runtime_error naming the path if the file cannot
// be written.
void writeWav(const Clip& clip, const std::filesystem::path& path);

// Reads a mono or stereo WAV holding 16-bit PCM or 32-bit float samples (plain or
// WAVE_FORMAT_EXTENSIBLE); float samples are converted to 16 bits. The clip is named after the
// file's stem. Throws std::runtime_error naming the path and what is wrong for anything
// else: missing file, not RIFF/WAVE, no fmt or data chunk, a chunk running past the end of
// the file, or an unsupported format.
ClipPtr readWav(const std::filesystem::path& path);

}  // namespace vt::audio
