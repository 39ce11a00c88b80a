#pragma once
// Error lines of the store go to stderr with a "store: " prefix. The store depends on no other
// project library, so it does not use the engine log.

#include <string_view>

namespace vt {

void logStoreError(std::string_view message);

}  // namespace vt
