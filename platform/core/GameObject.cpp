/*
 * Builds the scene tree: a parent, or the world for its roots, owns objects through unique_ptr,
 * while raw pointers lead back up. Placement is stored relative to the parent and composed by
 * walking that chain, so moving a parent rewrites no child. Changes to activity, parent and
 * components settle the object's own fields first and then go to the world, which runs the
 * callbacks; a detached object skips that second step. Callbacks run inside these calls and can
 * change the same flags, so some are tested again afterwards.
 */
#include "platform/core/GameObject.h"

#include "platform/base/Log.h"
#include "platform/core/World.h"

namespace engine {
namespace {
uint64_t g_nextObjectId = 1;

SlabPool& Transforms() {
  static SlabPool* const pool = new SlabPool(sizeof(Transform));  // never destroyed, as ObjectPool
  return *pool;
}
}  // namespace

// --- Transform ------------------------------------------------------------------------------

void* Transform::operator new(std::size_t) { return Transforms().Allocate(); }
void Transform::operator delete(void* p, std::size_t) noexcept { Transforms().Free(p); }

Vec3 Transform::TransformPoint(Vec3 local) const {
  // Scale, then rotate, then move, and the parent does the same with the result. With no rotation,
  // scale 2 and position (1,0,0), local (3,0,0) gives (7,0,0).
  Vec3 p = localRotation_ * Vec3::Scale(localScale_, local) + localPosition_;
  return parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  // Undoes TransformPoint in reverse order, outermost ancestor first: (7,0,0) less (1,0,0),
  // divided by 2, is (3,0,0) again.
  Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  p = localRotation_.Inverse() * (p - localPosition_);
  // A zero scale flattens its axis and has no inverse; 0 is returned there instead of infinity or
  // NaN.
  auto div = [](float a, float s) { return s != 0 ? a / s : 0.0f; };
  const Vec3 scale = localScale_;
  return {div(p.x, scale.x), div(p.y, scale.y), div(p.z, scale.z)};
}

void Transform::SetPosition(Vec3 world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
  Moved();
}

Quat Transform::GetRotation() const { return parent_ ? parent_->GetRotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(Quat world) {
  // The world rotation is parent * local, so the parent's inverse must multiply from the left;
  // quaternion products do not commute.
  localRotation_ = parent_ ? parent_->GetRotation().Inverse() * world : world;
  Moved();
}

// --- GameObject -----------------------------------------------------------------------------

GameObject::GameObject(std::string name)
    : transform_(new Transform(*this)), id_(g_nextObjectId++), name_(std::move(name)) {}

GameObject::~GameObject() {
  // Components before children: a component's destructor may still look at its object.
  components_.clear();
  children_.clear();
  // Goes last: components and children hold raw pointers to this transform, and their destructors
  // may still read it. Left to the implicit member destruction, both lists would outlive it.
  delete transform_;
}

std::unique_ptr<GameObject> GameObject::CreateDetached(std::string name) {
  return std::unique_ptr<GameObject>(new GameObject(std::move(name)));
}

void GameObject::NoteMoved() {
  if (world_) {
    world_->Changes().Note(*this);
  } else {
    transform_->moveNoted_ = true;  // it enters a world (if ever) with the flag set for that world
  }
}

void GameObject::SetName(std::string name) {
  // This call must run while name_ still holds the old name, and the one below once it holds the
  // new one. SetTag keeps the same order.
  if (world_ && activeInHierarchy_) world_->IndexObject(*this, false);
  name_ = std::move(name);
  if (world_ && activeInHierarchy_) world_->IndexObject(*this, true);
}

void GameObject::SetTag(std::string_view tag) {
  if (tag_ == tag) return;
  if (world_ && activeInHierarchy_) world_->IndexObject(*this, false);
  tag_ = std::string(tag);
  if (world_ && activeInHierarchy_) world_->IndexObject(*this, true);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || dying_) return;
  activeSelf_ = active;
  if (world_) world_->UpdateActivity(*this);
}

void GameObject::SetParent(GameObject* parent) {
  if (parent == parent_) return;
  // A tree being destroyed is past its disabled callbacks: an object taken out of it would stay
  // inactive for good, and one put into it would go without its own.
  if (dying_ || (parent && parent->dying_)) {
    Log::Error(GetPath() + ": cannot be moved " +
               (dying_ ? std::string("out of a tree that is being destroyed")
                       : "under " + parent->GetPath() + ", which is being destroyed") +
               "; it stays where it is");
    return;
  }
  // The walk starts at the new parent itself, so making an object its own parent is refused too. A
  // cycle would make GetPath and the placement walks recurse without end.
  for (GameObject* p = parent; p; p = p->parent_) {
    if (p == this) throw SceneDataError("cannot parent " + GetPath() + " under its own descendant");
  }
  if (parent && parent->world_ != world_) throw SceneDataError("cannot parent across worlds");
  // Read before the link changes, since both are composed through the old parent.
  Vec3 position = transform_->GetPosition();
  Quat rotation = transform_->GetRotation();

  // The list that owns this object now. A detached root is in neither, its unique_ptr being held
  // by the caller, so there is nothing here to move it from.
  std::vector<std::unique_ptr<GameObject>>* from = parent_ ? &parent_->children_ : (world_ ? &world_->roots_ : nullptr);
  if (!from) throw SceneDataError("a detached root cannot be re-parented");
  std::unique_ptr<GameObject> self;
  for (auto& slot : *from) {
    if (slot.get() == this) {
      self = std::move(slot);
      break;
    }
  }
  // Removes the slot emptied by the move and keeps the order of the remaining siblings; this
  // object becomes the last child of its new parent.
  std::erase_if(*from, [](const auto& p) { return !p; });
  LinkParent(parent);
  (parent ? parent->children_ : world_->roots_).push_back(std::move(self));
  // Recomputes the local position and rotation against the new parent. The local scale is kept, so
  // under a parent of another scale the size in the world changes.
  transform_->SetPosition(position);
  transform_->SetRotation(rotation);
  if (!transform_->moveNoted_) NoteMoved();  // a new parent is a change even where the world placement is the same
  if (world_) world_->UpdateActivity(*this);
}

GameObject& GameObject::GetChild(long long index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= children_.size()) {
    throw SceneDataError("child " + std::to_string(index) + " of " + GetPath() + " does not exist (" +
                         std::to_string(children_.size()) + " children)");
  }
  return *children_[static_cast<std::size_t>(index)];
}

GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    // For "A/B" the first step is "A" and "B" remains; without a slash, substr takes the rest and
    // the loop ends. An empty path returns this object, and among children of the same name the
    // first wins.
    std::string_view step = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const GameObject* next = nullptr;
    for (const auto& child : at->children_) {
      if (child->name_ == step) {
        next = child.get();
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
  }
  return const_cast<GameObject*>(at);
}

GameObject& GameObject::CreateChild(std::string name) {
  auto child = CreateDetached(std::move(name));
  GameObject& c = *child;
  // Linked and stored before the world runs creation, so callbacks already find the child under
  // its parent with its full path.
  c.LinkParent(this);
  children_.push_back(std::move(child));
  if (world_) {
    world_->AttachTree(c);
    world_->RunCreation(c);
  }
  return c;
}

std::string GameObject::GetPath() const { return parent_ ? parent_->GetPath() + "/" + name_ : name_; }

Component* GameObject::FindComponent(const TypeInfo& type) const {
  for (const auto& c : components_) {
    if (type.isInstance(*c)) return c.get();
  }
  return nullptr;
}

Component& GameObject::AddComponent(const TypeInfo& type) {
  if (!type.create) throw SceneDataError("component type " + type.name + " cannot be created");
  return Attach(type.create(), type);
}

Component& GameObject::Attach(std::unique_ptr<Component> component, const TypeInfo& type) {
  Component& c = *component;
  // These links and the entry in components_ must be in place before the world is told, because
  // OnCreated may use the object, the transform or the type.
  c.owner_ = this;
  c.transform_ = transform_;
  c.type_ = &type;
  components_.push_back(std::move(component));
  if (world_) {
    world_->RegisterComponent(c);
    if (activeInHierarchy_) {
      world_->CreateComponent(c);
      // OnCreated may have switched the component or its object off, so both flags are read again.
      if (c.enabled_ && activeInHierarchy_) world_->EnableComponent(c);
    }
  }
  return c;
}

// --- Component ------------------------------------------------------------------------------

void ThrowNoWorld() { throw SceneDataError("a template's component has no world"); }

std::string Component::GetLabel() const {
  return (owner_ ? owner_->GetPath() : std::string("?")) + " (" + (type_ ? type_->name : "?") + ")";
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Set before any callback, so a nested call with the same value returns at once. On an inactive
  // or detached object, only this flag changes.
  enabled_ = enabled;
  World* w = owner_ ? owner_->GetWorld() : nullptr;
  if (!w || !owner_->IsActiveInHierarchy()) return;
  if (enabled) {
    // A component that has not been created yet gets its creation before it is enabled, and may
    // switch itself off during it; hence the second test of enabled_.
    if (!created_) w->CreateComponent(*this);
    if (enabled_) w->EnableComponent(*this);
  } else {
    w->DisableComponent(*this);
  }
}

}  // namespace engine
