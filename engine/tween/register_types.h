#pragma once
// Registers the tween layer's scene-file types with the reflection registry; idempotent. The
// layer has no scene components yet: tweens are started from code. Apps and tests call it all
// the same, so a type added here later is never dropped by the linker.

namespace vt {

void registerTweenTypes();

}  // namespace vt
