#pragma once
// Moving a damaged save file out of the way without deleting it.

#include <chrono>
#include <filesystem>
#include <string>

namespace vt {

struct MoveAsideResult {
  std::filesystem::path movedTo;  // new path of the main file; empty if it was not moved
  std::string error;              // names what could not be moved; empty on full success
};

// Renames `file` to `<file>.corrupt-<YYYYmmdd-HHMMSS>` (local time of `now`; "-2", "-3", ...
// is appended if that name is taken) and its `-wal`/`-shm` siblings, when present, to
// `<new path>-wal`/`-shm` so SQLite still pairs them for anyone recovering by hand.
// A sibling left behind would be replayed into the next file created at `file`, so the move
// counts as failed if any sibling could not be moved.
MoveAsideResult moveFileAside(const std::filesystem::path& file,
                              std::chrono::system_clock::time_point now);

}  // namespace vt
