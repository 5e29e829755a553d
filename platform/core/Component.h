#pragma once
// Components live on scene objects; behaviours are the components the game writes. The engine
// drives them through the callbacks below (when each fires: engine-semantics in docs/engine.md).

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Ref.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;
struct TypeInfo;
struct Collision;

/// The per-frame passes a component can take part in; which ones is read off the overrides.
enum Pass : uint32_t { kFixedUpdatePass, kUpdatePass, kAnimationPass, kLateUpdatePass, kGuiPass, kPassCount };

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& GetGameObject() const { return *owner_; }
  inline Transform& GetTransform() const;
  /// The world the object lives in; a scene-data fault for a template's component.
  inline World& GetWorld() const;
  const TypeInfo& GetType() const { return *type_; }
  /// Object path and type, for messages: "Canvas/Score (Text)".
  std::string GetLabel() const;

  bool IsEnabled() const { return enabled_; }
  /// Fires enabled / disabled on the transition, at once.
  void SetEnabled(bool enabled);
  /// Enabled and its object active in the hierarchy.
  bool IsActiveAndEnabled() const { return activeAndEnabled_; }

  // Callbacks. Each runs inside the engine's fault boundary.
  virtual void OnCreated() {}
  virtual void OnEnabled() {}
  virtual void OnDisabled() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnGUI() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnParticleHit(GameObject&) {}
  /// A pointer tap on this object's collider.
  virtual void OnTap() {}
  virtual void OnDestroyed() {}
  /// Engine kits only: the animation phase of the frame, with the frame's scaled delta.
  virtual void AnimationStep(float) {}

 private:
  friend class World;
  friend class GameObject;
  friend class RoutineScheduler;

  // What the frame reads (the flags, the object, the world) sits with the first fields of the
  // behaviour, on one cache line.
  GameObject* owner_ = nullptr;
  Transform* transform_ = nullptr;  // its object's: a mover reads it and not the object
  World* world_ = nullptr;          // set while the component is in a world
  const TypeInfo* type_ = nullptr;
  bool enabled_ : 1 = true;
  bool activeAndEnabled_ : 1 = false;
  bool created_ : 1 = false;
  bool started_ : 1 = false;
  bool destroyRequested_ : 1 = false;
  bool inPendingStart_ : 1 = false;
  uint16_t delayedCalls_ = 0;
  static constexpr uint32_t kNoSlot = UINT32_MAX;
  uint32_t passSlots_ = kNoSlot;  // its places in the pass lists: an entry of World::passSlots_
};

}  // namespace engine
