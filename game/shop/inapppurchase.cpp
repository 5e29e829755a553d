/*
 * Runs a robot shop in which each robot is paired by index with a bike, an animation state and a
 * price. Start shows robot 0; NextItem and PreviousItem check the ends of the list and leave the
 * switch to Show, which sets the buttons and price text from the saved ownership. Buy pays through
 * the shared shop helpers, and Play stores the chosen robot before loading the next scene.
 */
#include "game/shop/inapppurchase.h"

#include "game/shop/ShopItems.h"
#include "game/state/SaveKeys.h"
#include "game/state/SceneNames.h"
#include "platform/anim/Animator.h"

namespace game {

namespace {
constexpr const char* kEquipped = "EQUIPPED";
}

void inapppurchase::Start() {
  LoadingPanel->SetActive(true);
  // The routine waits on its own, so the shop is set up behind the panel during its 3 s.
  StartRoutine(HideLoadingPanel());
  // Only the first robot and bike are switched on here and no others are hidden, so the scene has
  // to start with the rest inactive. Both lists need at least one entry.
  items[0]->SetActive(true);
  bikes[0]->SetActive(true);
  price->text = kEquipped;
  currentItem = 0;
  // Marking robot 0 owned makes Show offer Play rather than Buy when the player pages back to it.
  shop::MarkOwned(Prefs(), *items[0]);
  BuyButton->SetActive(false);
  items[0]->GetComponent<engine::Animator>()->Play(Animations[0]);
}

engine::Routine inapppurchase::HideLoadingPanel() {
  co_await engine::Wait(3.0);
  LoadingPanel->SetActive(false);
}

// The balance is read again on each update, so Buy doesn't need to refresh this text.
void inapppurchase::Update() { TotalCoins->text = std::to_string(Read(Prefs(), keys::Score)); }

void inapppurchase::Show(int from, int to) {
  items[from]->SetActive(false);
  items[to]->SetActive(true);
  bikes[from]->SetActive(false);
  bikes[to]->SetActive(true);
  currentItem = to;
  items[to]->GetComponent<engine::Animator>()->Play(Animations[to]);
  if (shop::IsOwned(Prefs(), *items[to])) {
    PlayButton->SetActive(true);
    BuyButton->SetActive(false);
    price->text = kEquipped;
  } else {
    BuyButton->SetActive(true);
    PlayButton->SetActive(false);
    price->text = std::to_string(Prices[to]);
  }
}

void inapppurchase::NextItem() {
  // With 4 robots, index 3 is the last: 3 + 1 >= 4 returns before Show can index past the lists.
  if (currentItem + 1 >= static_cast<int>(items.size())) return;
  Show(currentItem, currentItem + 1);
}

void inapppurchase::PreviousItem() {
  if (currentItem == 0) return;
  Show(currentItem, currentItem - 1);
}

void inapppurchase::Buy() {
  // A price of 500 against a balance of 300 opens the canvas and leaves the balance and ownership
  // as they were.
  if (!shop::TryBuy(Prefs(), *items[currentItem], Prices[currentItem])) {
    Buy_canvas->SetActive(true);
    return;
  }
  BuyButton->SetActive(false);
  PlayButton->SetActive(true);
  BuyItem = currentItem;
  price->text = kEquipped;
}

void inapppurchase::Play() {
  // BuyItem is the fallback for a shown robot that isn't owned; it is 0, the free robot, unless
  // set otherwise.
  shop::StoreRobotInPlay(Prefs(), shop::IsOwned(Prefs(), *items[currentItem]), currentItem, BuyItem);
  GetWorld().LoadScene(SceneName);
}

void inapppurchase::WatchVideo() { Buy_canvas->SetActive(false); }

void inapppurchase::HideBuy() { Buy_canvas->SetActive(false); }

void inapppurchase::back() { GetWorld().LoadScene(std::string(scenes::LoadingMainMenu)); }

void inapppurchase::Describe(engine::TypeBuilder<inapppurchase>& t) {
  t.Field("items", &inapppurchase::items)
      .Field("bikes", &inapppurchase::bikes)
      .Field("Animations", &inapppurchase::Animations)
      .Field("Prices", &inapppurchase::Prices)
      .Field("price", &inapppurchase::price)
      .Field("TotalCoins", &inapppurchase::TotalCoins)
      .Field("BuyButton", &inapppurchase::BuyButton)
      .Field("PlayButton", &inapppurchase::PlayButton)
      .Field("WatchVideoButton", &inapppurchase::WatchVideoButton)
      .Field("Buy_canvas", &inapppurchase::Buy_canvas)
      .Field("LoadingPanel", &inapppurchase::LoadingPanel)
      .Field("SceneName", &inapppurchase::SceneName)
      .Field("PlayerPreference", &inapppurchase::PlayerPreference)
      .Field("currentItem", &inapppurchase::currentItem)
      .Field("BuyItem", &inapppurchase::BuyItem)
      .Operation("NextItem", &inapppurchase::NextItem)
      .Operation("PreviousItem", &inapppurchase::PreviousItem)
      .Operation("Buy", &inapppurchase::Buy)
      .Operation("Play", &inapppurchase::Play)
      .Operation("WatchVideo", &inapppurchase::WatchVideo)
      .Operation("HideBuy", &inapppurchase::HideBuy)
      .Operation("back", &inapppurchase::back);
}

}  // namespace game
