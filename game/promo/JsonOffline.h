#pragma once
// A promotion button fed by the offline catalogue: once a network is there it fetches the
// document, downloads every icon one after another and puts the first on the button. Nothing is
// kept across scene loads.

#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/ui/Sprite.h"

namespace game {

using engine::List;
using engine::Routine;
using engine::SpriteRef;

/// The offline catalogue's lists, owned by the JsonOffline that read them.
class parseJSON1 {
 public:
  std::string title;
  List<std::string> icon;
  List<std::string> link;
  List<SpriteRef> sprite;
};

class JsonOffline : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "JsonOffline";

  void Start() override;
  void CrossPromotionClick();

  /// The lists read so far; null until a document has been processed.
  const parseJSON1* GetParsed() const { return parsejson.get(); }

  /// Reads the document as a download brought it; JsonError when it is unusable. Public for
  /// the fuzz targets.
  void Processjson(const std::string& text, const std::string& from);
  static void Describe(engine::TypeBuilder<JsonOffline>& t);

 private:
  bool Reachable() const;
  Routine CheckForData();
  Routine getData();
  Routine loadCrossPromotion();
  Routine populateData();

  int count = 0;       // the icon being downloaded
  int countlocal = 0;  // the icon the button shows next
  std::unique_ptr<parseJSON1> parsejson;
  bool DataLoaded = false;
};

}  // namespace game
