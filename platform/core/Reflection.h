#pragma once
// Each component type describes its fields, operations and statics by name once, in a static
// Describe(TypeBuilder<T>&). That one description serves the scene loader, template copies,
// button bindings, delayed calls by name and the automation commands.

#include <cmath>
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

enum class FieldKind {
  Bool,
  Int,
  Float,
  String,
  Vec3,
  Object,
  Component,
  Template,
  Binding,
  List,
  Vec2,
  Quat,
  Color,
  Enum,
  Asset
};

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
  FieldKind element;                     // for lists
  std::vector<FieldKind> elements;       // for lists: the entry kinds, outermost first ({List, Int})
  const TypeInfo* refType = nullptr;     // for component references (and lists of them)
  std::vector<std::string> names;        // for enums (and lists of them): the names, in order
  AssetKind asset = AssetKind::Picture;  // for content files (and lists of them)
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

/// A whole number given as an int or as a double with nothing after the point; false for any
/// other value, and for a double past int64's range (whose cast would be undefined).
inline bool WholeNumberOf(const Value& v, int64_t& out) {
  if (auto* i = v.As<int64_t>()) return out = *i, true;
  auto* d = v.As<double>();
  // 2^63 is exact as a double; every double below it in magnitude converts.
  if (!d || !(*d >= -9223372036854775808.0 && *d < 9223372036854775808.0)) return false;
  auto x = static_cast<int64_t>(*d);
  if (static_cast<double>(x) != *d) return false;
  out = x;
  return true;
}

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct ValueTraits<T> {
  static constexpr FieldKind kind = FieldKind::Int;
  static Value Get(T x) { return Value(static_cast<int64_t>(x)); }
  static std::string Set(T& out, const Value& v) {
    int64_t x;
    if (!WholeNumberOf(v, x)) return "expects a whole number";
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
    if (auto* d = v.As<double>()) {
      // Past the field's range the cast has no defined value.
      if (std::fabs(*d) > static_cast<double>(std::numeric_limits<T>::max()) && std::isfinite(*d)) {
        return "number out of range";
      }
      return out = static_cast<T>(*d), "";
    }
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
  /// A Vec2, or a list of 2 numbers.
  static std::string Set(Vec2& out, const Value& v);
};

template <>
struct ValueTraits<Quat> {
  static constexpr FieldKind kind = FieldKind::Quat;
  static Value Get(Quat x) { return Value(x); }
  /// A Quat; Euler angles in degrees (a Vec3 or a list of 3 numbers, as Quat::Euler takes them);
  /// or a list of 4 numbers x, y, z, w, normalised.
  static std::string Set(Quat& out, const Value& v);
};

template <>
struct ValueTraits<Color> {
  static constexpr FieldKind kind = FieldKind::Color;
  static Value Get(Color x) { return Value(x); }
  /// A Color, a text "#rrggbb" or "#rrggbbaa", or a list of 3 or 4 numbers from 0 to 1.
  static std::string Set(Color& out, const Value& v);
};

// --- Enums by name ----------------------------------------------------------------------------

template <class E>
struct EnumName {
  std::string_view name;
  E value;
};

/// An enum field's names, given once next to the enum:
///   template <> struct engine::EnumNames<Form> {
///     static constexpr engine::EnumName<Form> kNames[] = {{"Robot", Form::Robot}, {"Car", Form::Car}};
///   };
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
  EnumNames<E>::kNames;
};

/// "Robot, Car, Bike", for messages.
std::string JoinNames(const std::vector<std::string>& names);

template <NamedEnum E>
struct ValueTraits<E> {
  static constexpr FieldKind kind = FieldKind::Enum;
  static std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const auto& n : EnumNames<E>::kNames) out.emplace_back(n.name);
    return out;
  }
  /// The name; a value with no name (cast from a number in code) as its number.
  static Value Get(E e) {
    for (const auto& n : EnumNames<E>::kNames) {
      if (n.value == e) return Value(std::string(n.name));
    }
    return Value(static_cast<int64_t>(e));
  }
  /// A name, or the whole number of a named value.
  static std::string Set(E& out, const Value& v) {
    if (auto* s = v.As<std::string>()) {
      for (const auto& n : EnumNames<E>::kNames) {
        if (n.name == *s) return out = n.value, "";
      }
      return "unknown name \"" + s->substr(0, 80) + "\" (expects one of " + JoinNames(Names()) + ")";
    }
    int64_t number = 0;
    if (!WholeNumberOf(v, number)) return "expects one of " + JoinNames(Names());
    for (const auto& n : EnumNames<E>::kNames) {
      if (static_cast<int64_t>(n.value) == number) return out = n.value, "";
    }
    return std::to_string(number) + " is not the number of a name (expects one of " + JoinNames(Names()) + ")";
  }
};

// --- Files of the content folder --------------------------------------------------------------

/// A field naming a file of the content folder by its path relative to it ("" : none).
template <AssetKind K>
struct AssetRef {
  static constexpr AssetKind kind = K;
  std::string path;
  explicit operator bool() const { return !path.empty(); }
  bool operator==(const AssetRef&) const = default;
};
using PictureRef = AssetRef<AssetKind::Picture>;    // .png .jpg .jpeg
using SoundRef = AssetRef<AssetKind::Sound>;        // .wav .ogg
using MaterialRef = AssetRef<AssetKind::Material>;  // .json
using MeshRef = AssetRef<AssetKind::Mesh>;          // .json .obj
using FontRef = AssetRef<AssetKind::Font>;          // .ttf .otf

/// "a picture", "a sound clip", ...
std::string_view AssetKindName(AssetKind kind);
/// Why `path` cannot be a `kind` file: a wrong extension, a path that leaves the content folder,
/// or (with a content folder set) no such file. Empty when it can. Existence is remembered, so
/// spawning many copies asks the file system once per path.
std::string CheckAssetPath(AssetKind kind, const std::string& path);
/// Forgets what CheckAssetPath found on disk (for tools that add files while running).
void ForgetAssetChecks();
/// The path of an asset value given as a text or an AssetValue of `kind`; an error text otherwise.
std::string ReadAssetPath(AssetKind kind, const Value& v, std::string& path);

template <AssetKind K>
struct ValueTraits<AssetRef<K>> {
  static constexpr FieldKind kind = FieldKind::Asset;
  static constexpr AssetKind asset = K;
  static Value Get(const AssetRef<K>& r) { return Value(AssetValue{K, r.path}); }
  static std::string Set(AssetRef<K>& out, const Value& v) {
    std::string path;
    std::string error = ReadAssetPath(K, v, path);
    if (error.empty()) out.path = std::move(path);
    return error;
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
  /// The entry kinds down to the innermost list: List<List<int>> gives {List, Int}.
  static void ElementKinds(std::vector<FieldKind>& out) {
    out.push_back(element);
    if constexpr (requires { ValueTraits<U>::ElementKinds(out); }) ValueTraits<U>::ElementKinds(out);
  }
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

/// The type of a list's innermost entries (the type itself when it is no list).
template <class U>
struct ListLeaf {
  using type = U;
};
template <class U>
struct ListLeaf<List<U>> {
  using type = typename ListLeaf<U>::type;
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
    if constexpr (requires { ValueTraits<U>::element; }) {
      f.element = ValueTraits<U>::element;
      ValueTraits<U>::ElementKinds(f.elements);
    }
    f.refType = RefTypeOf<U>();
    using Leaf = typename ListLeaf<U>::type;
    if constexpr (requires { ValueTraits<Leaf>::Names(); }) f.names = ValueTraits<Leaf>::Names();
    if constexpr (requires { ValueTraits<Leaf>::asset; }) f.asset = ValueTraits<Leaf>::asset;
    f.get = [member](const Component& c) {
      return ValueTraits<U>::Get(static_cast<const C&>(static_cast<const T&>(c)).*member);
    };
    f.set = [member, name](Component& c, const Value& v) {
      U& field = static_cast<C&>(static_cast<T&>(c)).*member;
      if constexpr (requires { field.SetName(name); }) {
        field.SetName(name);
      } else {
        (void)name;
      }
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
