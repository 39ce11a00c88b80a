// Opening a file-backed store, with the recovery paths for bad files and unusable directories.
#include <chrono>
#include <system_error>

#include "engine/store/key_value_store.h"
#include "engine/store/move_aside.h"
#include "engine/store/store_database.h"
#include "engine/store/store_log.h"

namespace vt {
namespace {

// Logs the problem and appends it to the earlier ones, so the report keeps them in the order they
// occurred.
void addProblem(StoreOpenReport& report, const std::string& problem) {
  logStoreError(problem);
  if (!report.problem.empty()) report.problem += "; ";
  report.problem += problem;
}

}  // namespace

// Tries the file, tries once more after moving a bad one away, and otherwise ends in a store
// without a database. The report is filled along the way and handed to the store that is returned.
std::unique_ptr<KeyValueStore> KeyValueStore::open(const std::filesystem::path& file) {
  StoreOpenReport report;
  report.requestedFile = file;
  // This moves the report into the new store, so it must be the last step: each caller returns its
  // result at once. The store also gets an empty file path, which keeps file() from naming a file
  // that is not written.
  const auto fallBack = [&report](StoreContents contents) {
    report.inMemoryFallback = true;
    addProblem(report, "running from memory with " + std::to_string(contents.values.size()) +
                           " keys; changes will not be saved");
    return std::unique_ptr<KeyValueStore>(
        new KeyValueStore(nullptr, {}, std::move(contents.values), {}, std::move(report)));
  };

  if (file.empty()) {
    addProblem(report, "no store file given");
    return fallBack({});
  }
  if (file.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
      addProblem(report, "cannot create directory " + file.parent_path().string() + " for " +
                             file.string() + ": " + ec.message());
      return fallBack({});
    }
  }

  StoreDatabase::OpenResult opened = StoreDatabase::open(file);
  if (opened.problem == StoreDatabase::Problem::BadFile) {
    addProblem(report, opened.error);
    MoveAsideResult moved = moveFileAside(file, std::chrono::system_clock::now());
    report.movedAsideTo = moved.movedTo;
    if (!moved.movedTo.empty()) {
      logStoreError("moved " + file.string() + " to " + moved.movedTo.string() +
                    "; starting from an empty store");
    }
    // The main file may have moved while a sibling did not, so movedTo and error can both be set.
    // Opening again would then pair the new file with the leftover sibling.
    if (!moved.error.empty()) {
      addProblem(report, moved.error);
      return fallBack({});
    }
    // If this second attempt fails too, even with a bad file, nothing more is moved; the result
    // falls through to the check below.
    opened = StoreDatabase::open(file);
  }
  if (opened.problem != StoreDatabase::Problem::None) {
    addProblem(report, opened.error);
    std::error_code ec;
    // Values that the failed open did read are kept in preference to a copy. Passing ec makes an
    // unreadable path count as "not a regular file" instead of throwing.
    if (opened.contents.values.empty() && std::filesystem::is_regular_file(file, ec)) {
      // Readable but not writable here (a read-only folder or file): play from its keys.
      StoreDatabase::OpenResult copy = StoreDatabase::readOnlyCopy(file);
      if (copy.problem == StoreDatabase::Problem::None) {
        // This branch builds its store without fallBack(), so it must set the flag itself;
        // commit() relies on it to count lost changes.
        report.inMemoryFallback = true;
        addProblem(report, file.string() +
                               " is read-only here; running from a read-only copy of its " +
                               std::to_string(copy.contents.values.size()) +
                               " keys; changes will not be saved and the file is left as it is");
        return std::unique_ptr<KeyValueStore>(
            new KeyValueStore(nullptr, {}, std::move(copy.contents.values), {}, std::move(report)));
      }
      addProblem(report, copy.error + "; it is left where it is");
    }
    return fallBack(std::move(opened.contents));
  }

  report.createdNewFile = opened.created;
  // The constructor is private, so std::make_unique cannot be used here.
  return std::unique_ptr<KeyValueStore>(
      new KeyValueStore(std::move(opened.database), file, std::move(opened.contents.values),
                        std::move(opened.contents.unreadableKeys), std::move(report)));
}

}  // namespace vt
