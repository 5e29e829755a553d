#pragma once
// Scene objects: name, tag, activation, transform, ordered children and components.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {

class World;
struct TypeInfo;

/// Position, rotation and scale relative to the parent; world values are composed on request.
/// Each object's transform is one cache line of a dense array (its own slabs, see ObjectPool.h),
/// apart from the object: the frame, physics and drawing read transforms by the thousand and
/// nothing else of the object. Its address holds for the object's life.
class alignas(64) Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;

  // Every setter tells the world's change tracking (see TransformChanges.h); cheap when nobody
  // reads it, and once per object between two reads.
  Vec3 GetLocalPosition() const { return localPosition_; }
  inline void SetLocalPosition(Vec3 p);
  Quat GetLocalRotation() const { return localRotation_; }
  inline void SetLocalRotation(Quat r);
  Vec3 GetLocalScale() const { return localScale_; }
  inline void SetLocalScale(Vec3 s);
  Vec3 GetLocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }

  /// World position.
  inline Vec3 GetPosition() const;
  void SetPosition(Vec3 world);
  /// World rotation.
  Quat GetRotation() const;
  void SetRotation(Quat world);
  void SetPositionAndRotation(Vec3 position, Quat rotation) {
    SetPosition(position);
    SetRotation(rotation);
  }
  /// World rotation as Euler angles in degrees, each in [0, 360).
  Vec3 GetEulerAngles() const { return GetRotation().EulerAngles(); }
  void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }

  Vec3 GetForward() const { return GetRotation() * Vec3::Forward(); }
  Vec3 GetRight() const { return GetRotation() * Vec3::Right(); }
  Vec3 GetUp() const { return GetRotation() * Vec3::Up(); }

  /// Keeps only the yaw of the world rotation: the object stands upright, facing where it faced.
  void TurnUpright() { SetRotation(GetRotation().YawOnly()); }

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  GameObject& GetGameObject() const { return *owner_; }

 private:
  inline void Moved();

  friend class GameObject;
  friend class World;
  friend class TransformChanges;

  GameObject* owner_;
  Transform* parent_ = nullptr;  // the parent object's, kept with GameObject::parent_
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_ = Vec3::One();
  // True while a move needs no new note: nobody tracks changes, or a note not yet read by any
  // reader is there already. Detached objects have no world to tell.
  bool moveNoted_ = true;
};

class GameObject final : public Object {
 public:
  /// An object outside any world (a template's part, or a scene being built).
  static std::unique_ptr<GameObject> CreateDetached(std::string name);
  ~GameObject() override;

  const std::string& GetName() const { return name_; }
  void SetName(std::string name);
  const std::string& GetTag() const { return tag_; }
  void SetTag(std::string_view tag);
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  bool IsActiveSelf() const { return activeSelf_; }
  /// Its own flag and every ancestor's (and, for a template's part, never).
  bool IsActiveInHierarchy() const { return activeInHierarchy_; }
  /// Takes effect at once: created / enabled / disabled fire inside this call.
  void SetActive(bool active);

  Transform& GetTransform() { return *transform_; }
  const Transform& GetTransform() const { return *transform_; }

  GameObject* GetParent() const { return parent_; }
  /// Moves this object under `parent` (nullptr: a root), keeping its world placement.
  void SetParent(GameObject* parent);
  std::size_t GetChildCount() const { return children_.size(); }
  /// A child by index; an index past the children is a scene-data fault.
  GameObject& GetChild(long long index) const;
  /// A direct child by name, or a descendant by a path "A/B"; inactive ones included.
  GameObject* FindChild(std::string_view path) const;
  const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }
  /// A new child, active, at the parent's origin.
  GameObject& CreateChild(std::string name);

  /// Path from the root: "Canvas/Score".
  std::string GetPath() const;
  World* GetWorld() const { return world_; }
  /// Creation order; unique for the run.
  uint64_t GetId() const { return id_; }
  bool IsDestroyRequested() const { return destroyRequested_; }

  /// The first component of type T (or derived), or an empty Ref.
  template <class T>
  Ref<T> GetComponent() const {
    return Ref<T>(FindComponent<T>());
  }
  template <class T>
  T* FindComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t) out.push_back(t);
    }
    return out;
  }
  /// This object first, then its descendants depth-first; inactive ones only when asked.
  template <class T>
  T* FindComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && world_) return nullptr;
    if (T* t = FindComponent<T>()) return t;
    for (const auto& child : children_) {
      if (T* t = child->FindComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  /// This object first, then its ancestors; inactive ones only when asked.
  template <class T>
  T* FindComponentInParent(bool includeInactive = false) const {
    for (const GameObject* o = this; o; o = o->parent_) {
      if (!includeInactive && !o->activeInHierarchy_ && o->world_) continue;
      if (T* t = o->FindComponent<T>()) return t;
    }
    return nullptr;
  }
  Component* FindComponent(const TypeInfo& type) const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  /// Adds a component; on an active object of a world its created and enabled fire at once.
  template <class T>
  T& AddComponent();
  Component& AddComponent(const TypeInfo& type);

 private:
  friend class World;
  friend class RoutineScheduler;
  friend class Transform;
  friend class TransformChanges;
  explicit GameObject(std::string name);
  void NoteMoved();  // out of line: reaches the world
  // Every change of parent goes here: the transform keeps its own link to the parent's.
  void LinkParent(GameObject* parent) {
    parent_ = parent;
    transform_->parent_ = parent ? parent->transform_ : nullptr;
  }
  Component& Attach(std::unique_ptr<Component> component, const TypeInfo& type);

  GameObject* parent_ = nullptr;
  Transform* transform_;  // owned
  World* world_ = nullptr;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyRequested_ = false;
  bool dying_ = false;
  bool keepAcrossLoads_ = false;
  uint32_t routines_ = 0;  // live routines owned by this object's behaviours
  uint64_t id_;
  std::string name_;
  std::string tag_ = "Untagged";
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  uint64_t moveMark_ = 0;  // the last collection of changes that listed it
};

}  // namespace engine

#include "platform/core/Reflection.h"

namespace engine {
// Behaviours call these every frame: inline, with the fault out of line.
[[noreturn]] void ThrowNoWorld();
inline void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  Moved();
}
inline void Transform::Moved() {
  if (!moveNoted_) [[unlikely]]
    owner_->NoteMoved();
}
inline void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  Moved();
}
inline void Transform::SetLocalRotation(Quat r) {
  localRotation_ = r;
  Moved();
}
inline Transform& Component::GetTransform() const { return *transform_; }
inline World& Component::GetWorld() const {
  if (world_) [[likely]]
    return *world_;
  ThrowNoWorld();
}
inline Vec3 Transform::GetPosition() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}
template <class T>
T& GameObject::AddComponent() {
  return static_cast<T&>(Attach(std::make_unique<T>(), TypeInfoOf<T>()));
}
}  // namespace engine
