/*
 * Enters the game's behaviours in the engine's global type registry, so that scene files and
 * scripts can reach them by name. RegisterGameTypes brings in the engine's own types first and
 * then goes through the game's classes one entry at a time. It keeps no state of its own: what it
 * adds lives on in the registry. The includes serve that list, since each class is passed as a
 * template argument and has to be declared here. A new behaviour therefore needs both its include
 * and its entry.
 */
#include "game/GameTypes.h"

#include "game/combat/CarOn.h"
#include "game/combat/FireBallPower.h"
#include "game/combat/FireFlamePower.h"
#include "game/combat/Jet_PowerHandler.h"
#include "game/combat/LightPower.h"
#include "game/combat/PlayerGoli.h"
#include "game/combat/Power_Handler.h"
#include "game/combat/PowersController.h"
#include "game/combat/Snow_Power.h"
#include "game/combat/Weapon_Number.h"
#include "game/combat/Weapon_handling.h"
#include "game/combat/move_FireBall.h"
#include "game/combat/shoot_handling_Jet.h"
#include "game/combat/shoot_handling_bike.h"
#include "game/combat/shoot_handling_car.h"
#include "game/enemies/KillCounter.h"
#include "game/forms/BikeTexture.h"
#include "game/forms/Car_Trigger.h"
#include "game/enemies/BigEnemyActivation.h"
#include "game/enemies/Blast_Trigger.h"
#include "game/enemies/BuildingBlast.h"
#include "game/enemies/CageDestroy.h"
#include "game/enemies/CarHealth_dec.h"
#include "game/enemies/Car_BusITSBusDestroy.h"
#include "game/enemies/Car_RedishITSCarDestroy.h"
#include "game/enemies/Car_TaxiITSCarDestroy.h"
#include "game/enemies/Car_Yellow.h"
#include "game/enemies/Car_color_Ambulance_Destroy.h"
#include "game/enemies/Car_color_Red_Destroy.h"
#include "game/enemies/Dec_health_HardEnemies.h"
#include "game/enemies/Fire_Reaction.h"
#include "game/enemies/Heli_fire_iap.h"
#include "game/enemies/IconDestroy.h"
#include "game/enemies/Instentiate_Enemy.h"
#include "game/enemies/IsTriggerActive.h"
#include "game/enemies/Jeep_Move_Ball.h"
#include "game/enemies/Jet_Health.h"
#include "game/enemies/Key_Active.h"
#include "game/enemies/ObjectTrigger.h"
#include "game/enemies/OneByOne.h"
#include "game/enemies/Patrolligpoints.h"
#include "game/enemies/Player_trigger.h"
#include "game/enemies/RcktDstryPrtc.h"
#include "game/enemies/Recover_Health.h"
#include "game/enemies/Tank_Move_Ball_Car.h"
#include "game/enemies/Tank_Move_Ball_Jet.h"
#include "game/enemies/Tank_Move_Ball_Jet1.h"
#include "game/enemies/Tank_Move_Ball_Player.h"
#include "game/enemies/WaterDrown.h"
#include "game/enemies/coin_Enemy.h"
#include "game/enemies/dec_health.h"
#include "game/enemies/destroy_Cube.h"
#include "game/enemies/enemy_trig.h"
#include "game/enemies/iap_truck_move_ball.h"
#include "game/enemies/parical_health.h"
#include "game/enemies/story_can_enem_contr.h"
#include "game/enemies/target_player.h"
#include "game/forms/Transformation.h"
#include "game/forms/Vehicle_Activation.h"
#include "game/forms/detection.h"
#include "game/forms/level_setting.h"
#include "game/forms/map_On.h"
#include "game/forms/pick_script.h"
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
#include "game/menus/SettingsMenu.h"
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
  // The engine's types go in ahead of the game's, so a single call covers both and the caller
  // needs no separate step for the engine.
  engine::RegisterPlatformTypes();
  // The reference matters: entries added to a local copy would be gone when the function returns.
  engine::TypeRegistry& r = engine::TypeRegistry::Global();
  // Classes such as CarOn carry their name in kTypeName, a string apart from the C++ class name,
  // and pair strings with members in Describe. Renaming only the class leaves that string as it
  // was, while changing the string cuts off scene files that still use the old one.
  r.Register<Transformation>();
  r.Register<KillCounter>();
  r.Register<BigEnemyActivation>();
  r.Register<Blast_Trigger>();
  r.Register<BuildingBlast>();
  r.Register<CageDestroy>();
  r.Register<CarHealth_dec>();
  r.Register<Car_BusITSBusDestroy>();
  r.Register<Car_RedishITSCarDestroy>();
  r.Register<Car_TaxiITSCarDestroy>();
  r.Register<Car_Yellow>();
  r.Register<Car_color_Ambulance_Destroy>();
  r.Register<Car_color_Red_Destroy>();
  r.Register<Dec_health_HardEnemies>();
  r.Register<Fire_Reaction>();
  r.Register<Heli_fire_iap>();
  r.Register<IconDestroy>();
  r.Register<Instentiate_Enemy>();
  r.Register<IsTriggerActive>();
  r.Register<Jeep_Move_Ball>();
  r.Register<Jet_Health>();
  r.Register<Key_Active>();
  r.Register<ObjectTrigger>();
  r.Register<OneByOne>();
  r.Register<Patrolligpoints>();
  r.Register<Player_trigger>();
  r.Register<RcktDstryPrtc>();
  r.Register<Recover_Health>();
  r.Register<Tank_Move_Ball_Car>();
  r.Register<Tank_Move_Ball_Jet>();
  // A type of its own beside Tank_Move_Ball_Jet, with its own header: names this close each need
  // their own entry.
  r.Register<Tank_Move_Ball_Jet1>();
  r.Register<Tank_Move_Ball_Player>();
  r.Register<WaterDrown>();
  r.Register<coin_Enemy>();
  r.Register<dec_health>();
  r.Register<destroy_Cube>();
  r.Register<enemy_trig>();
  r.Register<iap_truck_move_ball>();
  r.Register<parical_health>();
  r.Register<story_can_enem_contr>();
  r.Register<target_player>();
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
  r.Register<SettingsMenu>();
  // No header bears this name; the class comes in through one of the others, so removing an
  // include that looks unused can break this entry.
  r.Register<OpenSettings>();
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
  r.Register<BikeTexture>();
  r.Register<detection>();
  r.Register<pick_script>();
  r.Register<Car_Trigger>();
  r.Register<Vehicle_Activation>();
  r.Register<map_On>();
  r.Register<Power_Handler>();
  r.Register<PowersController>();
  // This pick-up and FireFlamePower share RevealAndGo, which accepts the tags "Player", "Player1"
  // and "p2", so vehicles can take them too.
  r.Register<FireBallPower>();
  r.Register<FireFlamePower>();
  // Unlike the two above, this one answers a solid collision and climbs from the collider to its
  // rigid body before testing for "Player"; a vehicle's tag does not pass.
  r.Register<LightPower>();
  r.Register<Snow_Power>();
  r.Register<Jet_PowerHandler>();
  r.Register<move_FireBall>();
  // The guns of the car, the bike and the jet are entered one by one, but their common base
  // TwinGuns is not: it has no kTypeName, and its protected constructor needs two muzzle tags, so
  // it cannot be created by itself.
  r.Register<shoot_handling_car>();
  r.Register<shoot_handling_bike>();
  r.Register<shoot_handling_Jet>();
  // CarOn's Describe also lists tank_shooting and mizzile_shoot as operations, which makes the
  // press handlers available by string as well as the fields.
  r.Register<CarOn>();
  r.Register<PlayerGoli>();
  r.Register<Weapon_handling>();
  // Weapon_handling reads this component from an object tagged "Weapon" as soon as it is touched,
  // so the two types work as a pair. Number picks the weapon: 3 shows Weapon3 and hides the other
  // four, while the default 0 lies outside 1 to 5 and changes no weapon in the hand.
  r.Register<Weapon_Number>();
}

}  // namespace game
