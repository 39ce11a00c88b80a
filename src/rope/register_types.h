#pragma once

namespace vt::rope {

// Registers every rope game component and static class under the names the scenes and the
// automation driver use. Idempotent.
void registerRopeTypes();

}  // namespace vt::rope
