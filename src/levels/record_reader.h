#pragma once
// Reads one JSON object of a data file (a level, a solution list), parsed by the flat reader,
// into C++ values through the same field readers scene files use. Keys starting with "//" are
// comments; any other key the caller does not ask for is an error at finish(). The first fault
// throws a FileError reading "FILE: PATH: field: message", so nothing is half-read.

#include <cmath>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/field_traits.h"
#include "engine/core/json_text.h"
#include "engine/core/reader_error.h"

namespace vt::levels {

// The engine's one reader error: its text is "FILE: PATH: message".
using FileError = ReaderError;

// "PATH: field" as a reader error's path, leaving out an empty part.
std::string fieldPath(const std::string& path, const std::string& field);

class RecordReader {
 public:
  // Throws when `object` is not a JSON object.
  RecordReader(JsonView object, std::string file, std::string path = "");

  template <class T>
  void required(const char* key, T& out) {
    JsonView value = take(key);
    if (!value) fail(key, "missing");
    read(key, value, out);
  }
  // Leaves `out` as it is when the key is absent; true when it was read.
  template <class T>
  bool optional(const char* key, T& out) {
    JsonView value = take(key);
    if (!value) return false;
    read(key, value, out);
    return true;
  }
  // One of `names`; the index of the one given.
  int choice(const char* key, const std::vector<std::string>& names, int fallback = -1);
  // A nested object, read by `each`; false when absent.
  bool record(const char* key, const std::function<void(RecordReader&)>& each);
  // A list of objects, each read by `each(reader, index)`; absent reads as empty.
  void records(const char* key, const std::function<void(RecordReader&, size_t)>& each);
  // The value as it stands (marked as known), or empty when absent.
  JsonView raw(const char* key) { return take(key); }

  // Refuses keys nobody asked for.
  void finish();
  [[noreturn]] void fail(const std::string& field, const std::string& message) const;
  const std::string& file() const { return file_; }
  const std::string& path() const { return path_; }

 private:
  JsonView take(const char* key);
  template <class T>
  void read(const char* key, JsonView value, T& out) {
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>)
      if (value.isNumber() && !fits(value, double(std::numeric_limits<T>::min()),
                                    double(std::numeric_limits<T>::max())))
        fail(key, "out of range");
    Context ctx;
    FieldTraits<T>::read(value.toJson(), out, ctx);
    if (!ctx.error.empty()) fail(key, ctx.error);
    if constexpr (std::is_floating_point_v<T>)
      if (!std::isfinite(out)) fail(key, "expected a finite number");
  }
  static bool fits(JsonView value, double min, double max) {
    double d = value.number();
    return d >= min && d <= max;
  }
  struct Context final : ReadContext {
    std::string error;
    void fail(std::string message) override {
      if (error.empty()) error = std::move(message);
    }
    void deferObjectRef(ObjectRefText, std::function<std::string(GameObject*)>) override {
      fail("references are not allowed here");
    }
  };

  JsonView object_;
  std::string file_, path_;
  std::set<std::string, std::less<>> taken_;
};

}  // namespace vt::levels
