/*
 * Wraps SQLite statements in owning handles and turns result codes into readable text. Failures
 * come back as values: a null Statement, a code and message in TextRows, or an error string.
 */
#include "engine/store/sqlite_util.h"

namespace vt {

Statement prepare(sqlite3* connection, const char* sql, unsigned flags) {
  sqlite3_stmt* raw = nullptr;
  sqlite3_prepare_v3(connection, sql, -1, flags, &raw, nullptr);
  return Statement(raw);
}

std::string withCode(const char* message, int code) {
  const std::string generic = sqlite3_errstr(code);
  std::string text = message;
  text += " (";
  // The general text is added only if the message does not start with it, so code 1 can give "no
  // such table: x (SQL logic error, code 1)".
  if (text.compare(0, generic.size(), generic) != 0) text += generic + ", ";
  return text + "code " + std::to_string(code) + ")";
}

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
    // SQLITE_DONE is the normal end of the rows; mapping it to SQLITE_OK leaves callers one value
    // to test.
    if (result.code == SQLITE_DONE) result.code = SQLITE_OK;
  }
  if (result.code != SQLITE_OK) result.message = withCode(sqlite3_errmsg(connection), result.code);
  return result;
}

std::optional<std::string> stepOnce(sqlite3* connection, sqlite3_stmt* statement) {
  const int code = sqlite3_step(statement);
  std::optional<std::string> error;
  if (code != SQLITE_DONE && code != SQLITE_ROW) {
    // The message is taken before the reset below, since later calls on the connection may replace
    // it.
    error = withCode(sqlite3_errmsg(connection), code);
  }
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return error;
}

std::string columnText(sqlite3_stmt* row, int column) {
  // The text is fetched before the byte count because fetching may convert the value, and the
  // count must describe the converted form.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
  if (text == nullptr) return {};
  return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, column)));
}

}  // namespace vt
