#pragma once
// A starting store for monkey runs that reach deep content: progress a player could have
// made, drawn from the run's seed. Levels unlock by winning and random play rarely wins, so a
// run from a fresh store never sees the later levels, worlds or the screens between them.

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace vt::app {

enum class MonkeyStart { Fresh, Progress };

// "fresh" | "progress"; false for any other word.
bool parseMonkeyStart(std::string_view word, MonkeyStart& out);

// The slingshot level that must be cleared before `level` opens (0: none, level 1).
int slingPrerequisite(int level);

// Writes random progress into the current store: the rope game reached some level (its
// stars and the world-lock markers that come with it), a cleared prefix of each slingshot
// level chain with one to three stars each, coins and ad counters. Same seed, same store.
void writeMonkeyProgress(uint64_t seed, const std::filesystem::path& assetDir);

}  // namespace vt::app
