#pragma once
// Where level files live and how they are read: assets/levels/<game>/NNN.json, one per level,
// named by its number. Reading gives a FileError naming the file for a missing file or bad JSON.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json_text.h"

namespace vt::levels {

// "levels/rope/007.json": how messages name the file (relative to the asset folder).
std::string levelFileLabel(std::string_view game, int number);
std::filesystem::path levelFilePath(const std::filesystem::path& assetDir, std::string_view game,
                                    int number);
// The solutions next to the levels: "levels/<game>/solutions.json".
std::string solutionFileLabel(std::string_view game);

// The numbers of the level files present, ascending; other files are not levels.
std::vector<int> levelNumbers(const std::filesystem::path& assetDir, std::string_view game);
// Files in the game's level folder that are neither NNN.json nor solutions.json (a level saved
// as "7.json" would never load), as labels.
std::vector<std::string> strayLevelFiles(const std::filesystem::path& assetDir,
                                         std::string_view game);

// Reads and parses a data file with the flat reader; `label` names it in messages, bad syntax
// as "LABEL: not valid JSON: WHAT at line L, column C".
JsonText readDataFile(const std::filesystem::path& file, const std::string& label);

// The parsed text of one level file, checked to be an object whose "level" matches the name.
JsonText readLevelFile(const std::filesystem::path& assetDir, std::string_view game, int number);

}  // namespace vt::levels
