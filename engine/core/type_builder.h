/*
 * Wraps member pointers, accessors and functions in type-erased entries, so code that holds only a
 * Component or a class name can read, write and call them by name. registerType fills a new
 * TypeInfo through a TypeBuilder and then hands it to the TypeRegistry, while registerStatics
 * fills the registry's own entry through a StaticBuilder. JSON goes through FieldTraits; operation
 * arguments and results travel as Value, converted by the helpers in detail. The stored lambdas
 * cast the Component to T unchecked, so they must be called only on a component of the type they
 * were registered for.
 */
#pragma once
// Registering a component type or a static class: one line per field or operation, next to
// the class.
//
//   registerType<Bow>("Bow", [](TypeBuilder<Bow>& t) {
//     t.field("force", &Bow::force);
//     t.operation("Fire", &Bow::Fire);
//   });
//   registerStatics("GlobalValue", [](StaticBuilder& s) { s.field("isSound",
//   &GlobalValue::isSound); });

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/reflection.h"

namespace vt {

class GameObject;
// Declared here so that argFrom can turn a Value into an object with GameObject only forward
// declared.
GameObject* resolveObjectArgument(const Value& v);

// Finds which callbacks T overrides, at compile time. If T only inherits Update, &T::Update still
// has the type void (Component::*)(); an override in T or in a base between changes the class in
// that type and sets the bit. A class that overrides only Update and LateUpdate gets kTickUpdate |
// kTickLateUpdate. The callbacks must be accessible and not overloaded in T, or taking their
// address does not compile.
template <class T>
constexpr uint8_t tickMaskOf() {
  uint8_t mask = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= kTickUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
    mask |= kTickFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
    mask |= kTickLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::OnApplicationPause), void (Component::*)(bool)>)
    mask |= kTickPause;
  return mask;
}

template <class T>
class Ref;
template <class T>
inline constexpr bool isRef = false;
// Matches every Ref<T>, so that property() can turn references away at compile time.
template <class T>
inline constexpr bool isRef<Ref<T>> = true;

namespace detail {

// The plain type an argument is held as during the call: a parameter of const std::string& is held
// as std::string.
template <class A>
using ArgType = std::remove_cvref_t<A>;

// Turns a call's result into a Value; a coroutine is started on the component.
template <class R>
Value toValue(Component& self, R&& result) {
  using D = std::remove_cvref_t<R>;
  if constexpr (std::is_same_v<D, Co>) {
    // The coroutine belongs to the component from here on, and the caller gets an empty Value at
    // once instead of waiting for it to end.
    self.startCoroutine(std::move(result));
    return std::monostate{};
  } else if constexpr (std::is_enum_v<D>) {
    return int(result);
  } else if constexpr (std::is_same_v<D, double>) {
    // Doubles travel as float, here and in argFrom, so they keep only float precision across a
    // call.
    return float(result);
  } else {
    return Value(std::forward<R>(result));
  }
}

// As toValue, but without the coroutine case: a static call has no component to start one on.
template <class R>
Value toStaticValue(R&& result) {
  using D = std::remove_cvref_t<R>;
  if constexpr (std::is_enum_v<D>)
    return int(result);
  else if constexpr (std::is_same_v<D, double>)
    return float(result);
  else
    return Value(std::forward<R>(result));
}

// Converts a call's argument to the parameter's type. An empty result comes with `error` set, and
// the operations below then skip the call.
template <class A>
std::optional<ArgType<A>> argFrom(const Value& v, std::string& error) {
  using D = ArgType<A>;
  std::optional<D> out;
  if constexpr (std::is_same_v<D, GameObject*>) {
    out = resolveObjectArgument(v);
    if (!*out) error = "no such object";
    // Returns here so that "no such object" is not replaced by the message about the kind. A null
    // pointer never reaches the operation.
    return *out ? out : std::nullopt;
  } else if constexpr (std::is_enum_v<D>) {
    if (auto i = valueAs<int>(v)) out = D(*i);
  } else if constexpr (std::is_same_v<D, double>) {
    if (auto f = valueAs<float>(v)) out = double(*f);
  } else {
    out = valueAs<D>(v);
  }
  if (!out) error = std::string("expected an argument of another kind, got ") + valueKindName(v);
  return out;
}

}  // namespace detail

// Fills one TypeInfo, held by reference, so the builder must not outlive it. The methods return
// the builder, so calls can be chained.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // Inherits the fields and operations of a registered base type.
  template <class B>
  TypeBuilder& base();

  template <class F, class Owner>
  TypeBuilder& field(std::string name, F Owner::*member) {
    // Owner is deduced apart from T because a pointer to an inherited member names the base:
    // &Derived::x has the type F Base::* when x is declared in Base.
    static_assert(std::is_base_of_v<Owner, T>);
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = FieldTraits<F>::typeName;
    f.read = [member](Component& c, const nlohmann::json& j, ReadContext& ctx) {
      FieldTraits<F>::read(j, static_cast<T&>(c).*member, ctx);
    };
    // Set only for types that can be read straight from a JsonView; for the others readView stays
    // unset and `read` is the way in.
    if constexpr (ReadsViews<F>)
      f.readView = [member](Component& c, JsonView v, ReadContext& ctx) {
        FieldTraits<F>::read(v, static_cast<T&>(c).*member, ctx);
      };
    f.write = [member](const Component& c, WriteContext& ctx) {
      return FieldTraits<F>::write(static_cast<const T&>(c).*member, ctx);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // A field read and written through accessors.
  template <class F>
  TypeBuilder& property(std::string name, std::function<F(const T&)> get,
                        std::function<void(T&, const F&)> set) {
    // The value read is a local that is gone when the lambda returns, so a reference resolved
    // later would have nowhere to be written.
    static_assert(!isRef<F>, "references resolve after the read: register them with field()");
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = FieldTraits<F>::typeName;
    f.read = [set](Component& c, const nlohmann::json& j, ReadContext& ctx) {
      // Reading starts from a fresh value, not the component's present one, so the setter gets F{}
      // for whatever the read leaves alone.
      F value{};
      FieldTraits<F>::read(j, value, ctx);
      set(static_cast<T&>(c), value);
    };
    if constexpr (ReadsViews<F>)
      f.readView = [set](Component& c, JsonView v, ReadContext& ctx) {
        F value{};
        FieldTraits<F>::read(v, value, ctx);
        set(static_cast<T&>(c), value);
      };
    f.write = [get](const Component& c, WriteContext& ctx) {
      return FieldTraits<F>::write(get(static_cast<const T&>(c)), ctx);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // A value shown in dumps that scene files cannot set.
  template <class F>
  TypeBuilder& readOnly(std::string name, std::function<F(const T&)> get) {
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = FieldTraits<F>::typeName;
    f.readOnly = true;
    // Setting such a field from a scene is reported as a failure, not passed over in silence.
    f.read = [](Component&, const nlohmann::json&, ReadContext& ctx) {
      ctx.fail("read-only field");
    };
    f.write = [get](const Component& c, WriteContext& ctx) {
      return FieldTraits<F>::write(get(static_cast<const T&>(c)), ctx);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // The overloads are told apart by the shape of the member function: no argument, one argument,
  // or const. The number given to add() is the arity kept with the operation.
  template <class R, class Owner>
  TypeBuilder& operation(std::string name, R (Owner::*fn)()) {
    return add(std::move(name), 0, [fn](Component& c, const Value&, std::string&) -> Value {
      // A void call has no result to hand to toValue, so it needs its own branch.
      if constexpr (std::is_void_v<R>) {
        (static_cast<T&>(c).*fn)();
        return std::monostate{};
      } else {
        return detail::toValue(c, (static_cast<T&>(c).*fn)());
      }
    });
  }

  template <class R, class Owner, class A>
  TypeBuilder& operation(std::string name, R (Owner::*fn)(A)) {
    return add(std::move(name), 1, [fn](Component& c, const Value& v, std::string& err) -> Value {
      auto arg = detail::argFrom<A>(v, err);
      // The argument did not convert: `err` says why and the method is not called.
      if (!arg) return std::monostate{};
      if constexpr (std::is_void_v<R>) {
        (static_cast<T&>(c).*fn)(*arg);
        return std::monostate{};
      } else {
        return detail::toValue(c, (static_cast<T&>(c).*fn)(*arg));
      }
    });
  }

  // Const methods are taken without an argument and must return a value, since there is no void
  // branch here.
  template <class R, class Owner>
  TypeBuilder& operation(std::string name, R (Owner::*fn)() const) {
    return add(std::move(name), 0, [fn](Component& c, const Value&, std::string&) -> Value {
      return detail::toValue(c, (static_cast<const T&>(c).*fn)());
    });
  }

  // The text this component shows, for the state dump.
  TypeBuilder& displayText(std::function<std::optional<std::string>(const T&)> text) {
    // One text per type: a later call replaces the earlier one.
    info_.displayText = [text](const Component& c) { return text(static_cast<const T&>(c)); };
    return *this;
  }

  TypeInfo& info() { return info_; }

 private:
  TypeBuilder& add(std::string name, int arity,
                   std::function<Value(Component&, const Value&, std::string&)> call) {
    info_.operations.push_back({std::move(name), arity, std::move(call)});
    return *this;
  }
  TypeInfo& info_;
};

// Gives the info of a type even if it was never registered: it is then entered as anonymous, with
// its tick mask, so its callbacks are still known.
template <class T>
const TypeInfo& typeInfoOf() {
  if (const TypeInfo* t = TypeRegistry::instance().find(std::type_index(typeid(T)))) return *t;
  // Stays empty for an abstract type or one without a default constructor, so test it before
  // calling; registerType leaves `create` unset in the same cases.
  std::function<std::unique_ptr<Component>()> create;
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
    create = [] { return std::make_unique<T>(); };
  return TypeRegistry::instance().anonymous(typeid(T), tickMaskOf<T>(), create);
}

// Registers a component type under the name scene files use; idempotent.
template <class T>
const TypeInfo& registerType(std::string name,
                             const std::function<void(TypeBuilder<T>&)>& describe = {}) {
  // For a type already known, the new name and `describe` are both ignored.
  if (const TypeInfo* t = TypeRegistry::instance().find(std::type_index(typeid(T)))) return *t;
  auto info = std::make_unique<TypeInfo>();
  info->name = std::move(name);
  info->cppType = typeid(T);
  info->tickMask = tickMaskOf<T>();
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
    info->create = [] { return std::make_unique<T>(); };
  TypeBuilder<T> builder(*info);
  // Described before it is added, so the registry receives a finished entry. The builder's
  // reference stays good throughout, as moving the unique_ptr does not move the TypeInfo.
  if (describe) describe(builder);
  return TypeRegistry::instance().add(std::move(info));
}

// Defined down here because it calls typeInfoOf.
template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::base() {
  static_assert(std::is_base_of_v<B, T>);
  // Links to the base's info instead of copying its members. Register B first: otherwise
  // typeInfoOf enters it as anonymous, and no fields are described for it.
  info_.base = &typeInfoOf<B>();
  return *this;
}

// The counterpart of TypeBuilder for static members: its entries need no component, and it writes
// straight into an entry the registry already holds.
class StaticBuilder {
 public:
  explicit StaticBuilder(StaticClassInfo& info) : info_(info) {}

  // The lambdas keep the bare pointer, so the variable must live as long as the registry uses it,
  // as a static or global does.
  template <class F>
  StaticBuilder& field(std::string name, F* variable) {
    StaticFieldInfo f;
    f.name = std::move(name);
    f.read = [variable](const nlohmann::json& j, ReadContext& ctx) {
      FieldTraits<F>::read(j, *variable, ctx);
    };
    f.write = [variable](WriteContext& ctx) { return FieldTraits<F>::write(*variable, ctx); };
    add(std::move(f));
    return *this;
  }

  // A static property; without a setter it is read-only.
  template <class F>
  StaticBuilder& property(std::string name, std::function<F()> get,
                          std::function<void(const F&)> set = {}) {
    static_assert(!isRef<F>, "references resolve after the read: register them with field()");
    StaticFieldInfo f;
    f.name = std::move(name);
    // Without a setter `read` stays empty, and that is what marks the property as read-only; test
    // it before calling.
    if (set)
      f.read = [set](const nlohmann::json& j, ReadContext& ctx) {
        F value{};
        FieldTraits<F>::read(j, value, ctx);
        set(value);
      };
    f.write = [get](WriteContext& ctx) { return FieldTraits<F>::write(get(), ctx); };
    add(std::move(f));
    return *this;
  }

  // Takes plain function pointers, so static member functions fit, but a lambda is not accepted as
  // it stands because R cannot be deduced from it.
  template <class R>
  StaticBuilder& operation(std::string name, R (*fn)()) {
    add(StaticOperationInfo{std::move(name), 0, [fn](const Value&, std::string&) -> Value {
                              if constexpr (std::is_void_v<R>) {
                                fn();
                                return std::monostate{};
                              } else {
                                return detail::toStaticValue(fn());
                              }
                            }});
    return *this;
  }

  template <class R, class A>
  StaticBuilder& operation(std::string name, R (*fn)(A)) {
    add(StaticOperationInfo{std::move(name), 1, [fn](const Value& v, std::string& err) -> Value {
                              auto arg = detail::argFrom<A>(v, err);
                              // As for component operations, an argument that does not convert
                              // leaves its reason in `err` and the function is not called.
                              if (!arg) return std::monostate{};
                              if constexpr (std::is_void_v<R>) {
                                fn(*arg);
                                return std::monostate{};
                              } else {
                                return detail::toStaticValue(fn(*arg));
                              }
                            }});
    return *this;
  }

 private:
  // A class may be described by several layers (texts and game rules share class names), and
  // describing it again is harmless: a member already there keeps its first description.
  void add(StaticFieldInfo f) {
    // Fields and operations are looked up apart, so one name may serve as both.
    if (!info_.findField(f.name)) info_.fields.push_back(std::move(f));
  }
  void add(StaticOperationInfo o) {
    if (!info_.findOperation(o.name)) info_.operations.push_back(std::move(o));
  }
  StaticClassInfo& info_;
};

// Unlike registerType this has no early return: `describe` runs on each call, and add() keeps out
// the members already present.
inline void registerStatics(std::string_view className,
                            const std::function<void(StaticBuilder&)>& describe) {
  StaticBuilder builder(TypeRegistry::instance().statics(className));
  describe(builder);
}

}  // namespace vt
