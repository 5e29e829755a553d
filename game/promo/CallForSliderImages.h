#pragma once
// The menu's promotion slider: fetches the catalogue on its own, downloads the other games' wide
// pictures, and switches the slider on once they are all in.

#include <optional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/json/JsonReader.h"
#include "platform/ui/Sprite.h"

namespace game {

using engine::GameObject;
using engine::List;
using engine::Ref;
using engine::Routine;
using engine::SpriteRef;

class CallForSliderImages : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "CallForSliderImages";

  /// Run-wide, independent of CallForData::Fetched.
  static bool Fetched;

  class parseJSON {
   public:
    static std::optional<List<std::string>> BackImageLink;
    static std::optional<List<SpriteRef>> BackImages;
  };

  Ref<GameObject> CrossPromotionSlider;
  Ref<GameObject> JsonHandlerScript;  // carries the slider's JsonScrollHandler, disabled
  std::string CurrentAppPackageName;

  void Start() override;

  /// Reads the document as a download brought it; JsonError when it is unusable. Public for
  /// the fuzz targets.
  void Processjson(const std::string& text, const std::string& from);
  static void Describe(engine::TypeBuilder<CallForSliderImages>& t);

 private:
  Routine FetchData();
  Routine LoadPictures();
  void ShowSlider();

  engine::JsonDocument jsonvale;
  bool DataDone = false;
};

}  // namespace game
