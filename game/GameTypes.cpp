#include "game/GameTypes.h"

#include "game/enemies/KillCounter.h"
#include "game/forms/Transformation.h"
#include "game/forms/level_setting.h"
#include "game/missions/LevelManager.h"
#include "game/missions/LevelManagerFunctions.h"
#include "game/missions/MissonStatements.h"
#include "game/missions/Pick_Bonus.h"
#include "game/missions/Story.h"
#include "game/missions/BonusMissionCoinsTimer.h"
#include "game/missions/Bonus_for_Player.h"
#include "game/missions/canvas_setting.h"
#include "game/missions/Failed_canvas_setting.h"
#include "game/missions/PlayerDead.h"
#include "game/missions/Second_On.h"
#include "game/missions/missionComplete.h"
#include "game/missions/vGameController.h"
#include "game/menus/DontDestroyOnLoad.h"
#include "game/menus/Dontdestroyonload_sound.h"
#include "game/menus/GotoUrl.h"
#include "game/menus/Handling.h"
#include "game/menus/LoadingHandling.h"
#include "game/menus/LocalizedText.h"
#include "game/menus/MenuLanguage.h"
#include "game/menus/exit_setting.h"
#include "game/menus/loading_handler.h"
#include "game/profile/Profile_Picture.h"
#include "game/shop/AnimatingCharactersMainMenu.h"
#include "game/shop/Check_Rewrded.h"
#include "game/shop/InappAnimation.h"
#include "game/shop/MainPlayerIAP.h"
#include "game/shop/RotateController.h"
#include "game/shop/animationsetting.h"
#include "game/shop/click.h"
#include "game/shop/click1.h"
#include "game/shop/click2.h"
#include "game/shop/get_coins.h"
#include "game/shop/gift_reward.h"
#include "game/shop/iap_hand_script.h"
#include "game/shop/inapppurchase.h"
#include "game/shop/inapppurchase11.h"
#include "game/shop/playAnimation.h"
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
  r.Register<KillCounter>();
  r.Register<level_setting>();
  r.Register<LevelManager>();
  r.Register<LevelManagerFunctions>();
  r.Register<MissonStatements>();
  r.Register<Pick_Bonus>();
  r.Register<vGameController>();
  r.Register<Story>();
  r.Register<BonusMissionCoinsTimer>();
  r.Register<Bonus_for_Player>();
  r.Register<canvas_setting>();
  r.Register<Failed_canvas_setting>();
  r.Register<PlayerDead>();
  r.Register<Second_On>();
  r.Register<missionComplete>();
  r.Register<loading_handler>();
  r.Register<LoadingHandling>();
  r.Register<Handling>();
  r.Register<exit_setting>();
  r.Register<Dontdestroyonload_sound>();
  r.Register<DontDestroyOnLoad>();
  r.Register<GotoUrl>();
  r.Register<LocalizedText>();
  r.Register<MenuLanguage>();
  r.Register<inapppurchase11>();
  r.Register<inapppurchase>();
  r.Register<animationsetting>();
  r.Register<MainPlayerIAP>();
  r.Register<InappAnimation>();
  r.Register<iap_hand_script>();
  r.Register<RotateController>();
  r.Register<get_coins>();
  r.Register<gift_reward>();
  r.Register<Check_Rewrded>();
  r.Register<AnimatingCharactersMainMenu>();
  r.Register<click>();
  r.Register<click1>();
  r.Register<click2>();
  r.Register<playAnimation>();
  r.Register<Profile_Picture>();
  r.Register<CallForData>();
  r.Register<JsonScrollHandler>();
  r.Register<JsonConvert>();
  r.Register<CrossPromoDataCall>();
  r.Register<onCP>();
  r.Register<CallForSliderImages>();
  r.Register<JsonOffline>();
}

}  // namespace game
