#pragma once
// Registration of the in-level controls and of the level's ad components. Idempotent.

namespace vt::sling {
void registerControlTypes();
void registerAdTypes();
}  // namespace vt::sling
