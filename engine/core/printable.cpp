/*
 * Walks text one UTF-8 sequence at a time and rewrites the bytes that cannot be shown as they are.
 * The validator, the printer and the JSON escaper share sequenceLength, so they agree on what
 * counts as broken; a broken byte is escaped alone and the walk resumes at the next one.
 */
#include "engine/core/printable.h"

#include <fmt/format.h>

namespace vt {

namespace {

// Length of the valid UTF-8 sequence starting at `i`, or 0 when the bytes there break it.
size_t sequenceLength(std::string_view s, size_t i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b = byte(i);
  if (b < 0x80) return 1;
  size_t n = 0;
  // Smallest code point that needs n bytes, which refuses overlong forms: C0 AF decodes to 0x2F,
  // below 0x80, and returns 0.
  unsigned min = 0;
  unsigned cp = 0;
  if ((b & 0xE0) == 0xC0) {
    n = 2, min = 0x80, cp = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    n = 3, min = 0x800, cp = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    n = 4, min = 0x10000, cp = b & 0x07;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

void appendHex(std::string& out, unsigned char b) {
  out += fmt::format("\\x{:02x}", b);
}

}  // namespace

bool isValidUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    size_t n = sequenceLength(text, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string printable(std::string_view text, size_t maxBytes) {
  std::string out;
  size_t end = std::min(text.size(), maxBytes);
  for (size_t i = 0; i < end;) {
    auto b = static_cast<unsigned char>(text[i]);
    // Measured against the whole text, not the cut at end, so a character crossing the limit is
    // dropped below rather than escaped as broken.
    size_t n = sequenceLength(text, i);
    if (n == 0 || b < 0x20 || b == 0x7f) {
      if (b == '\n')
        out += "\\n";
      else if (b == '\t')
        out += "\\t";
      else if (b == '\r')
        out += "\\r";
      else
        appendHex(out, b);
      ++i;
    } else if (b == '\\') {
      // Doubled so that a backslash in the input cannot be mistaken for the start of an escape.
      out += "\\\\";
      ++i;
    } else if (i + n > end) {
      break;  // a character cut by the limit
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  if (text.size() > maxBytes) out += fmt::format("... ({} bytes)", text.size());
  return out;
}

std::string escapeInvalidUtf8(std::string_view text) {
  if (isValidUtf8(text)) return std::string(text);
  std::string out;
  for (size_t i = 0; i < text.size();) {
    size_t n = sequenceLength(text, i);
    if (n == 0) {
      appendHex(out, static_cast<unsigned char>(text[i]));
      ++i;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  return out;
}

}  // namespace vt
