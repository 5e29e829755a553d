#pragma once
// How automation scripts name things. OBJECT: a path from the scene root ("Canvas/Score", a step
// may be #N, the child by index), a unique object name (inactive objects count), or
// Class.field / Class.field[i], the object a field of the scene's only behaviour of that class
// refers to; such a form may start a path. TARGET: an object, or a behaviour class with one
// instance in the scene. Read docs/automation.md for the whole language.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Reflection.h"
#include "platform/core/Value.h"

namespace engine {

class World;
class GameObject;
class Component;

enum class ResolveFault {
  NotFound,   // nothing by that name, an empty reference, an index past a list
  Ambiguous,  // several objects or behaviours fit
  Invalid,    // the form cannot name an object at all (no such field, not a reference...)
};

class ResolveError : public std::runtime_error {
 public:
  ResolveError(ResolveFault fault, const std::string& what) : std::runtime_error(what), fault_(fault) {}
  ResolveFault Fault() const { return fault_; }

 private:
  ResolveFault fault_;
};

/// A behaviour, or an object whose components are searched for the field or operation.
struct ScriptTarget {
  GameObject* object = nullptr;
  Component* component = nullptr;  // set when the target was a behaviour class
};

/// A field (or a list entry of it, or an entry of an entry: `grid[1][2]`) of one component, or a
/// static of a class.
struct ScriptField {
  Component* component = nullptr;
  const FieldInfo* field = nullptr;
  const StaticInfo* statik = nullptr;
  std::vector<long long> indices;  // outermost first
  std::string label;               // "Counter.count", "Canvas/Score (Text).text"

  /// The label with the indices: "Counter.grid[1][2]".
  std::string Shown() const;
  /// The value now; throws ResolveError when an index is past its list.
  Value Get() const;
  /// Writes through the reflection; returns an error text, empty on success.
  std::string Set(const Value& value) const;
};

/// Resolves script names against the world as it is now. Holds no pointers between calls.
class ScriptObjects {
 public:
  explicit ScriptObjects(World& world) : world_(world) {}

  /// The object an OBJECT form names; throws ResolveError.
  GameObject& Object(std::string_view form) const;
  /// A TARGET form; throws ResolveError.
  ScriptTarget Target(std::string_view form) const;
  /// "TARGET.field" or "TARGET.field[i]", or a static "Class.field"; throws ResolveError.
  ScriptField Field(std::string_view form) const;
  /// "TARGET.operation": the component and its operation; throws ResolveError.
  std::pair<Component*, const OperationInfo*> Operation(std::string_view form) const;

  /// Components of the class: its own name, or derived from the registered type of that name.
  std::vector<Component*> Instances(std::string_view className) const;
  /// A form that names exactly this object: names where they are unique among siblings, #N
  /// where not.
  std::string FormOf(const GameObject& object) const;

 private:
  GameObject& FirstStep(std::string_view step, bool rooted, bool only) const;
  GameObject& ChildStep(GameObject& parent, std::string_view step) const;
  GameObject& FromField(std::string_view step) const;
  std::vector<GameObject*> ObjectsNamed(std::string_view name) const;
  GameObject* UniqueNamed(std::string_view name) const;  // nullptr when none; throws when several
  bool IsClassFieldStep(std::string_view step) const;
  std::string ListForms(const std::vector<GameObject*>& objects) const;

  World& world_;
};

}  // namespace engine
