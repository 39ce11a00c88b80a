#pragma once

namespace vt::sling {

// Puts every process-wide record the slingshot round touches back to its initial value. For
// harnesses that run many engines in one process (the solver bot, tests).
void resetSlingStatics();

}  // namespace vt::sling
