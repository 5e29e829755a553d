#pragma once
// The catalogue's four loaders fed any bytes as the document they fetched: each reads it as the
// game does after a download, its lists and pipelines included (no frame runs, so no picture is
// asked for). An unusable document is a JsonError, which the loader's fetch routine logs; any
// other fault is a bug.

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/GameTypes.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/json/JsonReader.h"

namespace fuzzing {

/// The package id the game's own entry carries in the seeds.
inline constexpr const char* kFuzzOwnPackage = "com.formshift.game";

template <class Loader>
int FuzzCatalogueLoader(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    engine::Log::SetEcho(false);
    game::RegisterGameTypes();
    return true;
  }();
  (void)ready;
  engine::World world;
  engine::GameObject& object = world.CreateObject("Loader");
  Loader& loader = object.AddComponent<Loader>();
  if constexpr (requires { loader.CurrentAppPackageName; }) loader.CurrentAppPackageName = kFuzzOwnPackage;
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    loader.Processjson(text, "fuzz.json");
  } catch (const engine::JsonError&) {
  }
  return 0;
}

}  // namespace fuzzing
