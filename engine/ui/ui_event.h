#pragma once
// What a button click or a slider change runs: scene bindings (target object, component
// type, operation, optional argument) called through the reflection registry, then C++
// listeners. In scene files:
//   "onClick": [{"target": "Canvas/Menu", "component": "MenuController",
//                "operation": "OpenLevel", "argument": 3}]
// "component": "GameObject" with operation "SetActive" switches the target object itself. A
// binding without "argument" passes the event's own value (a slider's value, a toggle's
// state) to operations that take one.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/value.h"

namespace vt {

struct UiBinding {
  ObjectRef target;
  std::string component;
  std::string operation;
  Value argument;  // monostate: none
};

// Runs one binding; false (logged, naming `owner`) when its target, component or operation
// is missing.
bool runBinding(const UiBinding& binding, const Value& eventValue, const std::string& owner);

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;
  std::vector<UiBinding> bindings;

  void addListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  void removeAllListeners() { listeners_.clear(); }
  int listenerCount() const { return int(listeners_.size()); }

  // Bindings first, in order, then listeners (over a copy, so a listener may add or clear).
  void invoke(const std::string& owner, Args... args) {
    Value v = eventValue(args...);
    for (const UiBinding& b : std::vector<UiBinding>(bindings)) runBinding(b, v, owner);
    for (const Listener& l : std::vector<Listener>(listeners_)) l(args...);
  }

 private:
  static Value eventValue() { return {}; }
  template <class A>
  static Value eventValue(A a) {
    return Value(a);
  }
  std::vector<Listener> listeners_;
};

template <>
struct FieldTraits<UiBinding> {
  static constexpr const char* typeName = "binding";
  static constexpr bool readsViews = true;
  static void read(const nlohmann::json& j, UiBinding& out, ReadContext& ctx);
  static void read(JsonView j, UiBinding& out, ReadContext& ctx);
  static nlohmann::json write(const UiBinding& b, WriteContext& ctx);
};

template <class... Args>
struct FieldTraits<UiEvent<Args...>> {
  static constexpr const char* typeName = "event";
  static constexpr bool readsViews = true;
  template <class J>
  static void read(const J& j, UiEvent<Args...>& out, ReadContext& ctx) {
    FieldTraits<std::vector<UiBinding>>::read(j, out.bindings, ctx);
  }
  static nlohmann::json write(const UiEvent<Args...>& e, WriteContext& ctx) {
    return FieldTraits<std::vector<UiBinding>>::write(e.bindings, ctx);
  }
};

}  // namespace vt
