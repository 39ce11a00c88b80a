/*
 * Holds the current store in a static built on first use; setStore() replaces a null argument
 * before swapping, so store() can dereference it without a check.
 */
#include "engine/store/store_access.h"

namespace vt {
namespace {

std::unique_ptr<KeyValueStore>& currentStore() {
  static std::unique_ptr<KeyValueStore> current = KeyValueStore::inMemory();
  return current;
}

}  // namespace

KeyValueStore& store() {
  return *currentStore();
}

std::unique_ptr<KeyValueStore> setStore(std::unique_ptr<KeyValueStore> next) {
  if (!next) next = KeyValueStore::inMemory();
  std::unique_ptr<KeyValueStore> previous = std::move(currentStore());
  currentStore() = std::move(next);
  return previous;
}

}  // namespace vt
