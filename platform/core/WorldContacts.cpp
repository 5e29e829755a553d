// Contacts from the physics backend, taps and queued input.

#include <algorithm>

#include "platform/core/World.h"

namespace engine {

void World::RunInput() {
  // The queue is moved out first, so a tap queued by a callback waits for the next input phase and
  // cannot disturb this loop. The clear puts the moved-from vector into a known state.
  std::vector<Ref<GameObject>> taps = std::move(taps_);
  taps_.clear();
  for (const Ref<GameObject>& t : taps) {
    if (t) Tap(*t);
  }
  // Taken after the taps have run, so an action queued by an OnTap still runs in this phase.
  std::vector<std::function<void()>> input = std::move(input_);
  input_.clear();
  for (auto& action : input) GuardAction("input action", action);
}

// --- Contacts and input ---------------------------------------------------------------------

namespace {
bool HasBody(const Collider& c) { return c.GetGameObject().FindComponentInParent<Rigidbody>(true) != nullptr; }

// At least one side must be a trigger and at least one must have a body. Two solid colliders fail
// here even when they overlap; their hits come through QueueCollision.
bool CanTouch(const Collider& a, const Collider& b) {
  return a.IsEnabled() && b.IsEnabled() && a.GetGameObject().IsActiveInHierarchy() &&
         b.GetGameObject().IsActiveInHierarchy() && (a.isTrigger || b.isTrigger) && (HasBody(a) || HasBody(b));
}
}  // namespace

void World::SetOverlap(Collider& a, Collider& b, bool overlapping) {
  for (Contact& c : contacts_) {
    // A pair is the same contact in either order. Only overlapping changes on a known pair;
    // entered stays, so RunContacts can tell an enter from a stay and still owes the exit.
    if ((c.a == &a && c.b == &b) || (c.a == &b && c.b == &a)) {
      c.overlapping = overlapping;
      return;
    }
  }
  if (overlapping) contacts_.push_back({Ref<Collider>(&a), Ref<Collider>(&b), true, false});
}

void World::SendTrigger(int kind, Collider& a, Collider& b) {
  // Both sides hear of it, disabled behaviours included.
  auto send = [this, kind](Collider& self, Collider& other) {
    GameObject& o = self.GetGameObject();
    for (std::size_t i = 0; i < o.Components().size(); ++i) {
      Component& c = *o.Components()[i];
      if (kind == 0) Guard(c, "OnTriggerEnter", [&] { c.OnTriggerEnter(other); });
      if (kind == 1) Guard(c, "OnTriggerStay", [&] { c.OnTriggerStay(other); });
      if (kind == 2) Guard(c, "OnTriggerExit", [&] { c.OnTriggerExit(other); });
    }
  };
  // The callbacks of the first side may remove either collider, so the second side is told only
  // while both still exist.
  Ref<Collider> keepA(&a), keepB(&b);
  send(a, b);
  if (keepA && keepB) send(b, a);
}

void World::RunContacts() {
  // Callbacks may add contacts through SetOverlap. Those wait for the next step, and entries are
  // reached by index because growth can move the vector.
  const std::size_t count = contacts_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Collider* a = contacts_[i].a.get();
    Collider* b = contacts_[i].b.get();
    if (!a || !b || !CanTouch(*a, *b)) {
      contacts_[i].entered = false;  // switched off inside the trigger: no exit, a fresh enter later
      if (!a || !b) contacts_[i].overlapping = false;
      continue;
    }
    if (contacts_[i].overlapping) {
      bool first = !contacts_[i].entered;
      // Set before the callbacks, so that if one of them switches a collider off, the reset by
      // ForgetContacts is not overwritten.
      contacts_[i].entered = true;
      SendTrigger(first ? 0 : 1, *a, *b);
    } else if (contacts_[i].entered) {
      contacts_[i].entered = false;
      SendTrigger(2, *a, *b);
    }
  }
  // An overlap reported over two steps gives enter, then stay; once it is reported over, the next
  // step sends the exit and the entry goes here. A pair that still overlaps but cannot touch is
  // kept.
  std::erase_if(contacts_, [](const Contact& c) { return !c.overlapping && !c.entered; });

  std::vector<CollisionEvent> collisions = std::move(collisions_);
  collisions_.clear();
  for (const CollisionEvent& e : collisions) {
    if (!e.a || !e.b) continue;
    auto send = [this](Collider& self, Collider& other, Vec3 point, Vec3 velocity) {
      // Checked for each side at delivery, since the first side's callbacks may have deactivated
      // the other object.
      if (!self.GetGameObject().IsActiveInHierarchy()) return;
      Collision hit{Ref<Collider>(&other), Ref<GameObject>(&other.GetGameObject()), point, velocity};
      GameObject& o = self.GetGameObject();
      for (std::size_t i = 0; i < o.Components().size(); ++i) {
        Component& c = *o.Components()[i];
        if (c.IsActiveAndEnabled()) Guard(c, "OnCollisionEnter", [&] { c.OnCollisionEnter(hit); });
      }
    };
    send(*e.a, *e.b, e.point, e.velocity);
    // The second side sees the opposite motion: a velocity of (0, -3, 0) for the first arrives as
    // (0, 3, 0).
    if (e.a && e.b) send(*e.b, *e.a, e.point, -e.velocity);
  }

  auto hits = std::move(particleHits_);
  particleHits_.clear();
  for (auto& [particles, target] : hits) {
    if (!particles || !target || !target->IsActiveInHierarchy()) continue;
    for (std::size_t i = 0; i < target->Components().size(); ++i) {
      Component& c = *target->Components()[i];
      GameObject& p = *particles;
      if (c.IsActiveAndEnabled()) Guard(c, "OnParticleHit", [&] { c.OnParticleHit(p); });
      // The next pass would dereference the handle again, so delivery ends once a callback has
      // removed the particle object.
      if (!particles) break;
    }
  }
}

void World::ForgetContacts(const Collider& collider) {
  // A collider switched off leaves the physics scene at once: no exit, and switched on again
  // before the next step it enters afresh.
  for (Contact& c : contacts_) {
    // Leaving overlapping as it was is what makes the next step send an enter once the collider is
    // back on.
    if (c.a == &collider || c.b == &collider) c.entered = false;
  }
}

void World::QueueCollision(Collider& a, Collider& b, Vec3 point, Vec3 relativeVelocity) {
  collisions_.push_back({Ref<Collider>(&a), Ref<Collider>(&b), point, relativeVelocity});
}

void World::QueueParticleHit(GameObject& particles, GameObject& target) {
  particleHits_.emplace_back(Ref<GameObject>(&particles), Ref<GameObject>(&target));
}

void World::QueueTap(GameObject& object) { taps_.emplace_back(&object); }

// True means the tap was accepted, not that a behaviour handled it: an object with an enabled
// collider returns true even if no component was on to receive OnTap.
bool World::Tap(GameObject& object) {
  if (!object.IsActiveInHierarchy()) return false;
  Collider* collider = object.FindComponent<Collider>();
  if (!collider || !collider->IsEnabled()) return false;
  for (std::size_t i = 0; i < object.Components().size(); ++i) {
    Component& c = *object.Components()[i];
    if (c.IsActiveAndEnabled()) Guard(c, "OnTap", [&] { c.OnTap(); });
  }
  return true;
}

}  // namespace engine
