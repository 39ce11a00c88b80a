#pragma once
// The one registry of component types and static classes: their fields (by the names used in
// scene files) and named operations. The scene loader, instantiate, messages, delayed calls,
// button bindings and the state dump all read it.

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/field_traits.h"
#include "engine/core/value.h"

namespace vt {

class Component;

// Which per-frame hooks a component type overrides; only those are ticked.
enum TickBits : uint8_t {
  kTickUpdate = 1,
  kTickFixedUpdate = 2,
  kTickLateUpdate = 4,
  kTickPause = 8,
};

struct FieldInfo {
  std::string name;
  std::string typeName;
  bool readOnly = false;  // shown in dumps, never read from files or copied
  std::function<void(Component&, const nlohmann::json&, ReadContext&)> read;
  // The same read from a parsed text's value; empty when the type reads documents only.
  std::function<void(Component&, JsonView, ReadContext&)> readView;
  std::function<nlohmann::json(const Component&, WriteContext&)> write;
};

struct OperationInfo {
  std::string name;
  int arity = 0;  // 0 or 1 argument
  // Runs the operation; on an unusable argument returns nothing and sets `error`.
  std::function<Value(Component&, const Value& arg, std::string& error)> call;
};

struct TypeInfo {
  std::string name;
  const TypeInfo* base = nullptr;
  std::type_index cppType = typeid(void);
  std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
  uint8_t tickMask = 0;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  // The text an object shows, for the state dump (labels, text meshes).
  std::function<std::optional<std::string>(const Component&)> displayText;

  const FieldInfo* findField(std::string_view fieldName) const;
  const OperationInfo* findOperation(std::string_view opName) const;
  bool isA(const TypeInfo& other) const;
  // Fields of the base types first, then this type's own.
  std::vector<const FieldInfo*> allFields() const;
};

struct StaticFieldInfo {
  std::string name;
  std::function<void(const nlohmann::json&, ReadContext&)> read;  // empty: read-only property
  std::function<nlohmann::json(WriteContext&)> write;
};

struct StaticOperationInfo {
  std::string name;
  int arity = 0;
  std::function<Value(const Value& arg, std::string& error)> call;
};

// A class's static fields, static properties and static operations, under the game's name for
// the class ("GlobalValue", "GIBBET.GameManager").
struct StaticClassInfo {
  std::string name;
  std::vector<StaticFieldInfo> fields;
  std::vector<StaticOperationInfo> operations;
  const StaticFieldInfo* findField(std::string_view fieldName) const;
  const StaticOperationInfo* findOperation(std::string_view opName) const;
};

// The C++ name of a type, demangled, for messages.
std::string readableTypeName(std::type_index type);

class TypeRegistry {
 public:
  static TypeRegistry& instance();

  // Adds a type; a second registration of the same C++ type returns the first. A name taken
  // by another C++ type is refused naming both (fatal in debug and test builds).
  TypeInfo& add(std::unique_ptr<TypeInfo> info);
  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(std::type_index type) const;
  // A nameless entry for component types that were never registered (test helpers).
  const TypeInfo& anonymous(std::type_index type, uint8_t tickMask,
                            std::function<std::unique_ptr<Component>()> create);

  StaticClassInfo& statics(std::string_view className);  // created on first use
  const StaticClassInfo* findStatics(std::string_view className) const;
  const std::map<std::string, std::unique_ptr<StaticClassInfo>, std::less<>>& staticClasses()
      const {
    return statics_;
  }
  std::vector<const TypeInfo*> types() const;

 private:
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
  // The same by hash: a scene build looks a type up for every component it makes.
  std::unordered_map<std::string_view, const TypeInfo*> lookup_;
  std::map<std::type_index, TypeInfo*> byType_;
  std::map<std::type_index, std::unique_ptr<TypeInfo>> anonymous_;
  std::vector<std::unique_ptr<TypeInfo>> refused_;  // kept alive: byType_ points at them
  std::map<std::string, std::unique_ptr<StaticClassInfo>, std::less<>> statics_;
};

}  // namespace vt
