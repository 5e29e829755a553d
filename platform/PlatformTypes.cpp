/*
 * Fills the process-wide TypeRegistry with the component types of the engine and its kits, one
 * Register call for each type. A scene file or script can name one of these types only once its
 * call has run, so this belongs in startup, ahead of the first scene. The types come from the
 * headers above, several of which hold more than one.
 */
#include "platform/PlatformTypes.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Collider.h"
#include "platform/core/Visuals.h"
#include "platform/kits/ChooseByPreference.h"
#include "platform/kits/DailyRewardCalendar.h"
#include "platform/kits/DroneFlight.h"
#include "platform/kits/EnemyKits.h"
#include "platform/kits/FollowCameras.h"
#include "platform/kits/MeleeManager.h"
#include "platform/kits/Projectile.h"
#include "platform/kits/SkinnedMeshRenderer.h"
#include "platform/kits/ThirdPersonCharacter.h"
#include "platform/kits/ThirdPersonController.h"
#include "platform/kits/VehicleController.h"
#include "platform/kits/WorldEdges.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/ui/Activation.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Widgets.h"

namespace engine {

// Register takes the component class as its template argument, so the class must be fully defined
// here: a new component needs both its header above and its own line below. Animator and
// AudioSource show what such a class carries, a kTypeName and a static Describe that lists its
// fields and operations.
void RegisterPlatformTypes() {
  TypeRegistry& r = TypeRegistry::Global();
  r.Register<Collider>();
  r.Register<Rigidbody>();
  r.Register<ThirdPersonCharacter>();
  r.Register<ChooseByPreference>();
  r.Register<CarFollowCamera>();
  r.Register<BikeFollowCamera>();
  r.Register<Animator>();
  r.Register<AudioSource>();
  r.Register<Image>();
  r.Register<Text>();
  r.Register<Button>();
  r.Register<InputField>();
  r.Register<Joystick>();
  r.Register<HoldButton>();
  r.Register<Activation>();
  r.Register<Canvas>();
  r.Register<Panel>();
  r.Register<RectTransform>();
  r.Register<Shape>();
  r.Register<Camera>();
  r.Register<SceneLighting>();
  r.Register<MinimapView>();
  r.Register<DailyRewardCalendar>();
  r.Register<ThirdPersonController>();
  r.Register<ThirdPersonCamera>();
  r.Register<CarController>();
  r.Register<BikeController>();
  r.Register<DroneFlight>();
  r.Register<WorldEdges>();
  r.Register<DroneFollowCamera>();
  r.Register<ParticleSystem>();
  r.Register<NavMeshAgent>();
  r.Register<MeleeWeapon>();
  r.Register<MeleeManager>();
  r.Register<SkinnedMeshRenderer>();
  r.Register<Projectile>();
  r.Register<MeleeEnemyAI>();
  r.Register<MonsterStatus>();
  r.Register<MinimapItem>();
  r.Register<ObjectRotator>();
}

}  // namespace engine
