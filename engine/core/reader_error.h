#pragma once
// One form for every error a file reader reports: "FILE: PATH: message", where PATH says where
// in the file (an object path, a key, a line) and is left out when the whole file is at fault.
// Readers throw ReaderError or anything else; guardReader turns either into that text, so no
// reader exception (a JSON type error, a number too large, a directory instead of a file)
// escapes as an abort.

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vt {

std::string readerErrorText(std::string_view file, std::string_view path, std::string_view message);

class ReaderError : public std::runtime_error {
 public:
  ReaderError(std::string_view file, std::string_view path, std::string_view message)
      : std::runtime_error(readerErrorText(file, path, message)) {}
};

// Describes the exception being handled, for a message: JSON errors lose their bracketed id.
std::string describeCurrentException();

// Runs `body` (returning bool, setting `error` itself on a refusal it detects); any exception
// it throws becomes `error` = "FILE: message" (a ReaderError's own text is kept whole) and false.
template <class Body>
bool guardReader(std::string_view file, std::string& error, Body&& body) noexcept {
  try {
    return body();
  } catch (const ReaderError& e) {
    error = e.what();
  } catch (...) {
    error = readerErrorText(file, "", describeCurrentException());
  }
  return false;
}

}  // namespace vt
