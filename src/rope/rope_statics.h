#pragma once

namespace vt::rope {

// Puts every static of the rope game back to its initial value. For harnesses that run many
// engines in one process (the solver bot, tests): a static handle must never outlive the
// world it points into.
void resetRopeStatics();

}  // namespace vt::rope
