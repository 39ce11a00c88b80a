#include "src/levels/record_reader.h"

namespace vt::levels {

std::string fieldPath(const std::string& path, const std::string& field) {
  if (path.empty()) return field;
  if (field.empty()) return path;
  return path + ": " + field;
}

RecordReader::RecordReader(const nlohmann::json& object, std::string file, std::string path)
    : object_(object), file_(std::move(file)), path_(std::move(path)) {
  if (!object_.is_object()) fail("", std::string("expected an object, got ") + object_.type_name());
}

const nlohmann::json* RecordReader::take(const char* key) {
  auto it = object_.find(key);
  if (it == object_.end()) return nullptr;
  taken_.insert(key);
  return &*it;
}

void RecordReader::fail(const std::string& field, const std::string& message) const {
  throw FileError(file_, fieldPath(path_, field), message);
}

int RecordReader::choice(const char* key, const std::vector<std::string>& names, int fallback) {
  std::string name;
  if (!optional(key, name)) {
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
  const nlohmann::json* value = take(key);
  if (!value) return false;
  RecordReader inner(*value, file_, path_.empty() ? key : path_ + "." + key);
  each(inner);
  inner.finish();
  return true;
}

void RecordReader::records(const char* key,
                           const std::function<void(RecordReader&, size_t)>& each) {
  const nlohmann::json* value = take(key);
  if (!value) return;
  if (!value->is_array()) fail(key, std::string("expected a list, got ") + value->type_name());
  std::string base = path_.empty() ? key : path_ + "." + key;
  for (size_t i = 0; i < value->size(); ++i) {
    RecordReader inner((*value)[i], file_, base + "[" + std::to_string(i) + "]");
    each(inner, i);
    inner.finish();
  }
}

void RecordReader::finish() {
  for (auto& [key, value] : object_.items())
    if (key.rfind("//", 0) != 0 && !taken_.count(key)) fail(key, "unknown key");
}

}  // namespace vt::levels
