#pragma once

namespace vt {

// The hub, the sound services of both games and the small shell components. Idempotent.
void registerShellTypes();

}  // namespace vt
