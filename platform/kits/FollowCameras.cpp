#include "platform/kits/FollowCameras.h"

#include <algorithm>

namespace engine {

void FollowCamera::LateUpdate() {
  GameObject* t = target.get();
  if (!t || !t->IsActiveInHierarchy()) return;
  Transform& self = GetTransform();
  const Transform& at = t->GetTransform();
  Vec3 wanted = at.GetPosition() - at.GetForward() * distance + Vec3::Up() * height;
  float k = std::clamp(smoothing * DeltaTime(), 0.0f, 1.0f);
  self.SetPosition(self.GetPosition() + (wanted - self.GetPosition()) * k);
}

void BikeFollowCamera::Start() {
  if (bikes.empty()) return;
  target = bikes[Prefs().GetInt(robotNumberKey)];
}

}  // namespace engine
