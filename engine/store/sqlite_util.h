#pragma once
// Small RAII and query helpers over the SQLite C API, for the store's own use.

#include <sqlite3.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vt {

struct ConnectionCloser {
  void operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Null when `sql` does not compile; sqlite3_errmsg(connection) says why.
Statement prepare(sqlite3* connection, const char* sql, unsigned flags = 0);

// SQLite's message followed by the result code, e.g. "disk I/O error (code 10)".
std::string withCode(const char* message, int code);

// First column of every row of `sql`, as text; `code` is SQLITE_OK when all rows were read.
struct TextRows {
  int code = SQLITE_OK;
  std::string message;
  std::vector<std::string> rows;
};
TextRows queryText(sqlite3* connection, const char* sql);

// Steps a statement once, then resets it and clears its bindings. The error text on failure.
std::optional<std::string> stepOnce(sqlite3* connection, sqlite3_stmt* statement);

// The column's bytes as text, embedded NULs included.
std::string columnText(sqlite3_stmt* row, int column);

}  // namespace vt
