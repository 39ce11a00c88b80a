#pragma once
// UTF-8 to code points and back. Broken bytes decode as U+FFFD, never throw.

#include <string>
#include <string_view>

namespace vt {

std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(std::u32string_view text);

}  // namespace vt
