// The kept inputs of the catalogue loaders' fuzz targets, replayed in every build.

#include <gtest/gtest.h>

#include "fuzz/FuzzInputs.h"
#include "fuzz/catalogue_target.h"
#include "fuzz/offline_target.h"
#include "fuzz/promo_data_target.h"
#include "fuzz/slider_target.h"
#include "game/promo/CallForData.h"

namespace fuzzing {
namespace {

// Replays the kept inputs of four loaders through their fuzz targets, then checks that one good
// seed really fills the catalogue's list. A target returns 0 for a document it refuses as well as
// for one it loads, so the replay looks for crashes and stray exceptions, not for content.
TEST(CatalogueFuzzInputs, KeptInputsLoadOrFailCleanlyInEveryLoader) {
  struct Target {
    const char* name;
    int (*run)(const uint8_t*, size_t);
  };
  for (const Target& t : {Target{"catalogue", FuzzCatalogue}, Target{"promo_data", FuzzPromoData},
                          Target{"slider", FuzzSlider}, Target{"offline", FuzzOffline}}) {
    // The name picks the corpus folder, and an empty result fails, so a missing folder cannot pass
    // unnoticed.
    auto inputs = KeptInputs(t.name);
    ASSERT_FALSE(inputs.empty()) << "no corpus for the " << t.name << " target";
    for (const auto& [name, bytes] : inputs) {
      SCOPED_TRACE(std::string(t.name) + "/" + name);
      EXPECT_EQ(t.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
    }
  }
}

TEST(CatalogueFuzzInputs, TheGoodSeedFillsTheListsSoTheFuzzerStartsPastTheParse) {
  for (const auto& [name, bytes] : KeptInputs("catalogue")) {
    if (name != "corpus/ok-three-games.json") continue;
    FuzzCatalogue(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    // The list is static and outlives the target's call; it is checked before the dereference
    // below.
    ASSERT_TRUE(game::CallForData::parseJSON::link.has_value());
    EXPECT_EQ(game::CallForData::parseJSON::link->size(), 3u);
    return;
  }
  FAIL() << "no seed corpus/ok-three-games.json";
}

}  // namespace
}  // namespace fuzzing
