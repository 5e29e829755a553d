/*
 * Loads the offline catalogue and puts its first icon on the promotion button. Start fetches at
 * once when a network is reachable, else looks once more after 2 seconds. Processjson fills the
 * lists, loadCrossPromotion downloads one icon per run and restarts itself, and populateData sets
 * the button after the last one. The members count and countlocal carry the positions between
 * these routines.
 */
#include "game/promo/JsonOffline.h"

#include "game/promo/CatalogueSettings.h"
#include "platform/json/JsonReader.h"
#include "platform/net/WebRequest.h"

namespace game {

using engine::JsonNode;

void JsonOffline::Describe(engine::TypeBuilder<JsonOffline>& t) {
  t.Operation("CrossPromotionClick", &JsonOffline::CrossPromotionClick);
}

bool JsonOffline::Reachable() const {
  return GetWorld().GetServices().GetReachability().GetReachability() != engine::Reachability::NotReachable;
}

void JsonOffline::Start() {
  if (!Reachable()) {
    StartRoutine(CheckForData());
  } else {
    StartRoutine(getData());
    // Set when the fetch starts, not when it succeeds, so a failed request is not repeated.
    DataLoaded = true;
  }
}

Routine JsonOffline::CheckForData() {
  co_await engine::Wait(2);
  if (!Reachable()) co_return;  // no second look while this behaviour lives
  if (!DataLoaded) {
    StartRoutine(getData());
    DataLoaded = true;
  }
}

Routine JsonOffline::getData() {
  co_await engine::Wait(1);
  const std::string url = CatalogueSettings::OfflineCatalogueDocument();
  if (url.empty()) co_return;
  auto request = engine::GetText(*this, url);
  auto www = co_await request;
  if (!www) {
    LogCatalogueError(www.Error());
    co_return;
  }
  try {
    Processjson(*www, url);
  } catch (const engine::JsonError& e) {
    LogCatalogueError(std::string("unusable offline catalogue: ") + e.what());
  }
}

void JsonOffline::Processjson(const std::string& text, const std::string& from) {
  const engine::JsonDocument doc = engine::JsonDocument::Parse(text, from);
  const JsonNode root = doc.Root();
  parsejson = std::make_unique<parseJSON1>();
  parsejson->title = root["title"].ToString();
  const JsonNode games = root["games"];
  for (long long i = 0; i < games.Count(); ++i) {
    parsejson->icon.push_back(games[i]["icon"].ToString());
    parsejson->link.push_back(games[i]["linkofgame"].ToString());
  }
  // loadCrossPromotion reads icon[count] unchecked, so an empty catalogue has to stop here.
  if (parsejson->icon.empty()) return;
  StartRoutine(loadCrossPromotion());
}

Routine JsonOffline::loadCrossPromotion() {
  co_await engine::Wait(0.5);
  auto request = engine::GetPicture(*this, parsejson->icon[count], PromoIcon(false));
  auto www = co_await request;
  parsejson->sprite.push_back(SpriteFromDownload(www, {0, 0}));
  // With three icons count goes 0, 1, 2; after the third download 2 + 1 < 3 is false and
  // populateData takes over.
  if (static_cast<std::size_t>(count) + 1 < parsejson->icon.size()) {
    count += 1;
    StartRoutine(loadCrossPromotion());
  } else {
    StartRoutine(populateData());
  }
}

Routine JsonOffline::populateData() {
  co_await engine::Wait(3);
  PromotionButtonImage(*this).runtimeSprite = parsejson->sprite[countlocal];
  countlocal += 1;
}

void JsonOffline::CrossPromotionClick() {
  if (!parsejson || parsejson->link.empty()) return;  // nothing processed yet
  // Once populateData has run, countlocal is one past the icon shown: it is 1 and link[0] opens.
  // Before that it is 0, and the check avoids index -1.
  GetWorld().GetServices().GetLinkOpener().OpenLink(parsejson->link[countlocal == 0 ? 0 : countlocal - 1]);
}

}  // namespace game
