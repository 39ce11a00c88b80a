#pragma once
// F5 in a window: the active scene again from disk, so a designer sees an edit at once. Prefab
// and level files are read again; a rope level scene opens on the level showing now. A file
// that no longer reads is refused with its message and the running scene stays.

namespace vt {
class Engine;
}

namespace vt::app {

// True when the reload was accepted (it switches at the end of the frame).
bool reloadActiveScene(Engine& engine);

}  // namespace vt::app
