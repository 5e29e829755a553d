// The objects that live for the whole run: the first copy stays across loads, later copies go.

#include "game/menus/Dontdestroyonload_sound.h"

#include "game/menus/DontDestroyOnLoad.h"
#include "platform/audio/AudioSource.h"
#include "tests/game/SceneFixture.h"

namespace game {
namespace {

// Objects kept for the whole run are checked in two ways: the music through real scene loads, and
// both keeping behaviours in a bare world. In each, the first copy must survive and a later one
// with the same tag must go.
class KeptForTheRunTest : public testing::SceneFixture {
 protected:
  std::vector<engine::GameObject*> Music() { return world_.FindAllWithTag("Music"); }
};

TEST_F(KeptForTheRunTest, OneMusicObjectPlaysThroughEveryScene) {
  Prefs().SetInt("Tutorial", 1);
  Load("Boot");
  Frames(1);
  ASSERT_EQ(Music().size(), 1u);
  engine::Ref<engine::GameObject> first(Music()[0]);
  for (const char* scene : {"Main_Scene", "LoadingInapp", "Shop", "Main_Scene"}) {
    SCOPED_TRACE(scene);
    world_.LoadScene(scene);
    Frames(2);  // the load, then the duplicate's destruction at the end of that frame
    ASSERT_EQ(world_.GetSceneName(), scene);
    ASSERT_EQ(Music().size(), 1u);
    EXPECT_EQ(Music()[0], first.get()) << "the first copy stays, with its clip still playing";
    EXPECT_TRUE(first->GetComponent<engine::AudioSource>()->IsPlaying());
  }
}

TEST_F(KeptForTheRunTest, EitherBehaviourDestroysALateCopyBeforeItStarts) {
  for (bool sound : {true, false}) {
    SCOPED_TRACE(sound);
    // A fresh world for each behaviour, so the first copy of one round cannot make the other
    // round's first a duplicate.
    engine::World world;
    auto make = [&](const char* name) -> engine::GameObject& {
      // Tag and behaviour are in place before the object joins the world, so the duplicate is
      // already marked for destruction when Adopt returns, before any frame.
      auto detached = engine::GameObject::CreateDetached(name);
      detached->SetTag("Keeper");
      if (sound) {
        detached->AddComponent<Dontdestroyonload_sound>();
      } else {
        detached->AddComponent<DontDestroyOnLoad>();
      }
      return world.Adopt(std::move(detached));
    };
    engine::Ref<engine::GameObject> first(&make("First"));
    world.Frame();
    engine::Ref<engine::GameObject> copy(&make("Copy"));
    EXPECT_TRUE(copy->IsDestroyRequested());
    world.Frame();
    EXPECT_FALSE(copy);
    EXPECT_TRUE(first);
  }
}

}  // namespace
}  // namespace game
