#pragma once
// The robot shop with vehicle previews: paging through the robots, buying one with coins and
// taking the shown (or last bought) robot into play.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/ui/Widgets.h"

namespace game {

class inapppurchase11 : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "inapppurchase11";
  static constexpr float kShopTimeScale = 0.7f;  // the previews run slowed down

  engine::List<engine::Ref<engine::GameObject>> items;  // the robots; a name forms its ownership key
  engine::List<engine::Ref<engine::GameObject>> Car;
  engine::List<engine::Ref<engine::GameObject>> Jet;
  engine::List<engine::Ref<engine::GameObject>> Bike;
  engine::List<std::string> Animations;  // not used here
  engine::List<int> Prices;
  engine::Ref<engine::Text> price;
  engine::Ref<engine::Text> select_txt;
  engine::Ref<engine::Text> TotalCoins;
  engine::Ref<engine::GameObject> Left_btn;
  engine::Ref<engine::GameObject> Right_btn;
  engine::Ref<engine::GameObject> BuyButton;
  engine::Ref<engine::GameObject> PlayButton;
  engine::Ref<engine::GameObject> WatchVideoButton;  // not used by code
  engine::Ref<engine::GameObject> ILock;
  engine::Ref<engine::GameObject> Buy_canvas;
  std::string SceneName;
  int currentItem = 0;
  int BuyItem = 0;

  void Start() override;
  void LateUpdate() override;

  void NextItem();
  void PreviousItem();
  void Buy();
  void Play();
  void WatchVideo();
  void HideBuy();
  void back();

  static void Describe(engine::TypeBuilder<inapppurchase11>& t);

 private:
  bool Owned(int item) const;
  /// Hides the previews of `from`, shows those of `to` turned to face the player.
  void Swap(int from, int to);
  void ShowOwnership();
};

}  // namespace game
