/*
 * Looks up component types, their fields and operations, and static classes by name or C++ type.
 * Types enter through add, which owns them by name and also files them in a hashed name lookup and
 * a by-type map; the finders read those indexes. A TypeInfo links to its base, and the member
 * lookups climb that chain. Infos sit behind unique_ptr, so pointers and references handed out
 * stay good while the maps grow.
 */
#include "engine/core/reflection.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/core/log.h"

namespace vt {

// Starts at the type itself and climbs to its bases, so a field hides one of the same name in a
// base.
const FieldInfo* TypeInfo::findField(std::string_view fieldName) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& f : t->fields)
      if (f.name == fieldName) return &f;
  return nullptr;
}

const OperationInfo* TypeInfo::findOperation(std::string_view opName) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& o : t->operations)
      if (o.name == opName) return &o;
  return nullptr;
}

bool TypeInfo::isA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

std::vector<const FieldInfo*> TypeInfo::allFields() const {
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
  std::vector<const FieldInfo*> out;
  // The chain was gathered from derived to base; walking it backwards puts the root type's fields
  // first.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const auto& f : (*it)->fields) out.push_back(&f);
  return out;
}

const StaticFieldInfo* StaticClassInfo::findField(std::string_view fieldName) const {
  for (const auto& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

const StaticOperationInfo* StaticClassInfo::findOperation(std::string_view opName) const {
  for (const auto& o : operations)
    if (o.name == opName) return &o;
  return nullptr;
}

std::string readableTypeName(std::type_index type) {
  int status = 0;
  // The demangler returns a malloc'd buffer, so the unique_ptr frees it with std::free; if
  // demangling fails, the raw name is used.
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

TypeRegistry& TypeRegistry::instance() {
  static TypeRegistry registry;
  return registry;
}

TypeInfo& TypeRegistry::add(std::unique_ptr<TypeInfo> info) {
  if (auto it = byType_.find(info->cppType); it != byType_.end()) return *it->second;
  if (auto it = byName_.find(info->name); it != byName_.end()) {
    // Two C++ types under one name: replacing the first would leave its handles dangling.
    std::string message =
        fmt::format("type name '{}' is taken by {}; {} cannot have it too", info->name,
                    readableTypeName(it->second->cppType), readableTypeName(info->cppType));
#ifndef NDEBUG
    // Fatal: straight to stderr, whatever the log sink does with it.
    std::fprintf(stderr, "registry: %s\n", message.c_str());
    std::abort();
#else
    logError("registry", "{} (the second one is not registered)", message);
    TypeInfo& refused = *info;
    // Filed by C++ type alone, so components of this type still have an info, while the name keeps
    // finding the first one.
    byType_[refused.cppType] = &refused;
    refused_.push_back(std::move(info));
    return refused;
#endif
  }
  TypeInfo& ref = *info;
  // Filed by type before the move below empties info.
  byType_[info->cppType] = &ref;
  byName_[info->name] = std::move(info);
  lookup_[ref.name] = &ref;  // the key views the name the TypeInfo keeps
  return ref;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  auto it = lookup_.find(name);
  return it == lookup_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo& TypeRegistry::anonymous(std::type_index type, uint8_t tickMask,
                                        std::function<std::unique_ptr<Component>()> create) {
  // Made on the first call for a type; tickMask and create passed later are ignored.
  auto& slot = anonymous_[type];
  if (!slot) {
    slot = std::make_unique<TypeInfo>();
    slot->name = type.name();
    slot->cppType = type;
    slot->tickMask = tickMask;
    slot->create = std::move(create);
  }
  return *slot;
}

StaticClassInfo& TypeRegistry::statics(std::string_view className) {
  auto it = statics_.find(className);
  if (it != statics_.end()) return *it->second;
  auto info = std::make_unique<StaticClassInfo>();
  info->name = std::string(className);
  auto& ref = *info;
  statics_.emplace(std::string(className), std::move(info));
  return ref;
}

const StaticClassInfo* TypeRegistry::findStatics(std::string_view className) const {
  auto it = statics_.find(className);
  return it == statics_.end() ? nullptr : it->second.get();
}

std::vector<const TypeInfo*> TypeRegistry::types() const {
  std::vector<const TypeInfo*> out;
  // Comes out sorted by name, since byName_ is an ordered map; refused and anonymous types are not
  // in it.
  for (const auto& [name, info] : byName_) out.push_back(info.get());
  return out;
}

}  // namespace vt
