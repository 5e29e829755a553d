// Reading the promotion catalogue: a document of 1,000 other games parsed and taken through the
// three passes of the menu's fetch (the picture pipelines it starts are stopped unrun), and the
// parse alone for comparison.

#include <benchmark/benchmark.h>

#include <string>

#include "game/GameTypes.h"
#include "game/promo/CallForData.h"
#include "platform/core/World.h"
#include "platform/json/JsonReader.h"

namespace {

// Builds the JSON by appending text. The first entry has a package name of its own and the advert
// switches, given partly as strings and partly as a number; the games after it carry three
// pictures and a link. CatalogueOf(2) gives an array of three entries, and CatalogueOf(0) is still
// valid JSON, because each comma is written in front of an added game.
std::string CatalogueOf(int games) {
  std::string text =
      "{\"title\": \"Bench\", \"games\": [{\"packagename\": \"com.formshift.game\", \"BannerAd\": \"1\", "
      "\"Interstitial\": 0, \"Slider\": \"1\"}";
  for (int i = 0; i < games; ++i) {
    const std::string n = std::to_string(i);
    text += ",{\"packagename\": \"com.example.game" + n + "\", \"GameName\": \"Game " + n +
            "\", \"icon\": \"http://127.0.0.1:8080/pictures/icon" + n +
            ".png\", \"image\": \"http://127.0.0.1:8080/pictures/image" + n +
            ".png\", \"fullimage\": \"http://127.0.0.1:8080/pictures/full" + n +
            ".png\", \"linkofgame\": \"https://store.example.com/apps/com.example.game" + n + "\"}";
  }
  return text + "]}";
}

void BM_CatalogueParseAndThreePasses(benchmark::State& state) {
  game::RegisterGameTypes();
  engine::World world;
  auto& fetch = world.CreateObject("CatalogueFetch").AddComponent<game::CallForData>();
  // The same text as the package name in the first entry CatalogueOf writes; keep the two in step.
  fetch.CurrentAppPackageName = "com.formshift.game";
  const std::string text = CatalogueOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    fetch.Processjson(text, "bench");
    benchmark::DoNotOptimize(game::CallForData::parseJSON::link->size());
    // Without this, routines started by one iteration would pile up on the component during the
    // next. The stop is part of the measured time.
    fetch.StopAllRoutines();
  }
  // Counts the added games only: 1,000 per iteration for Arg(1000), though the array holds 1,001
  // entries.
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_CatalogueParseAndThreePasses)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_CatalogueParseOnly(benchmark::State& state) {
  const std::string text = CatalogueOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // The document is a local of the loop body, so the time covers freeing it as well as parsing.
    engine::JsonDocument doc = engine::JsonDocument::Parse(text, "bench");
    benchmark::DoNotOptimize(doc.Root()["games"].Count());
  }
}
BENCHMARK(BM_CatalogueParseOnly)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
