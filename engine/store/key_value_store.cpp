/*
 * Holds the save in memory as two layers: the values last committed, and pending changes in which
 * an empty optional marks a delete. Reads look at the pending layer first, while writes are
 * compared with the committed one so that an unchanged value does not become pending. commit()
 * passes the pending layer to the database, if there is one, and folds it into the committed layer
 * only when that succeeds. A pending delete-all is a separate flag that hides the whole committed
 * layer until the fold.
 */
#include "engine/store/key_value_store.h"

#include <algorithm>

#include "engine/core/printable.h"
#include "engine/store/store_database.h"
#include "engine/store/store_log.h"

namespace vt {

KeyValueStore::KeyValueStore(std::unique_ptr<StoreDatabase> database, std::filesystem::path file,
                             StoreValueMap committed, StoreKeySet unreadableKeys,
                             StoreOpenReport report)
    : database_(std::move(database)),
      file_(std::move(file)),
      report_(std::move(report)),
      committed_(std::move(committed)),
      unreadableKeys_(std::move(unreadableKeys)) {}

std::unique_ptr<KeyValueStore> KeyValueStore::inMemory() {
  return std::unique_ptr<KeyValueStore>(new KeyValueStore(nullptr, {}, {}, {}, {}));
}

KeyValueStore::~KeyValueStore() {
  if (database_ && hasPendingChanges()) {
    logStoreError(file_.string() + ": closing with " +
                  std::to_string(pending_.size() + (pendingDeleteAll_ ? 1 : 0)) +
                  " uncommitted changes; they are dropped");
  }
}

const StoreValue* KeyValueStore::baseValue(std::string_view key) const {
  if (pendingDeleteAll_) return nullptr;
  const auto it = committed_.find(key);
  return it != committed_.end() ? &it->second : nullptr;
}

// Unlike baseValue(), this also counts rows that did not decode: they read as absent, yet deleting
// them is still a change that must reach the file.
bool KeyValueStore::baseHasRow(std::string_view key) const {
  return !pendingDeleteAll_ && (committed_.contains(key) || unreadableKeys_.contains(key));
}

const StoreValue* KeyValueStore::currentValue(std::string_view key) const {
  const auto it = pending_.find(key);
  if (it == pending_.end()) return baseValue(key);
  // An entry without a value is a pending delete, so it must answer "absent" here and not let the
  // committed value show through.
  return it->second ? &*it->second : nullptr;
}

int KeyValueStore::getInt(std::string_view key, int defaultValue) const {
  const StoreValue* value = currentValue(key);
  return value != nullptr && value->kind == StoreValue::Kind::Int ? value->intValue : defaultValue;
}

std::string KeyValueStore::getString(std::string_view key, std::string_view defaultValue) const {
  const StoreValue* value = currentValue(key);
  if (value != nullptr && value->kind == StoreValue::Kind::String) return value->stringValue;
  return std::string(defaultValue);
}

std::vector<int> KeyValueStore::getIntArray(std::string_view key, int defaultElement,
                                            int defaultLength) const {
  const StoreValue* value = currentValue(key);
  if (value != nullptr && value->kind == StoreValue::Kind::IntArray) return value->arrayValue;
  return std::vector<int>(static_cast<std::size_t>(std::max(defaultLength, 0)), defaultElement);
}

bool KeyValueStore::hasKey(std::string_view key) const {
  return currentValue(key) != nullptr;
}

void KeyValueStore::setValue(std::string_view key, StoreValue value) {
  // With 5 committed, setting 7 and then 5 again leaves nothing pending. A key whose row did not
  // decode has no base value, so any write to it becomes pending.
  const StoreValue* base = baseValue(key);
  if (base != nullptr && *base == value) {
    // Back to what the file holds: nothing to write.
    if (const auto it = pending_.find(key); it != pending_.end()) pending_.erase(it);
    return;
  }
  if (const auto it = pending_.find(key); it != pending_.end()) {
    it->second = std::move(value);
  } else {
    pending_.emplace(std::string(key), std::move(value));
  }
}

bool KeyValueStore::acceptText(std::string_view key, std::string_view value) const {
  // Keys and texts are UTF-8 everywhere they go (SQLite text, the JSON dump); bytes that are
  // not would poison every later read of the save.
  if (isValidUtf8(key) && isValidUtf8(value)) return true;
  logStoreError("refused to store key \"" + printable(key, 80) +
                "\": " + (isValidUtf8(key) ? "its text" : "the key") + " is not UTF-8");
  return false;
}

bool KeyValueStore::setInt(std::string_view key, int value) {
  if (!acceptText(key, "")) return false;
  setValue(key, StoreValue::ofInt(value));
  return true;
}

bool KeyValueStore::setString(std::string_view key, std::string_view value) {
  if (!acceptText(key, value)) return false;
  setValue(key, StoreValue::ofString(std::string(value)));
  return true;
}

bool KeyValueStore::setIntArray(std::string_view key, std::span<const int> values) {
  if (!acceptText(key, "")) return false;
  setValue(key, StoreValue::ofIntArray(std::vector<int>(values.begin(), values.end())));
  return true;
}

void KeyValueStore::deleteKey(std::string_view key) {
  const auto it = pending_.find(key);
  // With no row to remove, dropping the pending write is enough: a key set and deleted between two
  // commits leaves no trace.
  if (!baseHasRow(key)) {
    if (it != pending_.end()) pending_.erase(it);
  } else if (it != pending_.end()) {
    it->second.reset();
  } else {
    pending_.emplace(std::string(key), std::nullopt);
  }
}

void KeyValueStore::deleteAll() {
  pending_.clear();
  // The flag is raised only if there are rows to remove, so clearing an empty store leaves nothing
  // pending. committed_ itself stays untouched until the commit succeeds.
  pendingDeleteAll_ = !committed_.empty() || !unreadableKeys_.empty();
}

bool KeyValueStore::hasPendingChanges() const {
  return pendingDeleteAll_ || !pending_.empty();
}

std::string KeyValueStore::lostWrites() const {
  // This count grows only in commit(), so changes in a fallback store that are still pending are
  // not part of it.
  if (writesDroppedByFallback_)
    return std::to_string(writesDroppedByFallback_) + " changes were kept in memory only (" +
           report_.problem + ")";
  if (hasPendingChanges() && database_ && !lastCommitError_.empty()) return lastCommitError_;
  return {};
}

bool KeyValueStore::commit() {
  if (!hasPendingChanges()) return true;
  // A fallback store's commit still succeeds in memory, so the loss is tallied here for
  // lostWrites(). Three changes plus a delete-all count as 4. A store made by inMemory() has no
  // fallback flag and is not tallied.
  if (!database_ && report_.inMemoryFallback)
    writesDroppedByFallback_ += pending_.size() + (pendingDeleteAll_ ? 1 : 0);
  if (database_) {
    // A failure returns before the fold below, which leaves pending_ and the delete-all flag as
    // they were for the next attempt.
    if (std::optional<std::string> error = database_->write(pendingDeleteAll_, pending_)) {
      noteCommitFailure(*error);
      return false;
    }
    if (failedCommitsInARow_ > 0) {
      logStoreError(file_.string() + ": commit succeeded again after " +
                    std::to_string(failedCommitsInARow_) + " failed attempts");
    }
    failedCommitsInARow_ = 0;
    // Clearing the text lets noteCommitFailure() log the same error again if it comes back after a
    // success.
    lastCommitError_.clear();
  }
  applyPendingToCommitted();
  return true;
}

void KeyValueStore::noteCommitFailure(const std::string& error) {
  ++failedCommitsInARow_;
  // commit() runs every frame; repeat an error only when it changes.
  if (error == lastCommitError_) return;
  logStoreError(error + "; " + std::to_string(pending_.size() + (pendingDeleteAll_ ? 1 : 0)) +
                " changes kept for the next commit");
  lastCommitError_ = error;
}

void KeyValueStore::applyPendingToCommitted() {
  // The delete-all is applied first so that values set after it survive the fold.
  if (pendingDeleteAll_) {
    committed_.clear();
    unreadableKeys_.clear();
    pendingDeleteAll_ = false;
  }
  for (auto& [key, change] : pending_) {
    // A key that was written or deleted no longer has an undecodable row, so it leaves this set in
    // both cases.
    if (const auto it = unreadableKeys_.find(key); it != unreadableKeys_.end()) {
      unreadableKeys_.erase(it);
    }
    if (change) {
      committed_.insert_or_assign(key, std::move(*change));
    } else if (const auto it = committed_.find(key); it != committed_.end()) {
      committed_.erase(it);
    }
  }
  pending_.clear();
}

bool KeyValueStore::flush() {
  if (!commit()) return false;
  if (!database_) return true;
  // The changes are already committed at this point: a failed checkpoint returns false but puts
  // nothing back into pending_.
  if (std::optional<std::string> error = database_->checkpoint()) {
    logStoreError(*error);
    return false;
  }
  return true;
}

std::map<std::string, StoreValue> KeyValueStore::entries() const {
  std::map<std::string, StoreValue> view;
  // Starting from an empty view under a pending delete-all gives the same result that the fold
  // would leave in committed_.
  if (!pendingDeleteAll_) view.insert(committed_.begin(), committed_.end());
  for (const auto& [key, change] : pending_) {
    if (change) {
      view.insert_or_assign(key, *change);
    } else {
      view.erase(key);
    }
  }
  return view;
}

}  // namespace vt
