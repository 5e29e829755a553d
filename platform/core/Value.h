#pragma once
// A field's value in neutral form: what scene files, template copies, button bindings and the
// automation commands read and write through the reflection.

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class Object;
class GameObject;

/// A reference held by a field: a scene object or a component (nullptr: none).
struct ObjectValue {
  Object* target = nullptr;
  bool operator==(const ObjectValue&) const = default;
};

/// A template: the root of a prototype tree that spawning copies.
struct TemplateValue {
  GameObject* prototype = nullptr;
  std::string name;
  bool operator==(const TemplateValue&) const = default;
};

/// The kinds of file a field can name, resolved against the content folder.
enum class AssetKind { Picture, Sound, Material, Mesh, Font };

/// A file of content/ that a field names, by its path relative to content/ ("" : none).
struct AssetValue {
  AssetKind kind = AssetKind::Picture;
  std::string path;
  bool operator==(const AssetValue&) const = default;
};

struct Value;
using ValueList = std::vector<Value>;

/// What a button calls: an operation by name on an object, with an optional argument.
struct BindingValue {
  ObjectValue target;
  std::string call;                 // "Class.operation" or "operation"
  std::shared_ptr<Value> argument;  // none, an int or a text
  bool operator==(const BindingValue& o) const;
};

struct Value {
  using Variant = std::variant<std::monostate, bool, int64_t, double, std::string, Vec3, ObjectValue, TemplateValue,
                               BindingValue, ValueList, Vec2, Quat, Color, AssetValue>;
  Variant v;

  Value() = default;
  template <class T>
  Value(T x) : v(std::move(x)) {}
  Value(int x) : v(int64_t{x}) {}
  Value(float x) : v(double{x}) {}
  Value(const char* x) : v(std::string(x)) {}

  bool IsNone() const { return std::holds_alternative<std::monostate>(v); }
  template <class T>
  const T* As() const {
    return std::get_if<T>(&v);
  }
  bool operator==(const Value&) const = default;
};

inline bool BindingValue::operator==(const BindingValue& o) const {
  bool argsEqual = (!argument && !o.argument) || (argument && o.argument && *argument == *o.argument);
  return target == o.target && call == o.call && argsEqual;
}

/// Text for people and for the automation's comparisons: 12, 1.5, "text", true, Robot/Body.
std::string FormatValue(const Value& value);

}  // namespace engine
