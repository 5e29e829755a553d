/*
 * Sets the bike's material once at start from the saved robot number.
 */
#include "game/forms/BikeTexture.h"

#include "game/state/SaveKeys.h"
#include "platform/kits/SkinnedMeshRenderer.h"

namespace game {

void BikeTexture::Start() {
  // The list needs an entry for every robot number; number 2 takes the third.
  BikeMesh->GetComponent<engine::SkinnedMeshRenderer>()->material =
      BikeMaterials[Read(Prefs(), keys::CurrentItemInPlay)];
}

void BikeTexture::Describe(engine::TypeBuilder<BikeTexture>& t) {
  t.Field("BikeMaterials", &BikeTexture::BikeMaterials).Field("BikeMesh", &BikeTexture::BikeMesh);
}

}  // namespace game
