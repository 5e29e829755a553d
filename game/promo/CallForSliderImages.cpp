/*
 * Fills the promotion slider from its own download of the catalogue. Start shows the slider at
 * once if this run already has a catalogue; otherwise FetchData passes the text to Processjson,
 * which collects the links and starts LoadPictures. The slider comes on after the last picture has
 * been handled. Fetched and both lists are static, so they outlast the object that filled them.
 */
#include "game/promo/CallForSliderImages.h"

#include "game/promo/CatalogueSettings.h"
#include "game/promo/JsonScrollHandler.h"
#include "platform/core/StaticsReset.h"
#include "platform/net/WebRequest.h"

namespace game {

using engine::JsonNode;

bool CallForSliderImages::Fetched = false;
std::optional<List<std::string>> CallForSliderImages::parseJSON::BackImageLink;
std::optional<List<SpriteRef>> CallForSliderImages::parseJSON::BackImages;

// The lists must be cleared in step with Fetched, because Start trusts the flag alone and does not
// look at the lists.
void CallForSliderImages::Describe(engine::TypeBuilder<CallForSliderImages>& t) {
  t.Field("CrossPromotionSlider", &CallForSliderImages::CrossPromotionSlider)
      .Field("JsonHandlerScript", &CallForSliderImages::JsonHandlerScript)
      .Field("CurrentAppPackageName", &CallForSliderImages::CurrentAppPackageName)
      .Static("Fetched", &CallForSliderImages::Fetched);
  // The lists the fetch fills live for the run, as Fetched does.
  engine::ResetWithEachWorld([] {
    parseJSON::BackImageLink.reset();
    parseJSON::BackImages.reset();
  });
}

void CallForSliderImages::Start() {
  DataDone = false;
  if (Fetched) {
    ShowSlider();
    return;
  }
  StartRoutine(FetchData());
}

void CallForSliderImages::ShowSlider() {
  CrossPromotionSlider->SetActive(true);
  JsonHandlerScript->GetComponent<JsonScrollHandler>()->SetEnabled(true);
}

Routine CallForSliderImages::FetchData() {
  return FetchCatalogue(
      *this, [this] { CrossPromotionSlider->SetActive(false); },
      [this](const std::string& text, const std::string& from) { Processjson(text, from); }, &Fetched);
}

// A text that Parse rejects by throwing leaves the earlier lists in place, since they are replaced
// only afterwards.
void CallForSliderImages::Processjson(const std::string& text, const std::string& from) {
  jsonvale = engine::JsonDocument::Parse(text, from);
  const JsonNode root = jsonvale.Root();
  root["title"];
  parseJSON::BackImageLink.emplace();
  parseJSON::BackImages.emplace();
  const JsonNode games = root["games"];
  for (long long i = 0; i < games.Count(); ++i) {
    if (!IsOwnEntry(games[i], CurrentAppPackageName)) parseJSON::BackImageLink->push_back(games[i]["image"].ToString());
  }
  // Set once the link list is complete, because LoadPictures waits on this flag and then walks the
  // list.
  DataDone = true;
  StartRoutine(LoadPictures());
}

Routine CallForSliderImages::LoadPictures() {
  auto done = [this] { return DataDone; };
  co_await engine::Until(done);
  // One download at a time, each adding exactly one sprite, placeholder included: with three links
  // and the second failing, BackImages still has three entries and the third stays at 2.
  for (std::size_t i = 0; i < parseJSON::BackImageLink->size(); ++i) {
    auto request = engine::GetPicture(*this, (*parseJSON::BackImageLink)[i], PromoPicture(false));
    auto www = co_await request;
    parseJSON::BackImages->push_back(SpriteFromDownload(www, {0, 0}));
  }
  ShowSlider();
}

}  // namespace game
