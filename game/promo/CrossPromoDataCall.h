#pragma once
// A second loader for the menu's promotion objects: it fetches the catalogue on its own and
// downloads the pictures one stage after the other (wide pictures, then icons), into lists of
// its own. The panels read CallForData's lists, not these.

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

class CrossPromoDataCall : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "CrossPromoDataCall";

  /// Run-wide, independent of CallForData::Fetched.
  static bool Fetched;

  class parseJSON {
   public:
    static std::optional<List<std::string>> link;
    static std::optional<List<std::string>> BackImageLink;
    static std::optional<List<std::string>> icon;
    static std::optional<List<SpriteRef>> BackImages;
    static std::optional<List<SpriteRef>> IconImages;
  };

  Ref<GameObject> CPShort;
  Ref<GameObject> JSONHandler;
  Ref<GameObject> CrossPromotionScroller;
  std::string CurrentAppPackageName;

  void Start() override;

  /// Reads the document as a download brought it; JsonError when it is unusable. Public for
  /// the fuzz targets.
  void Processjson(const std::string& text, const std::string& from);
  static void Describe(engine::TypeBuilder<CrossPromoDataCall>& t);

 private:
  Routine FetchData();
  Routine StageA();
  Routine StageB();

  engine::JsonDocument jsonvale;
};

}  // namespace game
