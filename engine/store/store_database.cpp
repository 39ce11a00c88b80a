/*
 * Opens a store file through SQLite, reads its rows into memory and later writes batches of
 * changes back. open() checks the raw file, opens and validates it, loads the rows, prepares it
 * for writing and compiles the statements; the first failure skips the steps after it. Loading
 * comes before the first change to the file, so an unwritable store still yields its contents.
 * write() and checkpoint() use the connection that open() handed over, while readOnlyCopy()
 * returns contents and keeps no connection.
 */
#include "engine/store/store_database.h"

#include <sqlite3.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "engine/store/int_array_codec.h"
#include "engine/store/sqlite_util.h"

namespace vt {
namespace {

namespace fs = std::filesystem;
using Problem = StoreDatabase::Problem;
using Failure = StoreFileFailure;

// Short: the store is written every frame, and only another running copy of the game would
// hold the lock; a failed commit keeps its changes for the next frame.
constexpr int kBusyTimeoutMs = 100;

std::optional<Failure> execute(sqlite3* connection, const fs::path& file, const char* sql,
                               std::string_view what) {
  const int code = sqlite3_exec(connection, sql, nullptr, nullptr, nullptr);
  if (code == SQLITE_OK) return std::nullopt;
  // The failure is built before the rollback, because ROLLBACK would replace the message that
  // sqlite3_errmsg returns. A script with its own BEGIN can stop halfway; autocommit 0 then shows
  // that its transaction is still open and has to be ended.
  Failure failure = storeFailure(code, withCode(sqlite3_errmsg(connection), code), file, what,
                                 Problem::Unwritable);
  if (sqlite3_get_autocommit(connection) == 0) {
    sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  return failure;
}

std::optional<Failure> prepareForWriting(sqlite3* connection, const fs::path& file,
                                         bool needsSchema) {
  // SQLite falls back to a read-only connection when a file opened for reading and writing is
  // write-protected, so a successful open does not prove that writing works.
  if (sqlite3_db_readonly(connection, "main") == 1) {
    return Failure{Problem::Unwritable, file.string() + ": is read-only"};
  }
  const TextRows mode = queryText(connection, "PRAGMA journal_mode = WAL");
  if (mode.code != SQLITE_OK) {
    return storeFailure(mode.code, mode.message, file, "cannot switch to WAL", Problem::Unwritable);
  }
  if (mode.rows != std::vector<std::string>{"wal"}) {
    return Failure{Problem::Unwritable,
                   file.string() + ": cannot switch to WAL (journal mode stays " +
                       (mode.rows.empty() ? std::string("unknown") : mode.rows.front()) + ")"};
  }
  // With WAL, NORMAL keeps every committed transaction across a process kill; only a power cut
  // can lose the last few.
  if (auto failure = execute(connection, file, "PRAGMA synchronous = NORMAL", "cannot set sync")) {
    return failure;
  }
  if (!needsSchema) return std::nullopt;
  return execute(connection, file, kCreateStoreSchemaSql, "cannot create the kv table");
}

// Keeps a rejected file byte for byte as found: no checkpoint of its WAL on close.
void closeUntouched(Connection connection) {
  sqlite3_db_config(connection.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

}  // namespace

struct StoreDatabase::Statements {
  Statement begin;
  Statement commit;
  Statement rollback;
  Statement upsert;
  Statement remove;
  Statement clear;

  bool complete() const { return begin && commit && rollback && upsert && remove && clear; }
};

StoreDatabase::OpenResult StoreDatabase::open(const fs::path& file) {
  OpenResult result;
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  const bool existed = fs::exists(status);
  if (existed && !fs::is_regular_file(status)) {
    result.problem = Problem::Unavailable;
    result.error = file.string() + ": exists but is not a regular file";
    return result;
  }
  if (existed && ::access(file.c_str(), R_OK) != 0) {
    // Not ours to read (permissions): that says nothing about its contents, so it is not
    // moved aside as corrupt; it stays where it is.
    result.problem = Problem::Unavailable;
    result.error = file.string() + ": cannot be opened: " + std::strerror(errno);
    return result;
  }
  if (std::optional<std::string> fileProblem = problemBeforeOpening(file, existed)) {
    result.problem = Problem::BadFile;
    result.error = file.string() + ": " + *fileProblem;
    return result;
  }

  sqlite3* raw = nullptr;
  const int openCode =
      sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // Wrapped before the result is checked: SQLite usually hands back a handle even when opening
  // fails, and that handle must be closed too. It is null when there was no memory for one.
  Connection connection(raw);
  if (openCode != SQLITE_OK) {
    const int primary = openCode & 0xFF;
    // A file that cannot be opened is left alone: only one that opens and fails its checks is
    // moved aside.
    (void)primary;
    const Failure failure = storeFailure(
        openCode, withCode(raw != nullptr ? sqlite3_errmsg(raw) : "out of memory", openCode), file,
        "cannot be opened", Problem::Unavailable);
    result.problem = failure.problem;
    result.error = failure.error;
    return result;
  }
  // From here on result codes carry detail above the low byte, so comparisons with a primary code
  // have to mask it first.
  sqlite3_extended_result_codes(connection.get(), 1);
  sqlite3_busy_timeout(connection.get(), kBusyTimeoutMs);

  StoreFileCheck check = checkStoreFile(connection.get(), file);
  std::optional<Failure> failure = std::move(check.failure);
  if (!failure && !check.needsSchema) {
    failure = loadStoreRows(connection.get(), file, result.contents);
  }
  if (!failure) failure = prepareForWriting(connection.get(), file, check.needsSchema);

  auto statements = std::make_unique<Statements>();
  if (!failure) {
    sqlite3* db = connection.get();
    // IMMEDIATE takes the write lock at the start, so a competing writer makes BEGIN fail instead
    // of a statement in the middle of the batch.
    statements->begin = prepare(db, "BEGIN IMMEDIATE", SQLITE_PREPARE_PERSISTENT);
    statements->commit = prepare(db, "COMMIT", SQLITE_PREPARE_PERSISTENT);
    statements->rollback = prepare(db, "ROLLBACK", SQLITE_PREPARE_PERSISTENT);
    statements->upsert = prepare(db,
                                 "INSERT INTO kv (key, value) VALUES (?1, ?2) "
                                 "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                                 SQLITE_PREPARE_PERSISTENT);
    statements->remove = prepare(db, "DELETE FROM kv WHERE key = ?1", SQLITE_PREPARE_PERSISTENT);
    statements->clear = prepare(db, "DELETE FROM kv", SQLITE_PREPARE_PERSISTENT);
    if (!statements->complete()) {
      failure =
          Failure{Problem::Unavailable, file.string() + ": cannot prepare statements: " +
                                            withCode(sqlite3_errmsg(db), sqlite3_errcode(db))};
    }
  }

  if (failure) {
    result.problem = failure->problem;
    result.error = std::move(failure->error);
    // Rows read before damage was found are dropped, so a bad file yields no partial contents. For
    // the other problems whatever was loaded stays in the result.
    if (result.problem == Problem::BadFile) {
      result.contents = {};
      closeUntouched(std::move(connection));
    }
    return result;
  }
  result.created = check.needsSchema;
  result.database.reset(new StoreDatabase(file, connection.release(), std::move(statements)));
  return result;
}

StoreDatabase::OpenResult StoreDatabase::readOnlyCopy(const fs::path& file) {
  OpenResult result;
  // Plain read-only first (it sees a WAL the last run left); immutable when even the shared
  // memory file cannot be made, as in a read-only folder.
  for (const char* mode : {"?mode=ro", "?immutable=1"}) {
    std::string uri = "file:" + file.string() + mode;
    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    Connection connection(raw);
    if (code != SQLITE_OK) {
      // Remembers this failure and tries the next mode; if both fail, the caller sees the last
      // one.
      result.problem = Problem::Unavailable;
      result.error = file.string() + ": cannot be opened to read: " +
                     withCode(raw ? sqlite3_errmsg(raw) : "out of memory", code);
      continue;
    }
    StoreFileCheck check = checkStoreFile(connection.get(), file);
    std::optional<Failure> failure = std::move(check.failure);
    StoreContents contents;
    if (!failure && !check.needsSchema) failure = loadStoreRows(connection.get(), file, contents);
    closeUntouched(std::move(connection));
    if (failure) {
      result.problem = failure->problem;
      result.error = std::move(failure->error);
      if (result.problem == Problem::BadFile) return result;
      continue;
    }
    // Clears what a failed first pass left behind: when ?mode=ro fails and ?immutable=1 works, the
    // result is None with an empty error.
    result.problem = Problem::None;
    result.error.clear();
    result.contents = std::move(contents);
    return result;
  }
  return result;
}

StoreDatabase::StoreDatabase(fs::path file, sqlite3* connection,
                             std::unique_ptr<Statements> statements)
    : file_(std::move(file)), connection_(connection), statements_(std::move(statements)) {}

// Statements are finalized before the close; sqlite3_close_v2 would otherwise keep the connection
// alive until the last of them was gone.
StoreDatabase::~StoreDatabase() {
  statements_.reset();
  sqlite3_close_v2(connection_);
}

std::string StoreDatabase::describeError(std::string_view what) const {
  return file_.string() + ": " + std::string(what);
}

std::optional<std::string> StoreDatabase::write(bool clearAll, const StoreChanges& changes) {
  const auto fail = [this](std::string_view what, const std::string& sqliteMessage) {
    // Some errors make SQLite roll back by itself, and a failed BEGIN opens nothing; in both cases
    // autocommit is on and a ROLLBACK would itself fail.
    if (sqlite3_get_autocommit(connection_) == 0) {
      stepOnce(connection_, statements_->rollback.get());
    }
    return describeError(what) + ": " + sqliteMessage;
  };

  if (auto error = stepOnce(connection_, statements_->begin.get())) {
    return fail("cannot start a transaction", *error);
  }
  // Deletes inside the same transaction and ahead of the changes, so new values survive the clear
  // and a failure brings the old rows back.
  if (clearAll) {
    if (auto error = stepOnce(connection_, statements_->clear.get())) {
      return fail("cannot delete all keys", *error);
    }
  }
  for (const auto& [key, change] : changes) {
    // With changes {a: 5, b: nullopt} this runs an upsert for a and a DELETE for b. Deleting a key
    // that has no row succeeds with nothing removed.
    sqlite3_stmt* statement = change ? statements_->upsert.get() : statements_->remove.get();
    sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    // SQLITE_STATIC makes SQLite keep the pointer without copying, so the bytes must live until
    // the step below. The buffer is declared outside the switch for that reason; key and string
    // bytes belong to `changes`.
    std::vector<std::byte> packed;
    if (change) {
      switch (change->kind) {
        case StoreValue::Kind::Int:
          sqlite3_bind_int(statement, 2, change->intValue);
          break;
        case StoreValue::Kind::String:
          sqlite3_bind_text64(statement, 2, change->stringValue.data(), change->stringValue.size(),
                              SQLITE_STATIC, SQLITE_UTF8);
          break;
        case StoreValue::Kind::IntArray:
          packed = packIntArray(change->arrayValue);
          sqlite3_bind_blob64(statement, 2, packed.data(), packed.size(), SQLITE_STATIC);
          break;
      }
    }
    if (auto error = stepOnce(connection_, statement)) {
      return fail((change ? "cannot write key \"" : "cannot delete key \"") + key + "\"", *error);
    }
  }
  // A COMMIT that fails as busy leaves the transaction open, and fail() then rolls it back, so the
  // caller can send the same changes again.
  if (auto error = stepOnce(connection_, statements_->commit.get())) {
    return fail("cannot commit", *error);
  }
  return std::nullopt;
}

std::optional<std::string> StoreDatabase::checkpoint() {
  const int code =
      sqlite3_wal_checkpoint_v2(connection_, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  // Another connection in the way yields a busy error once the timeout runs out. Committed rows
  // stay readable from the WAL, so such a failure loses none of them.
  if (code == SQLITE_OK) return std::nullopt;
  return describeError("cannot checkpoint the WAL") + ": " +
         withCode(sqlite3_errmsg(connection_), code);
}

}  // namespace vt
