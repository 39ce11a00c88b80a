#pragma once

namespace vt {

// Registers the shared static records (GlobalValue, Global, GameVariables) for the driver's
// dump and set-static. Idempotent.
void registerCoreGameTypes();

}  // namespace vt
