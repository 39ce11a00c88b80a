/*
 * Renames a damaged store file and its SQLite side files to a timestamped name beside the
 * original. The target name is settled first, then the main file moves, then each sibling follows
 * under the new name. If the main file cannot be moved, the work ends before a sibling is touched;
 * a sibling's failure is noted and the loop goes on.
 */
#include "engine/store/move_aside.h"

#include <array>
#include <ctime>
#include <string_view>
#include <system_error>

namespace vt {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 2> kSiblingSuffixes = {"-wal", "-shm"};
constexpr int kMaxNameAttempts = 100;

std::string timestamp(std::chrono::system_clock::time_point now) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  std::array<char, 32> text{};
  const std::size_t length = std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &local);
  return std::string(text.data(), length);
}

fs::path withSuffix(const fs::path& file, std::string_view suffix) {
  fs::path result = file;
  result += suffix;
  return result;
}

bool pathTaken(const fs::path& path) {
  std::error_code ignored;
  // symlink_status does not follow links, so a dangling link also counts as taken. So does a
  // failed lookup, whose type is none and not not_found.
  if (fs::symlink_status(path, ignored).type() != fs::file_type::not_found) return true;
  for (std::string_view suffix : kSiblingSuffixes) {
    if (fs::symlink_status(withSuffix(path, suffix), ignored).type() != fs::file_type::not_found) {
      return true;
    }
  }
  return false;
}

// rename() replaces an existing target, so pick a name nobody uses yet.
fs::path freeTarget(const fs::path& file, const std::string& stamp) {
  const fs::path base = withSuffix(file, ".corrupt-" + stamp);
  if (!pathTaken(base)) return base;
  // The unnumbered name is the first attempt, so counting starts at 2 and ends at 100. If all are
  // taken, the empty path returned below tells the caller.
  for (int attempt = 2; attempt <= kMaxNameAttempts; ++attempt) {
    fs::path candidate = base;
    candidate += '-';
    candidate += std::to_string(attempt);
    if (!pathTaken(candidate)) return candidate;
  }
  return {};
}

}  // namespace

MoveAsideResult moveFileAside(const fs::path& file, std::chrono::system_clock::time_point now) {
  MoveAsideResult result;
  const fs::path target = freeTarget(file, timestamp(now));
  if (target.empty()) {
    result.error = "no free name to move " + file.string() + " aside";
    return result;
  }

  std::error_code ec;
  // A missing main file is not an error: movedTo stays empty and leftover siblings are still
  // moved.
  if (fs::symlink_status(file, ec).type() != fs::file_type::not_found) {
    fs::rename(file, target, ec);
    if (ec) {
      result.error =
          "cannot move " + file.string() + " to " + target.string() + ": " + ec.message();
      return result;
    }
    result.movedTo = target;
  }

  for (std::string_view suffix : kSiblingSuffixes) {
    const fs::path sibling = withSuffix(file, suffix);
    if (fs::symlink_status(sibling, ec).type() == fs::file_type::not_found) continue;
    const fs::path siblingTarget = withSuffix(target, suffix);
    // A successful rename clears ec, so one sibling's failure is not reported again for the next.
    fs::rename(sibling, siblingTarget, ec);
    if (ec) {
      if (!result.error.empty()) result.error += "; ";
      result.error +=
          "cannot move " + sibling.string() + " to " + siblingTarget.string() + ": " + ec.message();
    }
  }
  return result;
}

}  // namespace vt
