#pragma once
// Registers the rope game's level objects (helper bows, contraptions, reactive objects and the
// curved label) for scene files, messages and the state dump; idempotent.

namespace vt::rope {

void registerLevelObjectTypes();

}  // namespace vt::rope
