#pragma once
// The robot shop variant with bike previews, a loading panel and a preview animation per robot.
// It leaves the time scale alone.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/ui/Widgets.h"

namespace game {

class inapppurchase : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "inapppurchase";

  engine::List<engine::Ref<engine::GameObject>> items;
  engine::List<engine::Ref<engine::GameObject>> bikes;
  engine::List<std::string> Animations;  // the preview state of each robot
  engine::List<int> Prices;
  engine::Ref<engine::Text> price;
  engine::Ref<engine::Text> TotalCoins;
  engine::Ref<engine::GameObject> BuyButton;
  engine::Ref<engine::GameObject> PlayButton;
  engine::Ref<engine::GameObject> WatchVideoButton;  // not used by code
  engine::Ref<engine::GameObject> Buy_canvas;
  engine::Ref<engine::GameObject> LoadingPanel;
  std::string SceneName;
  std::string PlayerPreference;  // not used by code
  int currentItem = 0;
  int BuyItem = 0;

  void Start() override;
  void Update() override;

  void NextItem();
  void PreviousItem();
  void Buy();
  void Play();
  void WatchVideo();
  void HideBuy();
  void back();

  static void Describe(engine::TypeBuilder<inapppurchase>& t);

 private:
  engine::Routine HideLoadingPanel();
  void Show(int from, int to);
};

}  // namespace game
