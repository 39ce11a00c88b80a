# cmake -DOUT=header -DSALT=text -DFILES=a;b;c -P hash_files.cmake
# Writes a header defining vt::audio::kSynthVersion: a short hash of the files' contents and
# SALT (the compiler), so anything that could change a synthesised sample changes it.
set(all "${SALT}")
foreach(file IN LISTS FILES)
  file(SHA256 "${file}" hash)
  get_filename_component(name "${file}" NAME)
  string(APPEND all "|${name}:${hash}")
endforeach()
string(SHA256 total "${all}")
string(SUBSTRING "${total}" 0 16 short)
file(WRITE "${OUT}" "// Generated at build time from the synthesiser's sources; do not edit.
#pragma once
namespace vt::audio {
inline constexpr const char* kSynthVersion = \"${short}\";
}  // namespace vt::audio
")
