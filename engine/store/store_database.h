#pragma once
// The SQLite side of the save store: one file with one table, kv(key TEXT PRIMARY KEY, value).
// A value's SQLite type says its kind: INTEGER is an int, TEXT a string, BLOB a packed int
// array (see int_array_codec.h). The value column has no declared type, so SQLite never
// converts between them. The file is tagged with an application_id and user_version so a
// foreign or newer database is recognised instead of misread.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/store/store_schema.h"

namespace vt {

// One open, writable store file. Not thread-safe; owned by one KeyValueStore.
class StoreDatabase {
 public:
  using Problem = StoreFileProblem;

  struct OpenResult {
    std::unique_ptr<StoreDatabase> database;  // set only when `problem` is None
    Problem problem = Problem::None;
    std::string error;       // names the file; empty when `problem` is None
    StoreContents contents;  // also filled for Unwritable, so the caller can run from memory
    bool created = false;    // the file held no store before (new or empty file)
  };

  // Opens or creates `file` (its directory must exist), checks it and reads every row.
  // Nothing in a file that is rejected is changed.
  static OpenResult open(const std::filesystem::path& file);
  // Reads a healthy store's keys without writing anything (no journal, no lock): for a file
  // the game may not write. Problem::None with the contents, or the reason it cannot.
  static OpenResult readOnlyCopy(const std::filesystem::path& file);

  ~StoreDatabase();
  StoreDatabase(const StoreDatabase&) = delete;
  StoreDatabase& operator=(const StoreDatabase&) = delete;

  // Applies `changes` (after deleting every row when `clearAll`) in one transaction. On failure
  // everything is rolled back and the error, naming the file, is returned.
  std::optional<std::string> write(bool clearAll, const StoreChanges& changes);

  // Copies the WAL into the main file and truncates it. Returns the error on failure.
  std::optional<std::string> checkpoint();

 private:
  struct Statements;

  StoreDatabase(std::filesystem::path file, sqlite3* connection,
                std::unique_ptr<Statements> statements);

  std::string describeError(std::string_view what) const;

  std::filesystem::path file_;
  sqlite3* connection_;
  std::unique_ptr<Statements> statements_;
};

}  // namespace vt
