#pragma once
// Small scene helpers the round's pieces share: showing and hiding optional objects (an
// empty handle is skipped), the active scene's name and plain scene loads.

#include <string>

#include "engine/core/ref.h"
#include "src/core/scene_load.h"  // plain loads: vt::loadScene

namespace vt::sling {

// "Showing" is the object's own active flag, as the panels' logic reads it.
bool isShown(const ObjectRef& object);
void setShown(const ObjectRef& object, bool shown);
const std::string& activeSceneName();
// A load through the run's scene loader: its animation over a plain load (a plain load when
// no loader exists, as in a level opened directly).
void loadThroughLoader(const std::string& name);

}  // namespace vt::sling
