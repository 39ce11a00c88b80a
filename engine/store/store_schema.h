#pragma once
// What a store file must look like, and the checks and reads that make sure it does.
// Used by StoreDatabase; see store_database.h for the layout of the kv table.

#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/store/store_value.h"

namespace vt {

enum class StoreFileProblem {
  None,
  BadFile,     // the file is not a usable store (not SQLite, damaged, foreign schema, unreadable)
  Unwritable,  // a good store that cannot be written here (read-only, locked, no space)
  Unavailable  // nothing could be opened, and the file is not to blame
};

// A step of opening that went wrong, and whose fault it was. `error` names the file.
struct StoreFileFailure {
  StoreFileProblem problem;
  std::string error;
};

// Rows as read from a store file.
struct StoreContents {
  StoreValueMap values;
  StoreKeySet unreadableKeys;  // rows whose value does not decode; reported once at load
};

// Creates the kv table and tags the file, in one transaction.
extern const char* const kCreateStoreSchemaSql;

// BadFile when SQLite's result `code` says the file is damaged, else `otherwise`.
StoreFileFailure storeFailure(int code, const std::string& message,
                              const std::filesystem::path& file, std::string_view what,
                              StoreFileProblem otherwise);

// Checks made before SQLite touches the file: SQLite rewrites a -shm and deletes the -wal of an
// empty database, so junk, and a -wal that may hold the only copy of saved frames, are caught
// here and left exactly as found. Returns why the file is bad, if it is.
std::optional<std::string> problemBeforeOpening(const std::filesystem::path& file, bool existed);

struct StoreFileCheck {
  std::optional<StoreFileFailure> failure;
  bool needsSchema = false;  // an empty database: the kv table is still to be created
};

// Read-only checks that an open file is a healthy store this build understands.
StoreFileCheck checkStoreFile(sqlite3* connection, const std::filesystem::path& file);

// Reads every row into `out`. Rows whose value does not decode are logged and listed in
// `out.unreadableKeys`.
std::optional<StoreFileFailure> loadStoreRows(sqlite3* connection,
                                              const std::filesystem::path& file,
                                              StoreContents& out);

}  // namespace vt
