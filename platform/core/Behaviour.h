#pragma once
// The base of the game's behaviours: a component with routines, delayed calls and shortcuts to
// the world it lives in.

#include <string>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefStore.h"

namespace engine {

class Behaviour : public Component {
 public:
  /// Runs the routine at once up to its first wait; it stops when this object is deactivated
  /// or destroyed (disabling the behaviour does not stop it).
  RoutineId StartRoutine(Routine routine) { return GetWorld().Routines().Start(*this, std::move(routine)); }
  void StopRoutine(RoutineId id) { GetWorld().Routines().Stop(id); }
  void StopAllRoutines() { GetWorld().Routines().StopAllOf(*static_cast<Component*>(this)); }
  /// Runs `work` on one of the world's workers (see Job.h); a routine awaits the returned job.
  template <class F>
  auto RunJob(F work) {
    return GetWorld().Jobs().Run(std::move(work));
  }

  /// Calls the operation `name` after `delay` seconds of game time; fires even while this
  /// behaviour is disabled or its object inactive. An unknown name is logged and ignored.
  template <class T>
  requires std::is_arithmetic_v<T>
  void Invoke(std::string_view name, T delay) { InvokeAfter(name, ToSeconds(delay)); }
  void CancelInvoke(std::string_view name = {}) { GetWorld().Routines().CancelInvoke(*this, name); }
  bool IsInvoking(std::string_view name = {}) const { return GetWorld().Routines().IsInvoking(*this, name); }

  // Shortcuts to the world.
  GameObject* FindWithTag(std::string_view tag) const { return GetWorld().FindWithTag(tag); }
  GameObject* Find(std::string_view nameOrPath) const { return GetWorld().Find(nameOrPath); }
  PrefStore& Prefs() const { return GetWorld().Prefs(); }
  double Time() const { return GetWorld().GetTime(); }
  float DeltaTime() const { return GetWorld().GetDeltaTime(); }
  GameObject& Spawn(const Template& t, Vec3 position, Quat rotation) { return GetWorld().Spawn(t, position, rotation); }
  template <class T = double>
  requires std::is_arithmetic_v<T>
  void Destroy(GameObject& object, T delay = 0) { GetWorld().Destroy(object, ToSeconds(delay)); }

 private:
  void InvokeAfter(std::string_view name, double delay);
};

}  // namespace engine
