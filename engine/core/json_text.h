#pragma once
// A JSON text parsed into one flat table instead of a tree of allocated nodes: scene files are
// read through it, so a load costs a few allocations rather than dozens per object. The grammar
// is strict JSON, as nlohmann's parser reads it (UTF-8 checked, no trailing commas, a number
// too large for a double refused); object members are kept sorted by key with the last of a
// repeated key winning, so a build walks them in the same order as a nlohmann document.

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

class JsonText;

// One value of a parsed text; empty (false) when a lookup found nothing.
class JsonView {
 public:
  enum class Kind : uint8_t { Null, Bool, Unsigned, Integer, Float, String, Array, Object };

  JsonView() = default;
  explicit operator bool() const { return doc_ != nullptr; }

  Kind kind() const;
  bool isNull() const { return kind() == Kind::Null; }
  bool isBool() const { return kind() == Kind::Bool; }
  bool isString() const { return kind() == Kind::String; }
  bool isArray() const { return kind() == Kind::Array; }
  bool isObject() const { return kind() == Kind::Object; }
  bool isInteger() const { return kind() == Kind::Unsigned || kind() == Kind::Integer; }
  bool isNumber() const { return isInteger() || kind() == Kind::Float; }
  // nlohmann's names for the kinds, so messages read the same whichever document they name.
  const char* typeName() const;

  bool boolean() const;
  std::string_view string() const;
  int64_t integer() const;  // Unsigned or Integer, as int64 (callers range-check first)
  double number() const;

  // Elements of an array, members of an object; 0 for anything else.
  size_t size() const;
  JsonView element(size_t i) const;
  std::string_view memberKey(size_t i) const;
  JsonView memberValue(size_t i) const;
  JsonView find(std::string_view key) const;  // empty when absent or not an object

  // The same value as a nlohmann document, for the field readers.
  nlohmann::json toJson() const;

 private:
  friend class JsonText;
  JsonView(const JsonText* doc, uint32_t slot) : doc_(doc), slot_(slot) {}
  const JsonText* doc_ = nullptr;
  uint32_t slot_ = 0;
};

class JsonText {
 public:
  JsonText() = default;
  JsonText(JsonText&&) noexcept = default;
  JsonText& operator=(JsonText&&) noexcept = default;

  // Parses `text` (kept: strings are unescaped inside it). On bad syntax returns false with
  // `error` = "not valid JSON: WHAT at line L, column C".
  bool parse(std::string text, std::string& error);
  JsonView root() const { return slots_.empty() ? JsonView() : JsonView(this, root_); }

 private:
  friend class JsonView;
  friend class JsonParser;
  struct Slot {
    JsonView::Kind kind = JsonView::Kind::Null;
    uint32_t first = 0;  // string: offset in the text; array, object: index in their table
    uint32_t count = 0;  // string: length; array, object: entries
    union {
      uint64_t u = 0;
      int64_t i;
      double d;
      bool b;
    };
  };
  struct Member {
    uint32_t keyOffset;
    uint32_t keyLength;
    uint32_t value;
  };
  std::string text_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> elements_;
  std::vector<Member> members_;
  uint32_t root_ = 0;
};

// The accessors a build calls for every key, inline.
inline JsonView::Kind JsonView::kind() const {
  return doc_->slots_[slot_].kind;
}
inline size_t JsonView::size() const {
  const JsonText::Slot& s = doc_->slots_[slot_];
  return s.kind == Kind::Array || s.kind == Kind::Object ? s.count : 0;
}
inline JsonView JsonView::element(size_t i) const {
  return {doc_, doc_->elements_[doc_->slots_[slot_].first + i]};
}
inline std::string_view JsonView::memberKey(size_t i) const {
  const JsonText::Member& m = doc_->members_[doc_->slots_[slot_].first + i];
  return {doc_->text_.data() + m.keyOffset, m.keyLength};
}
inline JsonView JsonView::memberValue(size_t i) const {
  return {doc_, doc_->members_[doc_->slots_[slot_].first + i].value};
}
inline std::string_view JsonView::string() const {
  const JsonText::Slot& s = doc_->slots_[slot_];
  return {doc_->text_.data() + s.first, s.count};
}
inline bool JsonView::boolean() const {
  return doc_->slots_[slot_].b;
}
inline JsonView JsonView::find(std::string_view key) const {
  if (!doc_) return {};
  const JsonText::Slot& s = doc_->slots_[slot_];
  if (s.kind != Kind::Object) return {};
  // Objects are small: a straight scan, lengths first, beats a search.
  const JsonText::Member* m = doc_->members_.data() + s.first;
  for (const JsonText::Member* end = m + s.count; m != end; ++m)
    if (m->keyLength == key.size() &&
        std::string_view(doc_->text_.data() + m->keyOffset, m->keyLength) == key)
      return {doc_, m->value};
  return {};
}

}  // namespace vt
