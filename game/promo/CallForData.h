#pragma once
// The main menu's catalogue of the maker's other games: fetched once per run, its lists kept in
// run-wide statics (they outlive the menu scene), its pictures downloaded by two pipelines side
// by side, and the promotion objects switched on when their pictures are in.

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

class CallForData : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "CallForData";

  /// True once a catalogue has been fetched and processed in this run.
  static bool Fetched;

  /// The catalogue lists. Position i of each belongs to the i-th other-game entry; absent (no
  /// list at all) until a document has been processed in this run.
  class parseJSON {
   public:
    static std::optional<List<std::string>> icon;
    static std::optional<List<std::string>> link;
    static std::optional<List<std::string>> BackImageLink;
    static std::optional<List<SpriteRef>> IconImages;
    static std::optional<List<SpriteRef>> BackImages;
  };

  Ref<GameObject> CPShort;
  Ref<GameObject> CrossPromotionScroller;
  Ref<GameObject> JSONHandler;  // carries the more-games panel's JsonScrollHandler, disabled
  std::string CurrentAppPackageName;

  void Start() override;
  void hidePanel();

  /// Reads the document and fills the lists, starting each picture pipeline as its list is
  /// ready; JsonError when the document is unusable, with the lists as far as they got.
  /// Public for the benchmark.
  void Processjson(const std::string& text, const std::string& from);

  static void Describe(engine::TypeBuilder<CallForData>& t);

 private:
  Routine FetchData();
  Routine CallConvertToSprite();
  Routine ConvertToSpriteBackImage();
  Routine CallIconConvertToSprite();
  Routine ConvertToSprite();
  void ShowPanel();

  engine::JsonDocument jsonvale;
  bool BackImagesDone = false;
  bool IconImagesDone = false;
};

}  // namespace game
