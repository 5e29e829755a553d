/*
 * Runs a robot shop that pages through robots with a car, jet and bike for each, all matched by
 * index. Paging moves currentItem, then Swap changes the vehicles and ShowOwnership picks between
 * the buy and play controls. LateUpdate derives the coin text, lock and arrows from the current
 * state, so the other methods don't set them. Start slows the world's time scale, and both ways
 * out, Play and back, restore it before loading a scene.
 */
#include "game/shop/inapppurchase11.h"

#include "game/shop/ShopItems.h"
#include "game/shop/animationsetting.h"
#include "game/state/SaveKeys.h"
#include "game/state/SceneNames.h"

namespace game {

namespace {
constexpr engine::Vec3 kFacingPlayer{0, 115, 0};
}

bool inapppurchase11::Owned(int item) const { return shop::IsOwned(Prefs(), *items[item]); }

void inapppurchase11::Start() {
  // currentItem restarts at 0 to match the robot shown below; the lists need at least one entry.
  currentItem = 0;
  items[0]->SetActive(true);
  Car[0]->SetActive(true);
  Jet[0]->SetActive(true);
  Bike[0]->SetActive(true);
  select_txt->GetGameObject().SetActive(true);
  price->GetGameObject().SetActive(false);
  shop::MarkOwned(Prefs(), *items[0]);  // the first robot is owned from the first visit on
  GetWorld().SetTimeScale(kShopTimeScale);
  BuyButton->SetActive(false);
}

void inapppurchase11::LateUpdate() {
  TotalCoins->text = std::to_string(Read(Prefs(), keys::Score));
  // The lock is the opposite of the select text, so showing that text in Buy or ShowOwnership also
  // removes the lock by the next LateUpdate.
  ILock->SetActive(!select_txt->GetGameObject().IsActiveSelf());
  Left_btn->SetActive(currentItem != 0);
  // With 4 robots the right arrow is hidden at index 3, since 3 + 1 equals the size; NextItem
  // checks the same limit itself.
  Right_btn->SetActive(currentItem + 1 != static_cast<int>(items.size()));
}

// Switches the three vehicle lists only; the callers show and turn the robot themselves. Each list
// needs an entry for every robot that can be paged to.
void inapppurchase11::Swap(int from, int to) {
  Car[from]->SetActive(false);
  Car[to]->SetActive(true);
  Jet[from]->SetActive(false);
  Jet[to]->SetActive(true);
  Bike[from]->SetActive(false);
  Bike[to]->SetActive(true);
}

// Reads currentItem, so it has to run after the index has moved. Price and select text are never
// shown together here: one stands for a robot to buy, the other for one already owned.
void inapppurchase11::ShowOwnership() {
  if (Owned(currentItem)) {
    PlayButton->SetActive(true);
    BuyButton->SetActive(false);
    price->GetGameObject().SetActive(false);
    select_txt->GetGameObject().SetActive(true);
  } else {
    BuyButton->SetActive(true);
    PlayButton->SetActive(false);
    price->GetGameObject().SetActive(true);
    price->text = std::to_string(Prices[currentItem]);
    select_txt->GetGameObject().SetActive(false);
  }
}

void inapppurchase11::NextItem() {
  if (currentItem + 1 >= static_cast<int>(items.size())) return;
  const int old = currentItem;
  items[old]->SetActive(false);
  ++currentItem;
  items[currentItem]->SetActive(true);
  // The angles are absolute, so the robot faces the same way on each showing, whatever turn it had
  // before.
  items[currentItem]->GetTransform().SetEulerAngles(kFacingPlayer);
  // A robot shown for the first time starts its own show; see PreviousItem for the way back.
  Swap(old, currentItem);
  ShowOwnership();
}

void inapppurchase11::PreviousItem() {
  if (currentItem == 0) return;
  const int old = currentItem;
  items[old]->SetActive(false);
  --currentItem;
  items[currentItem]->SetActive(true);
  items[currentItem]->GetTransform().SetEulerAngles(kFacingPlayer);
  // Its behaviour started long ago and will not start again: replay the show, clean.
  animationsetting& show = items[currentItem]->GetComponent<animationsetting>().Need();
  // Old effects go first, so that none from an earlier show remains when the replay starts. Need
  // is asked of the robot being returned to, so each robot except the last has to carry an
  // animationsetting.
  show.Destroy_particles();
  show.animationPlay();
  Swap(old, currentItem);
  ShowOwnership();
}

void inapppurchase11::Buy() {
  // TryBuy has already taken the coins and saved the ownership when it returns true; what follows
  // only brings the controls in line with that.
  if (!shop::TryBuy(Prefs(), *items[currentItem], Prices[currentItem])) {
    Buy_canvas->SetActive(true);
    return;
  }
  BuyButton->SetActive(false);
  PlayButton->SetActive(true);
  // Remembered for Play: after buying robot 2 and paging on to an unowned robot 3, the stored
  // robot is 2.
  BuyItem = currentItem;
  select_txt->GetGameObject().SetActive(true);
  price->GetGameObject().SetActive(false);
}

void inapppurchase11::Play() {
  Write(Prefs(), keys::LevelAns, 0);  // level selection opens on its mode chooser
  shop::StoreRobotInPlay(Prefs(), Owned(currentItem), currentItem, BuyItem);
  // The time scale belongs to the world, not to this behaviour, so a new way out of the shop has
  // to reset it as well.
  GetWorld().SetTimeScale(1);
  GetWorld().LoadScene(SceneName);
}

void inapppurchase11::WatchVideo() { Buy_canvas->SetActive(false); }

void inapppurchase11::HideBuy() { Buy_canvas->SetActive(false); }

void inapppurchase11::back() {
  // Leaving by the back button must not leave the menus slowed down.
  GetWorld().SetTimeScale(1);
  GetWorld().LoadScene(std::string(scenes::LoadingMainMenu));
}

void inapppurchase11::Describe(engine::TypeBuilder<inapppurchase11>& t) {
  t.Field("items", &inapppurchase11::items)
      .Field("Car", &inapppurchase11::Car)
      .Field("Jet", &inapppurchase11::Jet)
      .Field("Bike", &inapppurchase11::Bike)
      .Field("Animations", &inapppurchase11::Animations)
      .Field("Prices", &inapppurchase11::Prices)
      .Field("price", &inapppurchase11::price)
      .Field("select_txt", &inapppurchase11::select_txt)
      .Field("TotalCoins", &inapppurchase11::TotalCoins)
      .Field("Left_btn", &inapppurchase11::Left_btn)
      .Field("Right_btn", &inapppurchase11::Right_btn)
      .Field("BuyButton", &inapppurchase11::BuyButton)
      .Field("PlayButton", &inapppurchase11::PlayButton)
      .Field("WatchVideoButton", &inapppurchase11::WatchVideoButton)
      .Field("ILock", &inapppurchase11::ILock)
      .Field("Buy_canvas", &inapppurchase11::Buy_canvas)
      .Field("SceneName", &inapppurchase11::SceneName)
      .Field("currentItem", &inapppurchase11::currentItem)
      .Field("BuyItem", &inapppurchase11::BuyItem)
      .Operation("NextItem", &inapppurchase11::NextItem)
      .Operation("PreviousItem", &inapppurchase11::PreviousItem)
      .Operation("Buy", &inapppurchase11::Buy)
      .Operation("Play", &inapppurchase11::Play)
      .Operation("WatchVideo", &inapppurchase11::WatchVideo)
      .Operation("HideBuy", &inapppurchase11::HideBuy)
      .Operation("back", &inapppurchase11::back);
}

}  // namespace game
