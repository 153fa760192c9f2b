/*
 * Serves reads from an in-memory map and copies changed keys to an SQLite file in batches. A
 * setter updates its slot and queues the map node once in a pending list; a commit writes that
 * list in one transaction and empties it only on success. Without a usable file the map works
 * alone, and a later commit with something queued tries to connect again, which adds the file's
 * keys beneath those in memory. Nodes are queued by address, so a key must stay in the map once it
 * is there.
 */
#include "platform/store/Store.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <functional>
#include <string>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "platform/core/Log.h"
#include "platform/store/internal/StoreFile.h"

// Sections: the map · opening and reconnecting · reads and writes · commit · JSON

namespace bl {

std::string_view toString(ValueType type) {
  switch (type) {
    case ValueType::Int: return "int";
    case ValueType::Float: return "float";
    case ValueType::String: return "string";
  }
  // Reached only by a value outside the enum; with no default case, compilers can warn when a new
  // type is not handled.
  return "?";
}

// ---- the map

namespace {

// One field per type, and `type` says which of them counts. The others may still hold what the key
// had under an earlier type.
struct Slot {
  ValueType type = ValueType::Int;
  int intValue = 0;
  float floatValue = 0.0f;
  std::string stringValue;
  // True exactly while the node is in Impl::pending, which keeps a key from being queued twice.
  bool pending = false;                 // written since the last successful commit
  bool deferred = false;                // its writes alone do not make a frame commit
  mutable bool mismatchLogged = false;  // a read with the wrong type has been logged for this key
};

// Transparent: find(std::string_view) hashes the view instead of building a std::string.
struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

using Map = std::unordered_map<std::string, Slot, KeyHash, std::equal_to<>>;
using Node = Map::value_type;  // node-based: its address is stable while the key exists, and keys are never erased

}  // namespace

// A file with a null connection means running from memory until some commit manages to connect.
struct Store::Impl {
  std::filesystem::path file;  // empty: memory only, for good
  std::unique_ptr<storefile::Connection> connection;
  Map values;
  // Capacity is kept at least values.size(), so marking an existing key pending never allocates.
  std::vector<Node*> pending;
  std::vector<std::string> deferredKeys;  // also those not written yet
  std::string lastError;
  bool failing = false;  // a failure streak is under way; it was logged when it began
  std::size_t failedCommits = 0;

  void markPending(Node& node) {
    if (node.second.pending) return;
    node.second.pending = true;
    pending.push_back(&node);
  }

  Node& insert(std::string_view key) {
    Node& node = *values.emplace(std::string(key), Slot{}).first;
    node.second.deferred = std::find(deferredKeys.begin(), deferredKeys.end(), key) != deferredKeys.end();
    // Doubling keeps the growth rare: the first key reserves room for 2, the third for 6.
    if (pending.capacity() < values.size()) pending.reserve(2 * values.size());
    return node;
  }

  // Leaves the slot unqueued, since its value came from the file. A key already in memory keeps
  // its own value.
  void insertSaved(Store::Entry&& entry) {
    if (values.find(entry.key) != values.end()) return;
    Slot& slot = insert(entry.key).second;
    slot.type = entry.type;
    slot.intValue = entry.intValue;
    slot.floatValue = entry.floatValue;
    slot.stringValue = std::move(entry.stringValue);
  }

  // Null both for an absent key and for one of another type, so the getters need one test to fall
  // back to the default.
  const Slot* find(std::string_view key, ValueType wanted) const {
    const auto it = values.find(key);
    if (it == values.end()) return nullptr;
    const Slot& slot = it->second;
    if (slot.type == wanted) return &slot;
    if (!slot.mismatchLogged) {
      slot.mismatchLogged = true;
      log::warn("store: \"{}\" holds {} {}, read as {}: the caller's default is used (logged once per key)", key,
                slot.type == ValueType::Int ? "an" : "a", toString(slot.type), toString(wanted));
    }
    return nullptr;
  }

  // Finds or creates the slot for a write; null when the key already holds exactly this value.
  template <class Same>
  Node* slotForWrite(std::string_view key, ValueType type, Same&& holdsSameValue) {
    const auto it = values.find(key);
    if (it == values.end()) {
      Node& node = insert(key);
      // A new key is returned without comparing, so setting it to 0 or an empty string is still
      // saved.
      node.second.type = type;
      return &node;
    }
    Slot& slot = it->second;
    if (slot.type == type) return holdsSameValue(slot) ? nullptr : &*it;
    // The type changes here, so the caller must store the value and queue the node. Since types
    // are compared first, a key going from int 3 to a string and back to int 3 is written each
    // time.
    slot.type = type;
    slot.mismatchLogged = false;
    return &*it;
  }

  // On false the reason is in lastError. The map, the pending list and the connection change only
  // after the file has been opened and its rows read, so a failed try can simply be repeated.
  bool connect();
  Status failed(std::string message);
};

// ---- opening and reconnecting

bool Store::Impl::connect() {
  std::error_code ec;
  if (!file.parent_path().empty()) std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) {
    lastError = file.parent_path().string() + ": cannot create the data directory: " + ec.message();
    return false;
  }
  storefile::Connection::OpenFailure failure;
  auto opened = storefile::Connection::open(file, failure);
  // Only a file reported as corrupt is moved away, and only once; a locked or read-only one stays
  // in place and the call fails.
  if (opened == nullptr && failure.corrupt) {
    auto aside = storefile::moveAside(file);
    if (!aside) {
      lastError = failure.message + "; " + aside.error();
      return false;
    }
    log::error("store: {}; moved it to {} and started a fresh store", failure.message, aside.value().string());
    opened = storefile::Connection::open(file, failure);
  }
  if (opened == nullptr) {
    lastError = failure.message;
    return false;
  }
  std::vector<Store::Entry> saved;
  if (auto read = opened->readAll(saved); !read) {
    lastError = file.string() + ": cannot read it: " + read.error();
    return false;
  }
  // Memory wins: what the game wrote or read this run is written again; saved keys it never saw are added.
  for (Node& node : values) markPending(node);
  // Comes after the marking loop, so keys found only in the file are not queued to be written back
  // to it.
  for (Store::Entry& entry : saved) insertSaved(std::move(entry));
  connection = std::move(opened);
  return true;
}

Store::Store(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<Store> Store::open(const std::filesystem::path& dataDir) {
  auto impl = std::make_unique<Impl>();
  impl->file = dataDir / storefile::kFileName;
  if (!impl->connect()) {
    // Start from whatever can be read, so that a read-only or locked file still shows the player's progress.
    std::string seeded;
    if (auto saved = storefile::readWithoutWriting(impl->file); saved && !saved.value().empty()) {
      seeded = " (starting from the " + std::to_string(saved.value().size()) + " saved keys it could read)";
      for (Store::Entry& entry : saved.value()) impl->insertSaved(std::move(entry));
    }
    log::error("store: {}; running from memory{} and retrying at each commit", impl->lastError, seeded);
    // The streak starts here, already logged, so failing commits that follow stay quiet and the
    // first one to succeed reports the recovery.
    impl->failing = true;
  }
  return std::unique_ptr<Store>(new Store(std::move(impl)));
}

// The file path stays empty, which makes commit() skip the disk and just clear the pending list.
std::unique_ptr<Store> Store::inMemory() { return std::unique_ptr<Store>(new Store(std::make_unique<Impl>())); }

Result<std::vector<Store::Entry>> Store::readAll(const std::filesystem::path& dataDir) {
  return storefile::readWithoutWriting(dataDir / storefile::kFileName);
}

Store::~Store() {
  // With nothing queued there is no last attempt to connect. Otherwise a failure is logged here
  // even in the middle of a streak, because these values are about to be lost.
  if (impl_->pending.empty()) return;
  if (auto saved = commit(); !saved) {
    log::error("store: exiting with {} unsaved keys: {}", impl_->pending.size(), saved.error());
  }
}

// Also turns false when a failed commit drops its connection, until a later commit reconnects.
bool Store::isPersistent() const { return impl_->connection != nullptr; }

std::size_t Store::pendingCount() const { return impl_->pending.size(); }

// ---- reads and writes

int Store::getInt(std::string_view key, int defaultValue) const {
  const Slot* slot = impl_->find(key, ValueType::Int);
  return slot == nullptr ? defaultValue : slot->intValue;
}

float Store::getFloat(std::string_view key, float defaultValue) const {
  const Slot* slot = impl_->find(key, ValueType::Float);
  return slot == nullptr ? defaultValue : slot->floatValue;
}

std::string Store::getString(std::string_view key, std::string_view defaultValue) const {
  const Slot* slot = impl_->find(key, ValueType::String);
  // Both branches are views, so a single string is built; being a copy, it stays valid when the
  // key is written later.
  return std::string(slot == nullptr ? defaultValue : std::string_view(slot->stringValue));
}

// True whatever type the key holds, so a getter of another type can still give its default.
bool Store::hasKey(std::string_view key) const { return impl_->values.find(key) != impl_->values.end(); }

std::vector<Store::Entry> Store::entries() const {
  std::vector<Entry> all;
  all.reserve(impl_->values.size());
  for (const auto& [key, slot] : impl_->values) {
    all.push_back({.key = key,
                   .type = slot.type,
                   .intValue = slot.intValue,
                   .floatValue = slot.floatValue,
                   .stringValue = slot.stringValue});
  }
  // Sorted, since the map's order is no order: two stores that hold the same keys list them alike.
  std::sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
  return all;
}

void Store::setInt(std::string_view key, int value) {
  Node* node = impl_->slotForWrite(key, ValueType::Int, [value](const Slot& slot) { return slot.intValue == value; });
  if (node == nullptr) return;
  node->second.intValue = value;
  impl_->markPending(*node);
}

void Store::setFloat(std::string_view key, float value) {
  // Bitwise: NaN equals itself, and 0.0 and -0.0 stay distinct, so a write is skipped only when nothing changes.
  const auto bits = std::bit_cast<std::uint32_t>(value);
  Node* node = impl_->slotForWrite(key, ValueType::Float, [bits](const Slot& slot) {
    return std::bit_cast<std::uint32_t>(slot.floatValue) == bits;
  });
  if (node == nullptr) return;
  node->second.floatValue = value;
  impl_->markPending(*node);
}

void Store::setString(std::string_view key, std::string_view value) {
  Node* node =
      impl_->slotForWrite(key, ValueType::String, [value](const Slot& slot) { return slot.stringValue == value; });
  if (node == nullptr) return;
  node->second.stringValue.assign(value);
  impl_->markPending(*node);
}

void Store::deferCommits(std::string_view key) {
  // The list remembers keys that do not exist yet; insert() looks them up there when they are
  // created. A key already in the map gets its flag directly below.
  if (std::find(impl_->deferredKeys.begin(), impl_->deferredKeys.end(), key) == impl_->deferredKeys.end()) {
    impl_->deferredKeys.emplace_back(key);
  }
  if (const auto it = impl_->values.find(key); it != impl_->values.end()) it->second.deferred = true;
}

// ---- commit

Status Store::commitFrame() {
  const auto& pending = impl_->pending;
  // False for an empty list, so an idle frame returns success. Deferred keys stay queued and are
  // scanned again each frame until a commit saves them.
  const bool urgent =
      std::any_of(pending.begin(), pending.end(), [](const Node* node) { return !node->second.deferred; });
  return urgent ? commit() : Status{};
}

Status Store::Impl::failed(std::string message) {
  // Counts each failure, logged or not, for the message that ends the streak.
  ++failedCommits;
  if (!failing) {
    failing = true;
    log::error("store: {}; the values stay in memory and the next commits retry (logged once until one succeeds)",
               message);
  }
  return fail(std::move(message));
}

Status Store::commit() {
  Impl& impl = *impl_;
  // Tested before the connection, so a store running from memory tries its file again only when it
  // has something to save.
  if (impl.pending.empty()) return {};
  if (!impl.file.empty()) {
    // Must come before the loop: connecting queues every key that was in memory, which grows the
    // list the loop walks.
    if (impl.connection == nullptr && !impl.connect()) return impl.failed(impl.lastError);
    storefile::Connection& connection = *impl.connection;
    int rc = connection.begin();
    // The first error stops the loop and skips the COMMIT, so either all the queued keys are saved
    // or none.
    for (auto it = impl.pending.begin(); rc == SQLITE_OK && it != impl.pending.end(); ++it) {
      const std::string& key = (*it)->first;
      const Slot& slot = (*it)->second;
      switch (slot.type) {
        case ValueType::Int: rc = connection.upsertInt(key, slot.intValue); break;
        case ValueType::Float: rc = connection.upsertFloat(key, slot.floatValue); break;
        case ValueType::String: rc = connection.upsertString(key, slot.stringValue); break;
      }
    }
    if (rc == SQLITE_OK) rc = connection.end();
    if (rc != SQLITE_OK) {
      const std::size_t count = impl.pending.size();
      // Built before the rollback, which would replace SQLite's last error, and before the reset,
      // which destroys the object `connection` refers to.
      std::string message = impl.file.string() + ": saving " + std::to_string(count) + (count == 1 ? " key" : " keys") +
                            " failed: " + connection.errorMessage();
      connection.abandon();
      // After an error such as a failed disk read the next commit opens the file anew and rewrites
      // every key in memory. A busy lock keeps the connection, and only the queued keys are tried
      // again.
      if (storefile::needsReopen(rc)) impl.connection.reset();
      return impl.failed(std::move(message));
    }
  }
  // Flags and list are cleared together: a node left flagged but not listed would be skipped by
  // markPending() and never saved again.
  for (Node* node : impl.pending) node->second.pending = false;
  impl.pending.clear();
  if (impl.failing) {
    log::info("store: {}: saved again after {} failed commits", impl.file.string(), impl.failedCommits);
    impl.failing = false;
    impl.failedCommits = 0;
  }
  return {};
}

// ---- JSON

std::string toJson(const std::vector<Store::Entry>& entries, int indent) {
  // The ordered kind keeps the entries in the order given instead of sorting them by key.
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const Store::Entry& entry : entries) {
    nlohmann::ordered_json value;
    switch (entry.type) {
      case ValueType::Int: value = entry.intValue; break;
      case ValueType::Float: {
        // Through the float's shortest text, so 0.1f prints as 0.1 rather than 0.10000000149011612.
        char text[32];
        // 32 characters hold the shortest text of any float. NaN and infinity also pass through
        // both conversions, and dump() prints them as null.
        const auto end = std::to_chars(text, text + sizeof text, entry.floatValue).ptr;
        double shortest = 0.0;
        std::from_chars(text, end, shortest);
        value = shortest;
        break;
      }
      case ValueType::String: value = entry.stringValue; break;
    }
    object[entry.key] = {{"type", toString(entry.type)}, {"value", std::move(value)}};
  }
  // With `replace`, bytes that are not valid UTF-8 become the replacement character, where the
  // default handler would throw. Other non-ASCII text is printed unescaped.
  return object.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace bl
