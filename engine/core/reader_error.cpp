/*
 * Builds the error texts of file readers and turns the exception in flight into words.
 */
#include "engine/core/reader_error.h"

#include <nlohmann/json.hpp>

namespace vt {

std::string readerErrorText(std::string_view file, std::string_view path,
                            std::string_view message) {
  std::string out(file);
  out += ": ";
  if (!path.empty()) {
    out += path;
    out += ": ";
  }
  out += message;
  return out;
}

std::string describeCurrentException() {
  // Rethrowing picks the handler by type, so this must run inside a catch block; without one,
  // throw terminates. The JSON and bad_alloc handlers precede std::exception, their base, or it
  // would take both.
  try {
    throw;
  } catch (const nlohmann::json::exception& e) {
    // "[json.exception.type_error.316] invalid UTF-8 byte ..." -> "invalid UTF-8 byte ..."
    std::string_view text = e.what();
    if (!text.empty() && text.front() == '[') {
      auto close = text.find("] ");
      if (close != std::string_view::npos) text.remove_prefix(close + 2);
    }
    return std::string(text);
  } catch (const std::bad_alloc&) {
    return "out of memory";
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

}  // namespace vt
