#pragma once

namespace vt {

// Registers the static class "Input" (read-only properties for the state dump); idempotent.
void registerInputTypes();

}  // namespace vt
