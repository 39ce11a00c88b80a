#pragma once
// The process-wide save store that game code reads and writes without passing it around.
// Main thread only.

#include <memory>

#include "engine/store/key_value_store.h"

namespace vt {

// The current store. Until setStore() is called this is an in-memory store, so callers never
// need to check; the reference stays valid until the next setStore().
KeyValueStore& store();

// Makes `next` the current store (null installs a fresh in-memory one) and returns the previous
// one, whose pending changes are dropped if the caller lets it go without commit().
std::unique_ptr<KeyValueStore> setStore(std::unique_ptr<KeyValueStore> next);

}  // namespace vt
