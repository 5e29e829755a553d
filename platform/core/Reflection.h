#pragma once
// Each component type describes its fields, operations and statics by name once, in a static
// Describe(TypeBuilder<T>&). That one description serves the scene loader, template copies,
// button bindings, delayed calls by name and the automation commands.

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/base/Errors.h"
#include "platform/core/Ref.h"
#include "platform/core/Value.h"

namespace engine {

class GameObject;

enum class FieldKind { Bool, Int, Float, String, Vec3, Object, Component, Template, Binding, List, Vec2, Quat, Color, Enum, Asset };

/// A spawnable template, as a field holds it.
struct Template {
  Ref<GameObject> prototype;
  std::string name;
  explicit operator bool() const { return static_cast<bool>(prototype); }
};

/// A button's bound call: operation `call` ("Class.operation" or "operation") on `target`.
struct Binding {
  Ref<GameObject> target;
  std::string call;
  Value argument;  // none, an int or a text
};

struct FieldInfo {
  std::string name;
  FieldKind kind;
  FieldKind element;                  // for lists
  const TypeInfo* refType = nullptr;  // for component references (and lists of them)
  std::function<Value(const Component&)> get;
  /// Returns an error text, empty on success.
  std::function<std::string(Component&, const Value&)> set;
};

enum class ArgKind { None, Int, Float, Text };

struct OperationInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const Value&)> call;
};

struct StaticInfo {
  std::string name;
  std::function<Value()> get;
  std::function<std::string(const Value&)> set;
};

struct TypeInfo {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
  std::function<bool(const Component&)> isInstance;
  uint32_t passMask = 0;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  std::vector<StaticInfo> statics;

  const FieldInfo* FindField(std::string_view n) const;
  const OperationInfo* FindOperation(std::string_view n) const;
  const StaticInfo* FindStatic(std::string_view n) const;
};

std::string_view FieldKindName(FieldKind kind);

// --- Conversions between C++ field types and Values -------------------------------------------

/// The component of `type` that `target` is or carries; sets `error` when there is none.
Component* ResolveComponent(Object* target, const TypeInfo& type, std::string& error);
/// The scene object that `target` is or belongs to.
GameObject* ResolveObject(Object* target);

template <class T>
struct ValueTraits;

template <>
struct ValueTraits<bool> {
  static constexpr FieldKind kind = FieldKind::Bool;
  static Value Get(bool b) { return Value(b); }
  static std::string Set(bool& out, const Value& v) {
    if (auto* b = v.As<bool>()) return out = *b, "";
    return "expects true or false";
  }
};

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct ValueTraits<T> {
  static constexpr FieldKind kind = FieldKind::Int;
  static Value Get(T x) { return Value(static_cast<int64_t>(x)); }
  static std::string Set(T& out, const Value& v) {
    int64_t x;
    if (auto* i = v.As<int64_t>()) {
      x = *i;
    } else if (auto* d = v.As<double>(); d && *d == static_cast<double>(static_cast<int64_t>(*d))) {
      x = static_cast<int64_t>(*d);
    } else {
      return "expects a whole number";
    }
    if (x < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
        x > static_cast<int64_t>(std::numeric_limits<T>::max())) {
      return "number out of range";
    }
    out = static_cast<T>(x);
    return "";
  }
};

template <class T>
requires std::is_floating_point_v<T>
struct ValueTraits<T> {
  static constexpr FieldKind kind = FieldKind::Float;
  static Value Get(T x) { return Value(static_cast<double>(x)); }
  static std::string Set(T& out, const Value& v) {
    if (auto* d = v.As<double>()) return out = static_cast<T>(*d), "";
    if (auto* i = v.As<int64_t>()) return out = static_cast<T>(*i), "";
    return "expects a number";
  }
};

template <>
struct ValueTraits<std::string> {
  static constexpr FieldKind kind = FieldKind::String;
  static Value Get(const std::string& s) { return Value(s); }
  static std::string Set(std::string& out, const Value& v) {
    if (auto* s = v.As<std::string>()) return out = *s, "";
    return "expects a text";
  }
};

template <>
struct ValueTraits<Vec3> {
  static constexpr FieldKind kind = FieldKind::Vec3;
  static Value Get(Vec3 x) { return Value(x); }
  static std::string Set(Vec3& out, const Value& v) {
    if (auto* x = v.As<Vec3>()) return out = *x, "";
    return "expects [x, y, z]";
  }
};

template <>
struct ValueTraits<Vec2> {
  static constexpr FieldKind kind = FieldKind::Vec2;
  static Value Get(Vec2 x) { return Value(x); }
  static std::string Set(Vec2& out, const Value& v) {
    if (auto* x = v.As<Vec2>()) return out = *x, "";
    return "expects [x, y]";
  }
};

template <>
struct ValueTraits<Quat> {
  static constexpr FieldKind kind = FieldKind::Quat;
  static Value Get(Quat x) { return Value(x); }
  static std::string Set(Quat& out, const Value& v) {
    if (auto* x = v.As<Quat>()) return out = *x, "";
    if (auto* e = v.As<Vec3>()) return out = Quat::Euler(*e), "";
    return "expects Euler angles [x, y, z]";
  }
};

template <>
struct ValueTraits<Color> {
  static constexpr FieldKind kind = FieldKind::Color;
  static Value Get(Color x) { return Value(x); }
  static std::string Set(Color& out, const Value& v) {
    if (auto* x = v.As<Color>()) return out = *x, "";
    return "expects a colour";
  }
};

template <>
struct ValueTraits<Ref<GameObject>> {
  static constexpr FieldKind kind = FieldKind::Object;
  static Value Get(const Ref<GameObject>& r);
  static std::string Set(Ref<GameObject>& out, const Value& v);
};

template <class T>
requires std::is_base_of_v<Component, T>
struct ValueTraits<Ref<T>> {
  static constexpr FieldKind kind = FieldKind::Component;
  static const TypeInfo* RefType();
  static Value Get(const Ref<T>& r) { return Value(ObjectValue{r.get()}); }
  static std::string Set(Ref<T>& out, const Value& v) {
    if (v.IsNone()) return out = nullptr, "";
    auto* o = v.As<ObjectValue>();
    if (!o) return "expects a reference";
    if (!o->target) return out = nullptr, "";
    std::string error;
    Component* c = ResolveComponent(o->target, *RefType(), error);
    if (!c) return error;
    out = Ref<T>(static_cast<T*>(c));
    return "";
  }
};

template <>
struct ValueTraits<Template> {
  static constexpr FieldKind kind = FieldKind::Template;
  static Value Get(const Template& t);
  static std::string Set(Template& out, const Value& v);
};

template <>
struct ValueTraits<Binding> {
  static constexpr FieldKind kind = FieldKind::Binding;
  static Value Get(const Binding& b);
  static std::string Set(Binding& out, const Value& v);
};

template <class U>
struct ValueTraits<List<U>> {
  static constexpr FieldKind kind = FieldKind::List;
  static constexpr FieldKind element = ValueTraits<U>::kind;
  static Value Get(const List<U>& list) {
    ValueList out;
    out.reserve(list.size());
    for (const U& item : list) out.push_back(ValueTraits<U>::Get(item));
    return Value(std::move(out));
  }
  static std::string Set(List<U>& out, const Value& v) {
    if (v.IsNone()) return out.clear(), "";
    auto* items = v.As<ValueList>();
    if (!items) return "expects a list";
    std::vector<U> result(items->size());
    for (std::size_t i = 0; i < items->size(); ++i) {
      std::string e = ValueTraits<U>::Set(result[i], (*items)[i]);
      if (!e.empty()) return "entry " + std::to_string(i) + ": " + e;
    }
    out.items() = std::move(result);
    return "";
  }
};

template <class T>
concept Reflectable = requires {
  ValueTraits<T>::kind;
};

// --- Callback passes read off the overrides ---------------------------------------------------

template <class T>
constexpr uint32_t PassMaskOf() {
  uint32_t mask = 0;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) mask |= 1u << kFixedUpdatePass;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= 1u << kUpdatePass;
  if constexpr (!std::is_same_v<decltype(&T::AnimationStep), void (Component::*)(float)>) {
    mask |= 1u << kAnimationPass;
  }
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= 1u << kLateUpdatePass;
  if constexpr (!std::is_same_v<decltype(&T::OnGUI), void (Component::*)()>) mask |= 1u << kGuiPass;
  return mask;
}

template <class T>
const TypeInfo& TypeInfoOf();

/// Collects a type's description; used inside T::Describe.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  /// A scene-set (or behaviour-filled) field.
  /// The member may belong to a base of T (twins share one body).
  template <class U, class C>
  requires std::is_base_of_v<C, T> TypeBuilder& Field(const char* name, U C::*member) {
    static_assert(Reflectable<U>, "this field type has no ValueTraits");
    FieldInfo f;
    f.name = name;
    f.kind = ValueTraits<U>::kind;
    f.element = f.kind;
    if constexpr (requires { ValueTraits<U>::element; }) f.element = ValueTraits<U>::element;
    f.refType = RefTypeOf<U>();
    f.get = [member](const Component& c) {
      return ValueTraits<U>::Get(static_cast<const C&>(static_cast<const T&>(c)).*member);
    };
    f.set = [member, name](Component& c, const Value& v) {
      U& field = static_cast<C&>(static_cast<T&>(c)).*member;
      (void)name;  // only fields that know their name read it; clang calls the capture unused otherwise
      if constexpr (requires { field.SetName(name); }) field.SetName(name);
      return ValueTraits<U>::Set(field, v);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  /// An operation callable by name: no argument, or one int, float or text.
  template <class C = T>
  requires std::is_base_of_v<C, T> TypeBuilder& Operation(const char* name, void (C::*op)()) {
    info_.operations.push_back(
        {name, ArgKind::None, [op](Component& c, const Value&) { (static_cast<C&>(static_cast<T&>(c)).*op)(); }});
    return *this;
  }
  template <class C = T>
  requires std::is_base_of_v<C, T> TypeBuilder& Operation(const char* name, void (C::*op)(int)) {
    info_.operations.push_back({name, ArgKind::Int, [op](Component& c, const Value& v) {
                                  int x = 0;
                                  std::string e = ValueTraits<int>::Set(x, v);
                                  if (!e.empty()) throw SceneDataError("argument " + e);
                                  (static_cast<C&>(static_cast<T&>(c)).*op)(x);
                                }});
    return *this;
  }
  template <class C = T>
  requires std::is_base_of_v<C, T> TypeBuilder& Operation(const char* name, void (C::*op)(float)) {
    info_.operations.push_back({name, ArgKind::Float, [op](Component& c, const Value& v) {
                                  float x = 0;
                                  std::string e = ValueTraits<float>::Set(x, v);
                                  if (!e.empty()) throw SceneDataError("argument " + e);
                                  (static_cast<C&>(static_cast<T&>(c)).*op)(x);
                                }});
    return *this;
  }
  template <class C = T>
  requires std::is_base_of_v<C, T> TypeBuilder& Operation(const char* name, void (C::*op)(std::string)) {
    info_.operations.push_back({name, ArgKind::Text, [op](Component& c, const Value& v) {
                                  std::string x;
                                  std::string e = ValueTraits<std::string>::Set(x, v);
                                  if (!e.empty()) throw SceneDataError("argument " + e);
                                  (static_cast<C&>(static_cast<T&>(c)).*op)(x);
                                }});
    return *this;
  }

  /// Run-wide shared state owned by this type.
  template <class U>
  TypeBuilder& Static(const char* name, U* variable) {
    static_assert(Reflectable<U>, "this static's type has no ValueTraits");
    info_.statics.push_back({name, [variable] { return ValueTraits<U>::Get(*variable); },
                             [variable](const Value& v) { return ValueTraits<U>::Set(*variable, v); }});
    return *this;
  }

 private:
  template <class U>
  static const TypeInfo* RefTypeOf() {
    if constexpr (requires { ValueTraits<U>::RefType(); }) {
      return ValueTraits<U>::RefType();
    } else if constexpr (requires(U u) { u.items(); }) {
      return RefTypeOf<typename U::value_type>();
    } else {
      return nullptr;
    }
  }

  TypeInfo& info_;
};

template <class T>
std::string TypeNameOf() {
  if constexpr (requires { T::kTypeName; }) {
    return std::string(T::kTypeName);
  } else {
    std::string n = DemangledName(typeid(T));
    auto colon = n.rfind("::");
    return colon == std::string::npos ? n : n.substr(colon + 2);
  }
}

/// The description of T, built once from T::Describe (when it has one).
template <class T>
const TypeInfo& TypeInfoOf() {
  // A description may need another type's, which may need this one (two components that refer
  // to each other, or a type that refers to itself): the inner call gets this info as it stands,
  // named and creatable, and the outer one goes on filling in the fields. Single-threaded, as
  // the game is.
  static TypeInfo* info = nullptr;
  if (info) return *info;
  info = new TypeInfo;  // lives for the run, like the type itself
  info->name = TypeNameOf<T>();
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
    info->create = [] { return std::make_unique<T>(); };
  }
  info->isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
  info->passMask = PassMaskOf<T>();
  if constexpr (requires(TypeBuilder<T> & b) { T::Describe(b); }) {
    TypeBuilder<T> builder(*info);
    T::Describe(builder);
  }
  return *info;
}

template <class T>
requires std::is_base_of_v<Component, T>
const TypeInfo* ValueTraits<Ref<T>>::RefType() { return &TypeInfoOf<T>(); }

/// Types by name, for scene files and automation. Registration is explicit (see RegisterPlatformTypes).
class TypeRegistry {
 public:
  static TypeRegistry& Global();
  template <class T>
  void Register() {
    Add(TypeInfoOf<T>());
  }
  void Add(const TypeInfo& type);
  const TypeInfo* Find(std::string_view name) const;
  std::vector<const TypeInfo*> All() const;

 private:
  std::map<std::string, const TypeInfo*, std::less<>> types_;
};

}  // namespace engine
