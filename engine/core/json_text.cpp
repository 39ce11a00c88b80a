/*
 * Parses JSON text into the flat tables of a JsonText and reads values back through JsonView.
 * JsonText::parse resets the tables and runs a JsonParser, which adds a slot per value, unescapes
 * strings inside the text itself and gathers the entries of open containers in pending_ until
 * close() moves them to the document's tables. Slots, entries and keys refer to each other by
 * 32-bit index or offset, so the tables may grow during parsing. A view holds just a document
 * pointer and a slot number, so it is good only while that document stays where it is and is not
 * parsed again.
 */
#include "engine/core/json_text.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace vt {

using Kind = JsonView::Kind;

// Iterative (a stack of open containers), so nesting is bounded by memory, not by the call stack:
// the scene builder gives the message for a file that nests too deep.
class JsonParser {
 public:
  // The cursor points straight into the document's text, so that string must not be resized or
  // replaced while the parser lives.
  explicit JsonParser(JsonText& doc)
      : doc_(doc),
        begin_(doc.text_.data()),
        p_(begin_),
        end_(begin_ + doc.text_.size()),
        lineStart_(begin_) {}

  bool run(std::string& error) {
    // A leading UTF-8 byte order mark is skipped, since parseAll() would refuse its first byte as
    // the start of a value.
    if (end_ - p_ >= 3 && std::string_view(p_, 3) == "\xEF\xBB\xBF") p_ += 3;
    // A first guess of one value per 16 bytes: 1600 bytes of text reserve 100 slots. Denser text
    // just makes the table grow.
    doc_.slots_.reserve(size_t(end_ - p_) / 16);
    if (!parseAll()) {
      // Columns count bytes, not characters, and start at 1.
      error = fmt::format("not valid JSON: {} at line {}, column {}", problem_, line_,
                          (errorAt_ - lineStart_) + 1);
      return false;
    }
    return true;
  }

 private:
  struct Open {
    uint32_t slot;
    bool object;
    // In [1,[2,3 the list pending_ holds 1, 2, 3; the outer mark is 0 and the inner mark is 1.
    uint32_t mark;       // where its entries start in pending_
    uint32_t keyOffset;  // its own key in its parent, when that is an object
    uint32_t keyLength;
  };

  // Returns false so that a caller can fail and return in one statement. The reported place is
  // wherever p_ stands, so callers move p_ first when the error belongs elsewhere.
  bool fail(std::string message) {
    problem_ = std::move(message);
    errorAt_ = std::min(p_, end_);
    return false;
  }

  // Locals rather than members in the two hot loops: the compiler keeps them in registers.
  void skipSpace() {
    const char* p = p_;
    while (p < end_) {
      char c = *p;
      if (c == ' ' || c == '\t' || c == '\r') {
        ++p;
      } else if (c == '\n') {
        // Line breaks are counted only here. That is enough, because scanString() refuses a raw
        // one inside a string.
        ++line_;
        lineStart_ = ++p;
      } else {
        break;
      }
    }
    p_ = p;
  }

  // Hands out an index, not a reference, because adding a slot may move the table and leave
  // earlier Slot references dangling.
  uint32_t newSlot(Kind kind) {
    if (doc_.slots_.size() >= std::numeric_limits<uint32_t>::max())
      throw std::length_error("too many values");
    doc_.slots_.emplace_back();
    doc_.slots_.back().kind = kind;
    return uint32_t(doc_.slots_.size() - 1);
  }

  std::string describe(char c) const {
    auto byte = static_cast<unsigned char>(c);
    // Control and non-ASCII bytes are shown in hex to keep the message printable: a line feed
    // reads as byte 0x0a.
    if (byte < 0x20 || byte >= 0x7f) return fmt::format("byte 0x{:02x}", unsigned(byte));
    return fmt::format("'{}'", c);
  }

  // The outer loop reads the start of a value, the inner loop places a finished one. For [[1]] the
  // outer loop opens two containers and reads 1; the inner loop then closes both in a row, finds
  // open_ empty and stores the root.
  bool parseAll() {
    skipSpace();
    uint32_t value = 0;
    for (;;) {
      // A value is expected here.
      if (p_ >= end_) return fail("unexpected end of text, expected a value");
      char c = *p_;
      if (c == '{' || c == '[') {
        bool object = c == '{';
        uint32_t slot = newSlot(object ? Kind::Object : Kind::Array);
        // The container's own key is saved with it, because keys read inside overwrite the pending
        // pair.
        open_.push_back(
            {slot, object, uint32_t(pending_.size()), pendingKeyOffset_, pendingKeyLength_});
        ++p_;
        skipSpace();
        // An empty container can close only here, right after its opening bracket. After a comma a
        // key or value is required, which is how a trailing comma gets refused.
        if (p_ < end_ && *p_ == (object ? '}' : ']')) {
          ++p_;
          value = close();
        } else if (object) {
          if (!parseKey()) return false;
          continue;
        } else {
          continue;
        }
      } else if (c == '"') {
        if (!parseString(value)) return false;
      } else if (c == '-' || (c >= '0' && c <= '9')) {
        if (!parseNumber(value)) return false;
      } else if (c == 't' || c == 'f' || c == 'n') {
        if (!parseLiteral(value)) return false;
      } else {
        return fail("unexpected " + describe(c) + ", expected a value");
      }
      // A value is complete: it ends the text or goes into the innermost open container.
      for (;;) {
        if (open_.empty()) {
          doc_.root_ = value;
          skipSpace();
          if (p_ != end_) return fail("unexpected " + describe(*p_) + " after the value");
          return true;
        }
        // Inside an array the key pair is left over from elsewhere; close() then copies only the
        // value.
        pending_.push_back({pendingKeyOffset_, pendingKeyLength_, value});
        skipSpace();
        if (p_ >= end_) return fail("unexpected end of text inside a list or object");
        // This reference holds until close() pops the stack; parseKey() does not touch open_.
        const Open& top = open_.back();
        char next = *p_;
        if (next == ',') {
          ++p_;
          skipSpace();
          if (top.object && !parseKey()) return false;
          break;  // the next value
        }
        if (next == (top.object ? '}' : ']')) {
          ++p_;
          value = close();
          continue;  // the container itself is the completed value
        }
        return fail("unexpected " + describe(next) + ", expected ',' or '" +
                    (top.object ? "}'" : "]'"));
      }
    }
  }

  // Ends the innermost container: its entries move from pending_ to the document's tables.
  uint32_t close() {
    // Copied, because the pop destroys the original and the fields are needed to the end.
    Open top = open_.back();
    open_.pop_back();
    auto from = pending_.begin() + top.mark;
    JsonText::Slot& slot = doc_.slots_[top.slot];
    if (top.object) {
      std::string_view text = doc_.text_;
      auto key = [&](const JsonText::Member& m) { return text.substr(m.keyOffset, m.keyLength); };
      // Small objects by insertion (stable, and files mostly list keys in order already);
      // large ones in n log n.
      auto less = [&](const JsonText::Member& a, const JsonText::Member& b) {
        return key(a) < key(b);
      };
      if (pending_.end() - from > 32) std::stable_sort(from, pending_.end(), less);
      // After the stable sort this pass moves nothing. The start expression steps over the first
      // entry, but stays at the end when the object is empty.
      for (auto it = from + (from != pending_.end()); it < pending_.end(); ++it) {
        JsonText::Member moving = *it;
        auto hole = it;
        // Larger entries shift one place right until the moving one fits: b, c, a becomes a, b, c.
        // The strict comparison stops at an equal key, which keeps repeated keys in reading order
        // for the step below.
        for (; hole != from && less(moving, *(hole - 1)); --hole) *hole = *(hole - 1);
        *hole = moving;
      }
      slot.first = uint32_t(doc_.members_.size());
      // Equal keys are now neighbours. {"a":1,"b":2,"a":3} is sorted to a=1, a=3, b=2; a=1 is
      // passed over and count becomes 2. The slot of a dropped value stays in the table, but no
      // entry refers to it.
      for (auto it = from; it != pending_.end(); ++it) {
        // A repeated key: the last one stands.
        if (it + 1 != pending_.end() && key(*(it + 1)) == key(*it)) continue;
        doc_.members_.push_back(*it);
      }
      slot.count = uint32_t(doc_.members_.size() - slot.first);
    } else {
      slot.first = uint32_t(doc_.elements_.size());
      slot.count = uint32_t(pending_.end() - from);
      for (auto it = from; it != pending_.end(); ++it) doc_.elements_.push_back(it->value);
    }
    // Entries below the mark belong to containers that are still open and must stay.
    pending_.erase(from, pending_.end());
    // The container goes into its parent under the key read before it opened.
    pendingKeyOffset_ = top.keyOffset;
    pendingKeyLength_ = top.keyLength;
    return top.slot;
  }

  // "key" and ':' inside an object; the value follows.
  bool parseKey() {
    if (p_ >= end_ || *p_ != '"')
      return fail(p_ >= end_ ? "unexpected end of text, expected a key"
                             : "unexpected " + describe(*p_) + ", expected a key in quotes");
    uint32_t offset = 0, length = 0;
    if (!scanString(offset, length)) return false;
    skipSpace();
    if (p_ >= end_ || *p_ != ':')
      return fail(p_ >= end_ ? "unexpected end of text, expected ':'"
                             : "unexpected " + describe(*p_) + ", expected ':' after a key");
    ++p_;
    skipSpace();
    // Stored only once the whole key and its colon are read; parseAll() picks the pair up when the
    // value is complete or opens a container.
    pendingKeyOffset_ = offset;
    pendingKeyLength_ = length;
    return true;
  }

  bool parseString(uint32_t& value) {
    uint32_t offset = 0, length = 0;
    if (!scanString(offset, length)) return false;
    value = newSlot(Kind::String);
    // No characters are copied out: the slot refers to the unescaped bytes within the document's
    // text.
    doc_.slots_[value].first = offset;
    doc_.slots_[value].count = length;
    return true;
  }

  static int hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Moves p_ only on success, so an error points at the first of the four digits. The digits 00E9
  // give 14 * 16 + 9 = 233.
  bool readHex4(unsigned& out) {
    if (end_ - p_ < 4) return fail("a \\u escape needs four hex digits");
    out = 0;
    for (int i = 0; i < 4; ++i) {
      int h = hex(p_[i]);
      if (h < 0) return fail("a \\u escape needs four hex digits");
      out = out * 16 + unsigned(h);
    }
    p_ += 4;
    return true;
  }

  // Reads a string at p_ (on its opening quote), unescaping it in place; checks UTF-8.
  bool scanString(uint32_t& offset, uint32_t& length) {
    ++p_;
    // The write position trails p_ and cannot pass it, since an escape is longer than what it
    // stands for: two bytes become one, six become at most three, and a surrogate pair of twelve
    // becomes four. That is what makes unescaping in place possible.
    char* out = const_cast<char*>(p_);
    offset = uint32_t(p_ - begin_);
    for (;;) {
      // A stretch of plain ASCII is found first and then moved in one go. Until the first escape
      // out equals run and nothing needs moving; later the two ranges can overlap, hence memmove.
      const char* run = p_;
      const char* p = p_;
      while (p < end_) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
        ++p;
      }
      p_ = p;
      if (out != run) std::memmove(out, run, size_t(p_ - run));
      out += p_ - run;
      if (p_ >= end_) return fail("unexpected end of text inside a string");
      unsigned char c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        ++p_;
        length = uint32_t(out - (begin_ + offset));
        return true;
      }
      if (c < 0x20) return fail(fmt::format("control character U+{:04X} must be escaped", c));
      if (c >= 0x80) {
        // The sequence is checked as a whole before any byte of it is copied.
        int n = utf8Length();
        if (n == 0) return fail("invalid UTF-8 byte in a string");
        for (int i = 0; i < n; ++i) *out++ = *p_++;
        continue;
      }
      // An escape.
      ++p_;
      if (p_ >= end_) return fail("unexpected end of text inside a string");
      char e = *p_++;
      switch (e) {
        case '"':
          *out++ = '"';
          break;
        case '\\':
          *out++ = '\\';
          break;
        case '/':
          *out++ = '/';
          break;
        case 'b':
          *out++ = '\b';
          break;
        case 'f':
          *out++ = '\f';
          break;
        case 'n':
          *out++ = '\n';
          break;
        case 'r':
          *out++ = '\r';
          break;
        case 't':
          *out++ = '\t';
          break;
        case 'u': {
          unsigned code = 0;
          if (!readHex4(code)) return false;
          if (code >= 0xDC00 && code <= 0xDFFF)
            return fail("a low surrogate \\u escape without its high half");
          if (code >= 0xD800 && code <= 0xDBFF) {
            unsigned low = 0;
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u')
              return fail("a high surrogate \\u escape without its low half");
            p_ += 2;
            if (!readHex4(low)) return false;
            if (low < 0xDC00 || low > 0xDFFF)
              return fail("a high surrogate \\u escape without its low half");
            // Joins both halves, ten bits from each: D83D and DE00 give 0x10000 + 0xF400 + 0x200 =
            // 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          }
          out = encodeUtf8(out, code);
          break;
        }
        default:
          // Steps back so that the error column names the unknown letter, not the byte after it.
          --p_;
          return fail("unknown escape \\" + std::string(1, e));
      }
    }
  }

  // Writes one to four bytes and returns the new end. scanString() has already ruled out lone
  // surrogates, and a joined pair cannot exceed 0x10FFFF. For example 0xE9 becomes C3 A9.
  static char* encodeUtf8(char* out, unsigned code) {
    if (code < 0x80) {
      *out++ = char(code);
    } else if (code < 0x800) {
      *out++ = char(0xC0 | (code >> 6));
      *out++ = char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      *out++ = char(0xE0 | (code >> 12));
      *out++ = char(0x80 | ((code >> 6) & 0x3F));
      *out++ = char(0x80 | (code & 0x3F));
    } else {
      *out++ = char(0xF0 | (code >> 18));
      *out++ = char(0x80 | ((code >> 12) & 0x3F));
      *out++ = char(0x80 | ((code >> 6) & 0x3F));
      *out++ = char(0x80 | (code & 0x3F));
    }
    return out;
  }

  // Bytes of the well-formed UTF-8 sequence at p_, or 0.
  int utf8Length() const {
    // Past the end this reads as 0, which is no continuation byte, so a sequence cut off by the
    // end of the text is refused.
    auto at = [&](ptrdiff_t i) { return p_ + i < end_ ? static_cast<unsigned char>(p_[i]) : 0u; };
    auto cont = [&](ptrdiff_t i, unsigned lo = 0x80, unsigned hi = 0xBF) {
      unsigned b = at(i);
      return b >= lo && b <= hi;
    };
    unsigned c = at(0);
    // The narrowed ranges refuse what the bit pattern alone would let through: C0, C1, and low
    // second bytes after E0 or F0 would be overlong forms, ED followed by A0 or more would be a
    // surrogate, and F4 followed by 90 or more would lie beyond U+10FFFF.
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c == 0xE0) return cont(1, 0xA0) && cont(2) ? 3 : 0;
    if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return cont(1) && cont(2) ? 3 : 0;
    if (c == 0xED) return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
    if (c == 0xF0) return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
    if (c >= 0xF1 && c <= 0xF3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
    if (c == 0xF4) return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
    return 0;
  }

  // Walks the grammar first, moving p_ past the number, then converts by one of three ways: exact
  // double arithmetic for short decimals, a 64-bit integer when there is no fraction or exponent,
  // and from_chars to double for the rest.
  bool parseNumber(uint32_t& value) {
    const char* start = p_;
    auto digit = [&] { return p_ < end_ && *p_ >= '0' && *p_ <= '9'; };
    // The digits as an integer, for the exact fast path below.
    uint64_t mantissa = 0;
    int digits = 0, fractionDigits = 0;
    auto take = [&] {
      // Nineteen digits fit in 64 bits whatever they are. Further digits are counted but not
      // added, and the count then rules out the fast path.
      if (++digits <= 19) mantissa = mantissa * 10 + uint64_t(*p_ - '0');
      ++p_;
    };
    bool negative = *p_ == '-';
    if (negative) ++p_;
    if (!digit()) return fail("a number needs a digit after '-'");
    // A leading zero is not counted as a digit: 0.5 ends with digits 1, mantissa 5 and
    // fractionDigits 1.
    if (*p_ == '0') {
      ++p_;
      if (digit()) return fail("a number may not start with 0");
    } else {
      while (digit()) take();
    }
    bool integral = true;
    if (p_ < end_ && *p_ == '.') {
      integral = false;
      ++p_;
      if (!digit()) return fail("a number needs a digit after '.'");
      while (digit()) {
        take();
        ++fractionDigits;
      }
    }
    int exponent = 0;
    bool hugeExponent = false;
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
      integral = false;
      ++p_;
      bool negativeExponent = p_ < end_ && *p_ == '-';
      if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (!digit()) return fail("a number needs a digit in its exponent");
      while (digit()) {
        // Growth stops once the exponent reaches 10000, so it stays below 100000 and cannot
        // overflow an int. Any digit after that only sets the flag, which leaves the number to
        // from_chars.
        if (exponent < 10000)
          exponent = exponent * 10 + (*p_ - '0');
        else
          hugeExponent = true;
        ++p_;
      }
      if (negativeExponent) exponent = -exponent;
    }
    if (!integral && !hugeExponent && digits <= 19 && mantissa <= (uint64_t(1) << 53)) {
      // Both the digits and the power of ten are exact doubles, so one correctly rounded
      // multiplication or division gives the correctly rounded value (as strtod's).
      static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                           1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
      // For 12.5e-3 the mantissa is 125 and e10 is -3 - 1 = -4, so the value is 125 / 1e4 =
      // 0.0125.
      int e10 = exponent - fractionDigits;
      if (e10 >= -22 && e10 <= 22) {
        double d = double(mantissa);
        d = e10 < 0 ? d / kPowers[-e10] : d * kPowers[e10];
        value = newSlot(Kind::Float);
        // The sign goes on last, so -0.0 keeps its negative zero.
        doc_.slots_[value].d = negative ? -d : d;
        return true;
      }
    }
    // The slot starts as Float and changes kind only when an integer conversion succeeds. The
    // reference below stays good because no other slot is added before the return.
    value = newSlot(Kind::Float);
    JsonText::Slot& slot = doc_.slots_[value];
    if (integral) {
      // Integers keep their exact value; one beyond 64 bits reads as a double, as in nlohmann.
      if (negative) {
        int64_t i = 0;
        if (std::from_chars(start, p_, i).ec == std::errc()) {
          slot.kind = Kind::Integer;
          slot.i = i;
          return true;
        }
      } else {
        uint64_t u = 0;
        if (std::from_chars(start, p_, u).ec == std::errc()) {
          slot.kind = Kind::Unsigned;
          slot.u = u;
          return true;
        }
      }
    }
    double d = 0;
    auto [end, ec] = std::from_chars(start, p_, d);
    // from_chars reports overflow and underflow alike and leaves d untouched. strtod tells them
    // apart, but needs a null-terminated copy: 1e400 becomes infinite and is refused, 1e-400
    // becomes zero and is kept.
    if (ec == std::errc::result_out_of_range) {
      // Out of range either way: too small reads as (nearly) zero, too large is refused.
      std::string copy(start, p_);
      d = std::strtod(copy.c_str(), nullptr);
      if (std::isinf(d)) {
        const char* at = p_;
        // Moved back for the moment so that the error points at the start of the number.
        p_ = start;
        bool r = fail("number overflow parsing '" + copy + "'");
        p_ = at;
        return r;
      }
    } else if (ec != std::errc() || end != p_) {
      p_ = start;
      return fail("not a number");
    }
    slot.d = d;
    return true;
  }

  bool parseLiteral(uint32_t& value) {
    auto take = [&](std::string_view word) {
      // What follows the word is not looked at here: in "truex" the x is refused by parseAll(),
      // which expects a comma, a closing bracket or the end.
      if (size_t(end_ - p_) >= word.size() && std::string_view(p_, word.size()) == word) {
        p_ += word.size();
        return true;
      }
      return false;
    };
    if (take("true") || take("false")) {
      value = newSlot(Kind::Bool);
      // Both words end in e; the letter before it is u in "true" and s in "false".
      doc_.slots_[value].b = p_[-1] == 'e' && p_[-2] == 'u';
      return true;
    }
    if (take("null")) {
      value = newSlot(Kind::Null);
      return true;
    }
    return fail("unexpected " + describe(*p_) + ", expected a value");
  }

  JsonText& doc_;
  const char* begin_;
  const char* p_;
  const char* end_;
  const char* lineStart_;
  const char* errorAt_ = nullptr;
  size_t line_ = 1;
  std::string problem_;
  std::vector<Open> open_;
  // Entries of all open containers in one stack, outermost first; each Open::mark tells where its
  // own begin.
  std::vector<JsonText::Member> pending_;
  // The key waiting for its value, as a range of the unescaped text.
  uint32_t pendingKeyOffset_ = 0;
  uint32_t pendingKeyLength_ = 0;
};

bool JsonText::parse(std::string text, std::string& error) {
  text_ = std::move(text);
  slots_.clear();
  elements_.clear();
  members_.clear();
  root_ = 0;
  // Offsets and lengths in slots and members are 32 bits wide, so longer text could not be
  // addressed.
  if (text_.size() >= std::numeric_limits<uint32_t>::max()) {
    error = "not valid JSON: the text is larger than 4 GB";
    return false;
  }
  JsonParser parser(*this);
  if (!parser.run(error)) {
    // With no slots root() gives an empty view, so a failed parse leaves no half-built document to
    // read.
    slots_.clear();
    return false;
  }
  return true;
}

const char* JsonView::typeName() const {
  switch (kind()) {
    case Kind::Null:
      return "null";
    case Kind::Bool:
      return "boolean";
    case Kind::String:
      return "string";
    case Kind::Array:
      return "array";
    case Kind::Object:
      return "object";
    // Unsigned, Integer and Float share one name.
    default:
      return "number";
  }
}

// Meant for the two integer kinds only; on a Float it would read the bits of the double as an
// integer.
int64_t JsonView::integer() const {
  const JsonText::Slot& s = doc_->slots_[slot_];
  return s.kind == Kind::Unsigned ? int64_t(s.u) : s.i;
}

// The default case reads d, so callers must know that the value is a number. Integers beyond 2^53
// may be rounded.
double JsonView::number() const {
  const JsonText::Slot& s = doc_->slots_[slot_];
  switch (s.kind) {
    case Kind::Unsigned:
      return double(s.u);
    case Kind::Integer:
      return double(s.i);
    default:
      return s.d;
  }
}

// Builds a separate tree that no longer depends on the text, calling itself once for each nested
// value.
nlohmann::json JsonView::toJson() const {
  const JsonText::Slot& s = doc_->slots_[slot_];
  switch (s.kind) {
    case Kind::Null:
      return nullptr;
    case Kind::Bool:
      return s.b;
    case Kind::Unsigned:
      return s.u;
    case Kind::Integer:
      return s.i;
    case Kind::Float:
      return s.d;
    case Kind::String:
      return std::string(string());
    case Kind::Array: {
      nlohmann::json a = nlohmann::json::array();
      a.get_ref<nlohmann::json::array_t&>().reserve(s.count);
      for (size_t i = 0; i < s.count; ++i) a.push_back(element(i).toJson());
      return a;
    }
    case Kind::Object: {
      nlohmann::json o = nlohmann::json::object();
      for (size_t i = 0; i < s.count; ++i) o[std::string(memberKey(i))] = memberValue(i).toJson();
      return o;
    }
  }
  return nullptr;
}

}  // namespace vt
