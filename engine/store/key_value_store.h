#pragma once
// The game's save store: typed values by case-sensitive key, kept in memory and written to an
// SQLite file (see store_database.h) when committed. Not thread-safe: main thread only.

#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/store_value.h"

namespace vt {

class StoreDatabase;

// What happened while opening a store file, for the app to show and for tests to check.
struct StoreOpenReport {
  std::filesystem::path requestedFile;  // empty for KeyValueStore::inMemory()
  bool createdNewFile = false;          // no store was there (or the bad one was moved away)
  std::filesystem::path movedAsideTo;   // where a corrupt file went; empty if none was moved
  bool inMemoryFallback = false;        // the file could not be used: nothing will be saved
  std::string problem;                  // the errors logged while opening; empty when none

  bool ok() const { return problem.empty(); }
};

class KeyValueStore {
 public:
  // Opens `file`, creating it and its parent directories as needed, and reads every key into
  // memory. A file that is not a healthy store is moved aside (see move_aside.h) and an empty
  // one created in its place; if the file still cannot be used the store runs in memory
  // (with the keys of a readable but unwritable file). Errors go to stderr and openReport().
  // Never returns null.
  static std::unique_ptr<KeyValueStore> open(const std::filesystem::path& file);
  // A store that keeps everything in memory; commit() only folds pending changes in.
  static std::unique_ptr<KeyValueStore> inMemory();

  // Pending changes not committed are dropped (and logged) here: only commit() persists.
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // Reads see committed values overlaid with pending changes. A key that is absent, holds
  // another kind, or whose stored value is unreadable yields the default.
  int getInt(std::string_view key, int defaultValue = 0) const;
  std::string getString(std::string_view key, std::string_view defaultValue = "") const;
  // Absent: defaultLength (clamped at 0) copies of defaultElement. Stored: as stored, whatever
  // its length.
  std::vector<int> getIntArray(std::string_view key, int defaultElement = 0,
                               int defaultLength = 100) const;
  bool hasKey(std::string_view key) const;

  // Writes and deletes become pending changes; one that leaves a key as committed is dropped,
  // so rewriting the same value every frame costs no transaction.
  // A key or text that is not UTF-8 is refused (logged, false) and nothing changes.
  bool setInt(std::string_view key, int value);
  bool setString(std::string_view key, std::string_view value);
  bool setIntArray(std::string_view key, std::span<const int> values);
  void deleteKey(std::string_view key);
  void deleteAll();

  // Writes every pending change in one transaction; no-op when there are none. On an SQLite
  // error the error is logged and the changes stay pending for the next call. Returns whether
  // nothing is left pending.
  bool commit();
  // commit() and then a WAL checkpoint, for explicit saves, pause and quit. Returns whether
  // both succeeded.
  bool flush();
  bool hasPendingChanges() const;
  // Why changes were not saved, or empty when none were lost: changes made while running
  // from memory after a failed open, or changes still pending after a failed commit.
  std::string lostWrites() const;

  // Every readable key with its current value (committed overlaid with pending), sorted.
  std::map<std::string, StoreValue> entries() const;

  // The file written to; empty for an in-memory store, including after a fallback.
  const std::filesystem::path& file() const { return file_; }
  const StoreOpenReport& openReport() const { return report_; }

 private:
  KeyValueStore(std::unique_ptr<StoreDatabase> database, std::filesystem::path file,
                StoreValueMap committed, StoreKeySet unreadableKeys, StoreOpenReport report);

  void setValue(std::string_view key, StoreValue value);
  const StoreValue* currentValue(std::string_view key) const;
  // What the file holds for `key` once a pending deleteAll is applied.
  const StoreValue* baseValue(std::string_view key) const;
  bool baseHasRow(std::string_view key) const;
  void applyPendingToCommitted();
  void noteCommitFailure(const std::string& error);
  bool acceptText(std::string_view key, std::string_view value) const;

  std::unique_ptr<StoreDatabase> database_;  // null when in memory
  std::filesystem::path file_;
  StoreOpenReport report_;
  StoreValueMap committed_;
  StoreKeySet unreadableKeys_;  // rows in the file that did not decode
  StoreChanges pending_;
  bool pendingDeleteAll_ = false;
  std::string lastCommitError_;
  int failedCommitsInARow_ = 0;
  size_t writesDroppedByFallback_ = 0;
};

}  // namespace vt
