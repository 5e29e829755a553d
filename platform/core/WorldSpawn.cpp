// Cloning and spawning: copies of templates and scene objects.

#include <functional>
#include <unordered_map>

#include "platform/core/World.h"

namespace engine {

// --- Spawning -------------------------------------------------------------------------------

namespace {
using CopyMap = std::unordered_map<const Object*, Object*>;

// Redirects references to copied objects toward their copies. A target outside the copied tree is
// not in the map and stays shared with the source. Lists are walked recursively, so references
// nested in them are redirected too.
void Remap(Value& v, const CopyMap& map) {
  if (auto* o = std::get_if<ObjectValue>(&v.v)) {
    if (auto it = map.find(o->target); it != map.end()) o->target = it->second;
  } else if (auto* b = std::get_if<BindingValue>(&v.v)) {
    if (auto it = map.find(b->target.target); it != map.end()) b->target.target = it->second;
  } else if (auto* list = std::get_if<ValueList>(&v.v)) {
    for (Value& item : *list) Remap(item, map);
  }
}
}  // namespace

// Returns a detached tree: no parent, no world, no callbacks run from here. Throws SceneDataError
// when a component cannot be created or a field refuses its value; the partial copy is then freed
// by its owner.
std::unique_ptr<GameObject> World::Clone(const GameObject& source) {
  // Objects and components first, then fields: a field may refer to any part of the copy.
  CopyMap map;
  std::vector<std::pair<const Component*, Component*>> pairs;
  std::function<std::unique_ptr<GameObject>(const GameObject&)> copyTree = [&](const GameObject& from) {
    auto copy = GameObject::CreateDetached(from.name_);
    copy->tag_ = from.tag_;
    copy->activeSelf_ = from.activeSelf_;
    Transform& t = copy->GetTransform();
    t.SetLocalPosition(from.GetTransform().GetLocalPosition());
    t.SetLocalRotation(from.GetTransform().GetLocalRotation());
    t.SetLocalScale(from.GetTransform().GetLocalScale());
    // Objects and components both enter the map, because a field may point at either.
    map[&from] = copy.get();
    for (const auto& c : from.components_) {
      const TypeInfo& type = *c->type_;
      if (!type.create) throw SceneDataError("component " + type.name + " of " + from.GetPath() + " cannot be copied");
      Component& made = copy->AddComponent(type);
      made.enabled_ = c->enabled_;
      map[c.get()] = &made;
      pairs.emplace_back(c.get(), &made);
    }
    for (const auto& child : from.children_) {
      auto childCopy = copyTree(*child);
      childCopy->LinkParent(copy.get());
      copy->children_.push_back(std::move(childCopy));
    }
    return copy;
  };
  std::unique_ptr<GameObject> root = copyTree(source);
  // Runs after the whole tree exists. A field of the root that points at a child could not be
  // redirected earlier, since the child is copied after the root's components.
  for (auto [from, to] : pairs) {
    for (const FieldInfo& f : from->type_->fields) {
      Value v = f.get(*from);
      Remap(v, map);
      std::string error = f.set(*to, v);
      if (!error.empty()) throw SceneDataError("copying " + from->GetLabel() + " field " + f.name + ": " + error);
    }
  }
  return root;
}

GameObject& World::Spawn(const GameObject& source, Vec3 position, Quat rotation, GameObject* parent) {
  std::unique_ptr<GameObject> copy = Clone(source);
  // Ownership moves below but the object stays where it is, so this reference remains valid.
  GameObject& c = *copy;
  if (parent) {
    c.LinkParent(parent);
    parent->children_.push_back(std::move(copy));
  } else {
    roots_.push_back(std::move(copy));
  }
  // Set after linking, so the transform already has its parent when it takes the pose, and before
  // creation callbacks, so they see the final place.
  c.GetTransform().SetPositionAndRotation(position, rotation);
  if (parent && !parent->world_) return c;  // spawned into a template: stays detached
  // The tree joins the world first; creation callbacks run on an attached object.
  AttachTree(c);
  RunCreation(c);
  return c;
}

GameObject& World::Spawn(const Template& source, Vec3 position, Quat rotation, GameObject* parent) {
  // An unset template throws here, before anything is copied.
  if (!source.prototype)
    throw SceneDataError("template " + (source.name.empty() ? "(none)" : source.name) + " is not set");
  return Spawn(*source.prototype, position, rotation, parent);
}

}  // namespace engine
