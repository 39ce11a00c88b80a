#pragma once

namespace vt {

// CountDown, RadialProgress and loadingmanager_replay. Idempotent; registers the shell's
// own types first.
void registerShellInLevelTypes();

}  // namespace vt
