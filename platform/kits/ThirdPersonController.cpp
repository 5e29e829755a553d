#include "platform/kits/ThirdPersonController.h"

#include <algorithm>
#include <cmath>

#include <functional>

#include "platform/kits/KitCasts.h"
#include "platform/kits/MeleeManager.h"
#include "platform/kits/ThirdPersonCharacter.h"

namespace engine {

namespace {
// Rays start this far above the feet, inside the robot's own shape, which the cast looks through.
constexpr float kFootLift = 0.3f;
}  // namespace

void ThirdPersonController::Start() { SetWeapons(false); }

void ThirdPersonController::OnDisabled() {
  SetWeapons(false);
  isAttacking = false;
}

bool ThirdPersonController::Dead() const {
  Ref<ThirdPersonCharacter> health = GetGameObject().GetComponent<ThirdPersonCharacter>();
  return health && health->isDead;
}

bool ThirdPersonController::Standing() {
  Vec3 feet = GetTransform().GetPosition();
  return CastPast(GetGameObject(), feet + Vec3::Up() * kFootLift, -Vec3::Up(), kFootLift + groundProbe).has_value();
}

bool ThirdPersonController::LedgeAhead(Vec3 direction) {
  Vec3 feet = GetTransform().GetPosition();
  // Something at the feet, and nothing at step height: a ledge, not a wall.
  auto low = CastPast(GetGameObject(), feet + Vec3::Up() * 0.05f, direction, stepReach);
  if (!low || low->normal.y > 0.7f) return false;  // nothing, or a slope it walks up anyway
  return !CastPast(GetGameObject(), feet + Vec3::Up() * (stepHeight + 0.05f), direction, stepReach + 0.1f);
}

Vec3 ThirdPersonController::WantedVelocity(Vec2 stick) const {
  float amount = std::min(1.0f, std::sqrt(stick.x * stick.x + stick.y * stick.y));
  if (amount < 0.05f) return {};
  Vec3 forward = Vec3::Forward();
  if (cameraRig) {
    forward = cameraRig->GetTransform().GetForward();
    forward.y = 0;
    forward = forward.Length() > 1e-4f ? forward.Normalized() : Vec3::Forward();
  }
  Vec3 right = Vec3::Cross(Vec3::Up(), forward);
  Vec3 direction = (right * stick.x + forward * stick.y).Normalized();
  // Walking grows with the stick up to the threshold; past it the robot runs flat out.
  float speed = amount >= runThreshold ? runSpeed : walkSpeed * amount / std::max(runThreshold, 0.01f);
  return direction * speed;
}

namespace {
/// Every melee weapon model on the rig, shown or not.
void ForEachMeleeWeapon(GameObject& o, const std::function<void(MeleeWeapon&)>& f) {
  for (MeleeWeapon* w : o.GetComponents<MeleeWeapon>()) f(*w);
  for (const auto& child : o.Children()) ForEachMeleeWeapon(*child, f);
}
}  // namespace

void ThirdPersonController::SetWeapons(bool live) {
  // A weapon in the right hand strikes instead of the fist; the others stay off.
  Ref<MeleeManager> manager = GetGameObject().GetComponent<MeleeManager>();
  MeleeWeapon* held = manager ? manager->rightWeapon.get() : nullptr;
  if (held && !held->GetGameObject().IsActiveInHierarchy()) held = nullptr;  // dropped
  for (const Ref<Collider>& weapon : weapons) {
    if (weapon) weapon->SetEnabled(live && !held);
  }
  ForEachMeleeWeapon(GetGameObject(), [&](MeleeWeapon& w) {
    if (Collider* c = w.GetGameObject().FindComponent<Collider>()) c->SetEnabled(live && &w == held);
  });
}

void ThirdPersonController::Hold(Rigidbody& rb) {
  rb.velocity = {};
  rb.angularVelocity = {};
  rb.useGravity = false;
  if (isAttacking) SetWeapons(false);
  isAttacking = false;
  strikeLeft_ = 0;
  holding_ = true;
}

void ThirdPersonController::Attack() {
  if (isAttacking || cooldownLeft_ > 0 || !BodyShown() || Dead()) return;
  isAttacking = true;
  strikeLeft_ = strikeTime;
  ++strikes;
  SetWeapons(true);
}

void ThirdPersonController::Jump() { jumpAsked_ = true; }

void ThirdPersonController::FixedUpdate() {
  Rigidbody& rb = BodyToMove(GetGameObject());
  const float dt = DeltaTime();
  if (!BodyShown()) {
    Hold(rb);
    return;
  }
  if (holding_) {
    rb.useGravity = true;
    holding_ = false;
  }

  // Buttons act on the step they go down.
  bool jumpNow = jumpButton && jumpButton->IsHeld();
  bool attackNow = attackButton && attackButton->IsHeld();
  if (jumpNow && !jumpHeld_) jumpAsked_ = true;
  if (attackNow && !attackHeld_) Attack();
  jumpHeld_ = jumpNow;
  attackHeld_ = attackNow;

  if (isAttacking) {
    strikeLeft_ -= dt;
    if (strikeLeft_ <= 0) {
      isAttacking = false;
      SetWeapons(false);
      cooldownLeft_ = strikeCooldown;
    }
  } else if (cooldownLeft_ > 0) {
    cooldownLeft_ -= dt;
  }

  isGrounded = Standing();
  Vec2 stick = moveStick && !Dead() ? moveStick->Read() : Vec2{};
  Vec3 wanted = WantedVelocity(stick);
  Vec3 velocity = rb.velocity;
  Vec3 flat{velocity.x, 0, velocity.z};
  float rate = acceleration * (isGrounded ? 1.0f : airControl);
  flat = MoveTowards(flat, wanted, rate * dt);
  velocity = {flat.x, velocity.y, flat.z};
  if (isGrounded && wanted.Length() > 0.1f && velocity.y < stepUpSpeed && LedgeAhead(wanted.Normalized())) {
    velocity.y = stepUpSpeed;
  }
  if (jumpAsked_ && isGrounded && !Dead()) {
    velocity.y = jumpSpeed;
    isGrounded = false;
  }
  jumpAsked_ = false;
  rb.velocity = velocity;

  // Facing follows the stick, not the motion, so reversing turns the robot where it stands.
  float turn = 0;
  if (wanted.Length() > 1e-4f) {
    float heading = YawOf(GetTransform().GetForward());
    float delta = DeltaAngle(heading, YawOf(wanted));
    float maxTurn = turnSpeed * dt;
    turn = std::clamp(delta, -maxTurn, maxTurn) / dt;
  }
  rb.angularVelocity = {0, turn * kDegToRad, 0};
}

}  // namespace engine
