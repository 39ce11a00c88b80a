#include "engine/store/store_database.h"

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <span>
#include <system_error>
#include <vector>

#include "engine/store/int_array_codec.h"
#include "engine/store/store_log.h"

namespace vt {
namespace {

namespace fs = std::filesystem;
using Problem = StoreDatabase::Problem;

constexpr int kApplicationId = 0x56545356;  // "VTSV"
constexpr int kSchemaVersion = 1;
// Short: the store is written every frame, and only another running copy of the game would
// hold the lock; a failed commit keeps its changes for the next frame.
constexpr int kBusyTimeoutMs = 100;

constexpr const char* kCreateSchemaSql =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
    "PRAGMA application_id = 1448366934;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
static_assert(kApplicationId == 1448366934 && kSchemaVersion == 1,
              "kCreateSchemaSql spells out both numbers");

struct ConnectionCloser {
  void operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// A step of opening that went wrong, and whose fault it was.
struct Failure {
  Problem problem;
  std::string error;
};

bool fileIsToBlame(int code) {
  const int primary = code & 0xFF;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::string withCode(const char* message, int code) {
  return std::string(message) + " (" + sqlite3_errstr(code) + ", code " + std::to_string(code) +
         ")";
}

Failure failureFor(int code, const std::string& message, const fs::path& file,
                   std::string_view what, Problem otherwise) {
  return {fileIsToBlame(code) ? Problem::BadFile : otherwise,
          file.string() + ": " + std::string(what) + ": " + message};
}

Statement prepare(sqlite3* connection, const char* sql, unsigned flags = 0) {
  sqlite3_stmt* raw = nullptr;
  sqlite3_prepare_v3(connection, sql, -1, flags, &raw, nullptr);
  return Statement(raw);
}

// First column of every row of `sql`, as text.
struct TextRows {
  int code = SQLITE_OK;
  std::string message;
  std::vector<std::string> rows;
};

TextRows queryText(sqlite3* connection, const char* sql) {
  TextRows result;
  sqlite3_stmt* raw = nullptr;
  result.code = sqlite3_prepare_v2(connection, sql, -1, &raw, nullptr);
  const Statement statement(raw);
  if (result.code == SQLITE_OK) {
    while ((result.code = sqlite3_step(statement.get())) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
      result.rows.emplace_back(text != nullptr ? text : "");
    }
    if (result.code == SQLITE_DONE) result.code = SQLITE_OK;
  }
  if (result.code != SQLITE_OK) result.message = withCode(sqlite3_errmsg(connection), result.code);
  return result;
}

std::string joined(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
  return text.empty() ? "none" : text;
}

struct Inspection {
  std::optional<Failure> failure;
  bool needsSchema = false;
};

// Read-only checks that the file is a healthy store this build understands.
Inspection inspect(sqlite3* connection, const fs::path& file) {
  const TextRows integrity = queryText(connection, "PRAGMA integrity_check");
  if (integrity.code != SQLITE_OK) {
    return {failureFor(integrity.code, integrity.message, file, "cannot be read",
                       Problem::Unavailable)};
  }
  if (integrity.rows != std::vector<std::string>{"ok"}) {
    const std::string first = integrity.rows.empty() ? "no result" : integrity.rows.front();
    return {Failure{Problem::BadFile,
                    file.string() + ": fails the SQLite integrity check: " + first + " (" +
                        std::to_string(integrity.rows.size()) + " problem lines)"}};
  }

  const TextRows applicationId = queryText(connection, "PRAGMA application_id");
  const TextRows userVersion = queryText(connection, "PRAGMA user_version");
  const TextRows tables =
      queryText(connection,
                "SELECT name FROM sqlite_schema WHERE type IN ('table', 'view') AND name NOT LIKE "
                "'sqlite\\_%' ESCAPE '\\' ORDER BY name");
  const TextRows columns =
      queryText(connection, "SELECT name || ':' || pk FROM pragma_table_info('kv') ORDER BY cid");
  for (const TextRows* query : {&applicationId, &userVersion, &tables, &columns}) {
    if (query->code != SQLITE_OK) {
      return {failureFor(query->code, query->message, file, "cannot read its schema",
                         Problem::Unavailable)};
    }
  }

  const std::string id = applicationId.rows.empty() ? "0" : applicationId.rows.front();
  const std::string version = userVersion.rows.empty() ? "0" : userVersion.rows.front();
  if (tables.rows.empty() && id == "0" && version == "0") return {std::nullopt, true};

  const std::string shape = " (application_id " + id + ", schema version " + version +
                            ", tables: " + joined(tables.rows) + ")";
  if (id != std::to_string(kApplicationId)) {
    return {Failure{Problem::BadFile,
                    file.string() + ": is an SQLite database but not a save store" + shape}};
  }
  if (version != std::to_string(kSchemaVersion)) {
    return {Failure{Problem::BadFile, file.string() +
                                          ": has a schema version this build does not "
                                          "read" +
                                          shape}};
  }
  if (columns.rows != std::vector<std::string>{"key:1", "value:0"}) {
    return {Failure{Problem::BadFile, file.string() + ": has no kv(key, value) table" + shape +
                                          ", kv columns: " + joined(columns.rows)}};
  }
  return {};
}

struct DecodedValue {
  std::optional<StoreValue> value;
  std::string problem;
};

DecodedValue decodeValue(sqlite3_stmt* row, int column) {
  switch (sqlite3_column_type(row, column)) {
    case SQLITE_INTEGER: {
      const sqlite3_int64 number = sqlite3_column_int64(row, column);
      if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
        return {std::nullopt, "integer " + std::to_string(number) + " does not fit 32 bits"};
      }
      return {StoreValue::ofInt(static_cast<int>(number)), {}};
    }
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
      const auto size = static_cast<std::size_t>(sqlite3_column_bytes(row, column));
      return {StoreValue::ofString(std::string(text, size)), {}};
    }
    case SQLITE_BLOB: {
      const auto* bytes = static_cast<const std::byte*>(sqlite3_column_blob(row, column));
      const auto size = static_cast<std::size_t>(sqlite3_column_bytes(row, column));
      std::optional<std::vector<int>> values =
          unpackIntArray(std::span<const std::byte>(bytes, bytes != nullptr ? size : 0));
      if (!values)
        return {std::nullopt, "packed int array of " + std::to_string(size) + " bytes is corrupt"};
      return {StoreValue::ofIntArray(std::move(*values)), {}};
    }
    case SQLITE_FLOAT:
      return {std::nullopt, "value is a floating-point number"};
    default:
      return {std::nullopt, "value is NULL"};
  }
}

std::optional<Failure> loadRows(sqlite3* connection, const fs::path& file, StoreContents& out) {
  const Statement statement = prepare(connection, "SELECT key, value FROM kv");
  int code = statement ? SQLITE_OK : sqlite3_errcode(connection);
  while (statement && (code = sqlite3_step(statement.get())) == SQLITE_ROW) {
    if (sqlite3_column_type(statement.get(), 0) != SQLITE_TEXT) {
      logStoreError(file.string() + ": skipping a row whose key is not text");
      continue;
    }
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
    std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(statement.get(), 0)));
    DecodedValue decoded = decodeValue(statement.get(), 1);
    if (decoded.value) {
      out.values.emplace(std::move(key), std::move(*decoded.value));
    } else {
      logStoreError(file.string() + ": key \"" + key + "\": " + decoded.problem +
                    "; it reads as absent until it is written again");
      out.unreadableKeys.insert(std::move(key));
    }
  }
  if (code == SQLITE_DONE) return std::nullopt;
  return failureFor(code, withCode(sqlite3_errmsg(connection), code), file, "cannot read its rows",
                    Problem::Unavailable);
}

std::optional<Failure> execute(sqlite3* connection, const fs::path& file, const char* sql,
                               std::string_view what) {
  const int code = sqlite3_exec(connection, sql, nullptr, nullptr, nullptr);
  if (code == SQLITE_OK) return std::nullopt;
  Failure failure =
      failureFor(code, withCode(sqlite3_errmsg(connection), code), file, what, Problem::Unwritable);
  if (sqlite3_get_autocommit(connection) == 0) {
    sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  return failure;
}

std::optional<Failure> prepareForWriting(sqlite3* connection, const fs::path& file,
                                         bool needsSchema) {
  if (sqlite3_db_readonly(connection, "main") == 1) {
    return Failure{Problem::Unwritable, file.string() + ": is read-only"};
  }
  const TextRows mode = queryText(connection, "PRAGMA journal_mode = WAL");
  if (mode.code != SQLITE_OK) {
    return failureFor(mode.code, mode.message, file, "cannot switch to WAL", Problem::Unwritable);
  }
  if (mode.rows != std::vector<std::string>{"wal"}) {
    return Failure{
        Problem::Unwritable,
        file.string() + ": cannot switch to WAL (journal mode stays " + joined(mode.rows) + ")"};
  }
  // With WAL, NORMAL keeps every committed transaction across a process kill; only a power cut
  // can lose the last few.
  if (auto failure = execute(connection, file, "PRAGMA synchronous = NORMAL", "cannot set sync")) {
    return failure;
  }
  if (needsSchema) return execute(connection, file, kCreateSchemaSql, "cannot create the kv table");
  return std::nullopt;
}

// SQLite opens a file's -wal and -shm before it looks at the file's header, and rewrites the
// -shm. Checking the header first keeps junk and its siblings exactly as found.
bool hasSqliteHeader(const fs::path& file) {
  static constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with the terminating NUL
  std::array<char, sizeof kMagic> header{};
  std::ifstream in(file, std::ios::binary);
  in.read(header.data(), header.size());
  return in.gcount() == static_cast<std::streamsize>(header.size()) &&
         std::memcmp(header.data(), kMagic, sizeof kMagic) == 0;
}

// Keeps a rejected file byte for byte as found: no checkpoint of its WAL on close.
void closeUntouched(Connection connection) {
  sqlite3_db_config(connection.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

std::optional<std::string> stepOnce(sqlite3* connection, sqlite3_stmt* statement) {
  const int code = sqlite3_step(statement);
  std::optional<std::string> error;
  if (code != SQLITE_DONE && code != SQLITE_ROW) {
    error = withCode(sqlite3_errmsg(connection), code);
  }
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return error;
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
  // An empty file is an empty database to SQLite; anything else has to start like one.
  if (existed && fs::file_size(file, ec) > 0 && !ec && !hasSqliteHeader(file)) {
    result.problem = Problem::BadFile;
    result.error = file.string() + ": is not an SQLite database (its header does not match)";
    return result;
  }

  sqlite3* raw = nullptr;
  const int openCode =
      sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Connection connection(raw);
  if (openCode != SQLITE_OK) {
    const int primary = openCode & 0xFF;
    const bool unreadableFile = existed && (primary == SQLITE_CANTOPEN || primary == SQLITE_PERM);
    result.problem =
        unreadableFile || fileIsToBlame(openCode) ? Problem::BadFile : Problem::Unavailable;
    result.error = file.string() + ": cannot be opened: " +
                   withCode(raw != nullptr ? sqlite3_errmsg(raw) : "out of memory", openCode);
    return result;
  }
  sqlite3_extended_result_codes(connection.get(), 1);
  sqlite3_busy_timeout(connection.get(), kBusyTimeoutMs);

  Inspection inspection = inspect(connection.get(), file);
  std::optional<Failure> failure = std::move(inspection.failure);
  if (!failure && !inspection.needsSchema) {
    failure = loadRows(connection.get(), file, result.contents);
  }
  if (!failure) failure = prepareForWriting(connection.get(), file, inspection.needsSchema);

  auto statements = std::make_unique<Statements>();
  if (!failure) {
    sqlite3* db = connection.get();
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
    if (result.problem == Problem::BadFile) {
      result.contents = {};
      closeUntouched(std::move(connection));
    }
    return result;
  }
  result.created = inspection.needsSchema;
  result.database.reset(new StoreDatabase(file, connection.release(), std::move(statements)));
  return result;
}

StoreDatabase::StoreDatabase(fs::path file, sqlite3* connection,
                             std::unique_ptr<Statements> statements)
    : file_(std::move(file)), connection_(connection), statements_(std::move(statements)) {}

StoreDatabase::~StoreDatabase() {
  statements_.reset();
  sqlite3_close_v2(connection_);
}

std::string StoreDatabase::describeError(std::string_view what) const {
  return file_.string() + ": " + std::string(what);
}

std::optional<std::string> StoreDatabase::write(bool clearAll, const StoreChanges& changes) {
  const auto fail = [this](std::string_view what, const std::string& sqliteMessage) {
    if (sqlite3_get_autocommit(connection_) == 0)
      stepOnce(connection_, statements_->rollback.get());
    return describeError(what) + ": " + sqliteMessage;
  };

  if (auto error = stepOnce(connection_, statements_->begin.get())) {
    return fail("cannot start a transaction", *error);
  }
  if (clearAll) {
    if (auto error = stepOnce(connection_, statements_->clear.get())) {
      return fail("cannot delete all keys", *error);
    }
  }
  for (const auto& [key, change] : changes) {
    sqlite3_stmt* statement = change ? statements_->upsert.get() : statements_->remove.get();
    sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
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
  if (auto error = stepOnce(connection_, statements_->commit.get())) {
    return fail("cannot commit", *error);
  }
  return std::nullopt;
}

std::optional<std::string> StoreDatabase::checkpoint() {
  const int code =
      sqlite3_wal_checkpoint_v2(connection_, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (code == SQLITE_OK) return std::nullopt;
  return describeError("cannot checkpoint the WAL") + ": " +
         withCode(sqlite3_errmsg(connection_), code);
}

}  // namespace vt
