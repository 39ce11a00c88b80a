/*
 * Reads JSON objects strictly: take() notes each key it finds, and finish() rejects those nobody
 * asked for. Nested objects get an inner reader with a longer path, which is finished as soon as
 * its callback returns, so errors name the exact place. The outermost reader is not finished here;
 * its owner must call finish() after the last read.
 */
#include "src/levels/record_reader.h"

namespace vt::levels {

std::string fieldPath(const std::string& path, const std::string& field) {
  if (path.empty()) return field;
  if (field.empty()) return path;
  return path + ": " + field;
}

RecordReader::RecordReader(JsonView object, std::string file, std::string path)
    : object_(object), file_(std::move(file)), path_(std::move(path)) {
  if (!object_.isObject()) fail("", std::string("expected an object, got ") + object_.typeName());
}

JsonView RecordReader::take(const char* key) {
  JsonView value = object_.find(key);
  if (value) taken_.insert(key);
  return value;
}

void RecordReader::fail(const std::string& field, const std::string& message) const {
  throw FileError(file_, fieldPath(path_, field), message);
}

int RecordReader::choice(const char* key, const std::vector<std::string>& names, int fallback) {
  std::string name;
  if (!optional(key, name)) {
    // A negative fallback marks the key as required; otherwise an absent key yields the fallback
    // index.
    if (fallback < 0) fail(key, "missing");
    return fallback;
  }
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return int(i);
  std::string list;
  for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
  fail(key, "'" + name + "' is not one of " + list);
}

bool RecordReader::record(const char* key, const std::function<void(RecordReader&)>& each) {
  JsonView value = take(key);
  if (!value) return false;
  RecordReader inner(value, file_, path_.empty() ? key : path_ + "." + key);
  each(inner);
  inner.finish();
  return true;
}

void RecordReader::records(const char* key,
                           const std::function<void(RecordReader&, size_t)>& each) {
  JsonView value = take(key);
  if (!value) return;
  if (!value.isArray()) fail(key, std::string("expected a list, got ") + value.typeName());
  // With path "a" and key "b", the third element is reported as "a.b[2]".
  std::string base = path_.empty() ? key : path_ + "." + key;
  for (size_t i = 0; i < value.size(); ++i) {
    RecordReader inner(value.element(i), file_, base + "[" + std::to_string(i) + "]");
    each(inner, i);
    inner.finish();
  }
}

void RecordReader::finish() {
  // Keys starting with "//" are allowed as remarks inside the data.
  for (size_t i = 0; i < object_.size(); ++i)
    if (std::string_view key = object_.memberKey(i); !key.starts_with("//") && !taken_.count(key))
      fail(std::string(key), "unknown key");
}

}  // namespace vt::levels
