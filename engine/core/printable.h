#pragma once
// Text from outside (a flag, a store value, an address) made safe to print or to put in JSON:
// control characters and bytes that are not UTF-8 become \xNN, and a long text is cut.

#include <cstddef>
#include <string>
#include <string_view>

namespace vt {

bool isValidUtf8(std::string_view text);

// `text` with control characters, backslashes and broken UTF-8 escaped (\n, \\, \x1b, ...);
// longer than `maxBytes`, it is cut there and says how long it was.
std::string printable(std::string_view text, size_t maxBytes = 200);

// Valid UTF-8 is returned as it is; otherwise each byte that breaks it becomes \xNN, so the
// text survives a JSON dump and still shows what was stored.
std::string escapeInvalidUtf8(std::string_view text);

}  // namespace vt
