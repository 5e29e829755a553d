#include "game/GameTypes.h"

#include "game/forms/Transformation.h"
#include "game/promo/CallForData.h"
#include "game/promo/CallForSliderImages.h"
#include "game/promo/CrossPromoDataCall.h"
#include "game/promo/JsonConvert.h"
#include "game/promo/JsonOffline.h"
#include "game/promo/JsonScrollHandler.h"
#include "game/promo/onCP.h"
#include "platform/PlatformTypes.h"
#include "platform/core/Reflection.h"

namespace game {

void RegisterGameTypes() {
  engine::RegisterPlatformTypes();
  engine::TypeRegistry& r = engine::TypeRegistry::Global();
  r.Register<Transformation>();
  r.Register<CallForData>();
  r.Register<JsonScrollHandler>();
  r.Register<JsonConvert>();
  r.Register<CrossPromoDataCall>();
  r.Register<onCP>();
  r.Register<CallForSliderImages>();
  r.Register<JsonOffline>();
}

}  // namespace game
