#pragma once

namespace vt {

// AudioSource and the AudioListener statics. Idempotent.
void registerAudioTypes();

}  // namespace vt
