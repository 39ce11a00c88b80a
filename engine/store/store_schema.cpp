/*
 * Decides whether a file is a store this build can use and turns its rows into StoreValues.
 * problemBeforeOpening() looks at the raw file without SQLite; checkStoreFile() then examines the
 * open database, and loadStoreRows() reads kv once that check has passed and the table exists.
 * Damage or a wrong schema is returned as a failure, while a single value that does not decode
 * costs just its own key.
 */
#include "engine/store/store_schema.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <span>
#include <system_error>
#include <vector>

#include "engine/store/int_array_codec.h"
#include "engine/store/sqlite_util.h"
#include "engine/store/store_log.h"

namespace vt {
namespace {

namespace fs = std::filesystem;
using Problem = StoreFileProblem;
using Failure = StoreFileFailure;

constexpr int kApplicationId = 0x56545356;  // "VTSV"
constexpr int kSchemaVersion = 1;

// Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267 & 0xFF
// gives 11, SQLITE_CORRUPT.
bool fileIsToBlame(int code) {
  const int primary = code & 0xFF;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::string joined(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
  return text.empty() ? "none" : text;
}

// Returns why the file is not one SQLite could hold a store in, or nothing if it may be.
std::optional<std::string> headerProblem(const fs::path& file) {
  static constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with the terminating NUL
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (in == nullptr) return "cannot be read: " + std::string(std::strerror(errno));
  std::array<char, sizeof kMagic> header{};
  const std::size_t got = std::fread(header.data(), 1, header.size(), in);
  const bool readFailed = std::ferror(in) != 0;
  std::fclose(in);
  if (readFailed) return std::string("cannot be read");
  // An empty file is an empty database to SQLite; anything else has to start like one.
  if (got == 0) return std::nullopt;
  if (got == header.size() && std::memcmp(header.data(), kMagic, sizeof kMagic) == 0) {
    return std::nullopt;
  }
  return std::string("is not an SQLite database (its header does not match)");
}

std::optional<std::string> orphanWalProblem(const fs::path& file, bool existed) {
  std::error_code ec;
  // A main file with content is left to the header check. If its size cannot be read, file_size
  // returns a non-zero value, so that case passes here as well.
  if (existed && fs::file_size(file, ec) != 0) return std::nullopt;
  fs::path wal = file;
  // Appends to the file name without adding a path component: save.db becomes save.db-wal.
  wal += "-wal";
  const std::uintmax_t walSize = fs::file_size(wal, ec);
  if (ec || walSize == 0) return std::nullopt;
  return std::string(existed ? "is empty" : "is missing") + " but " + wal.string() + " holds " +
         std::to_string(walSize) + " bytes";
}

struct DecodedValue {
  std::optional<StoreValue> value;
  std::string problem;
};

DecodedValue decodeValue(sqlite3_stmt* row, int column) {
  switch (sqlite3_column_type(row, column)) {
    case SQLITE_INTEGER: {
      const sqlite3_int64 number = sqlite3_column_int64(row, column);
      // SQLite integers have up to 64 bits. Without this check 2147483648 would wrap to
      // -2147483648 in the cast and load as a wrong number.
      if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
        return {std::nullopt, "integer " + std::to_string(number) + " does not fit 32 bits"};
      }
      return {StoreValue::ofInt(static_cast<int>(number)), {}};
    }
    case SQLITE_TEXT:
      return {StoreValue::ofString(columnText(row, column)), {}};
    case SQLITE_BLOB: {
      const auto* bytes = static_cast<const std::byte*>(sqlite3_column_blob(row, column));
      const auto size = static_cast<std::size_t>(sqlite3_column_bytes(row, column));
      // sqlite3_column_blob returns null for a blob of zero length, so the span is made empty and
      // unpackIntArray judges it.
      std::optional<std::vector<int>> values =
          unpackIntArray(std::span<const std::byte>(bytes, bytes != nullptr ? size : 0));
      if (!values) {
        return {std::nullopt, "packed int array of " + std::to_string(size) + " bytes is corrupt"};
      }
      return {StoreValue::ofIntArray(std::move(*values)), {}};
    }
    case SQLITE_FLOAT:
      return {std::nullopt, "value is a floating-point number"};
    default:
      return {std::nullopt, "value is NULL"};
  }
}

}  // namespace

// Table and tags commit together. A table without the tags would be taken for a foreign database
// by checkStoreFile() at the next open, and tags without the table would be rejected for lacking
// kv.
const char* const kCreateStoreSchemaSql =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
    "PRAGMA application_id = 1448366934;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
// Compares the constants with literals, not with the SQL text, so a version change needs the
// constants, the script and this line edited together.
static_assert(kApplicationId == 1448366934 && kSchemaVersion == 1,
              "kCreateStoreSchemaSql spells out both numbers");

StoreFileFailure storeFailure(int code, const std::string& message, const fs::path& file,
                              std::string_view what, StoreFileProblem otherwise) {
  return {fileIsToBlame(code) ? Problem::BadFile : otherwise,
          file.string() + ": " + std::string(what) + ": " + message};
}

std::optional<std::string> problemBeforeOpening(const fs::path& file, bool existed) {
  // The WAL check goes first and also covers a missing file. An empty file would pass
  // headerProblem(), so its leftover WAL has to be found here.
  std::optional<std::string> problem = orphanWalProblem(file, existed);
  if (!problem && existed) problem = headerProblem(file);
  return problem;
}

StoreFileCheck checkStoreFile(sqlite3* connection, const fs::path& file) {
  const TextRows integrity = queryText(connection, "PRAGMA integrity_check");
  if (integrity.code != SQLITE_OK) {
    return {storeFailure(integrity.code, integrity.message, file, "cannot be read",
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
  // The underscore is escaped because LIKE treats it as a wildcard; a table named sqliteXnotes is
  // therefore still listed.
  const TextRows tables =
      queryText(connection,
                "SELECT name FROM sqlite_schema WHERE type IN ('table', 'view') AND name NOT LIKE "
                "'sqlite\\_%' ESCAPE '\\' ORDER BY name");
  // pk is a column's 1-based place in the primary key, or 0 outside it, so a proper table gives
  // key:1 and value:0. When kv is missing the query succeeds with no rows, and the column check
  // below reports it.
  const TextRows columns =
      queryText(connection, "SELECT name || ':' || pk FROM pragma_table_info('kv') ORDER BY cid");
  for (const TextRows* query : {&applicationId, &userVersion, &tables, &columns}) {
    if (query->code != SQLITE_OK) {
      return {storeFailure(query->code, query->message, file, "cannot read its schema",
                           Problem::Unavailable)};
    }
  }

  const std::string id = applicationId.rows.empty() ? "0" : applicationId.rows.front();
  const std::string version = userVersion.rows.empty() ? "0" : userVersion.rows.front();
  // All three must be blank before a schema may be created. A database with id 0 that has a table
  // notes falls through and is rejected as not a save store.
  if (tables.rows.empty() && id == "0" && version == "0") return {std::nullopt, true};

  const std::string shape = " (application_id " + id + ", schema version " + version +
                            ", tables: " + joined(tables.rows) + ")";
  if (id != std::to_string(kApplicationId)) {
    return {Failure{Problem::BadFile,
                    file.string() + ": is an SQLite database but not a save store" + shape}};
  }
  if (version != std::to_string(kSchemaVersion)) {
    return {Failure{Problem::BadFile,
                    file.string() + ": has a schema version this build does not read" + shape}};
  }
  if (columns.rows != std::vector<std::string>{"key:1", "value:0"}) {
    return {Failure{Problem::BadFile, file.string() + ": has no kv(key, value) table" + shape +
                                          ", kv columns: " + joined(columns.rows)}};
  }
  return {};
}

std::optional<StoreFileFailure> loadStoreRows(sqlite3* connection, const fs::path& file,
                                              StoreContents& out) {
  const Statement statement = prepare(connection, "SELECT key, value FROM kv");
  // When prepare fails the loop is skipped and this code is reported below. Otherwise each step
  // overwrites it, and SQLITE_DONE is the one value that means all rows were read.
  int code = statement ? SQLITE_OK : sqlite3_errcode(connection);
  while (statement && (code = sqlite3_step(statement.get())) == SQLITE_ROW) {
    // TEXT affinity turns numbers into text, but a blob stored as a key stays a blob.
    if (sqlite3_column_type(statement.get(), 0) != SQLITE_TEXT) {
      logStoreError(file.string() + ": skipping a row whose key is not text");
      continue;
    }
    std::string key = columnText(statement.get(), 0);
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
  return storeFailure(code, withCode(sqlite3_errmsg(connection), code), file,
                      "cannot read its rows", Problem::Unavailable);
}

}  // namespace vt
