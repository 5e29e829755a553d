#pragma once
// Loads a whole content folder as the game would (every scene of the build list and every
// template file) and reports what is wrong with it, each fault naming its file, object and
// field. The loader's own faults (a reference that does not resolve, a binding to an operation
// that does not exist, a picture no file holds, a key written twice) come first; rules added by
// the game look at the loaded objects for what only the game knows (lists per robot or level,
// level targets, start points, triggers and tags). Used by `formshift check-content`.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace engine {

/// One fault. `Key()` names it without its message, so a list of known faults stays true while
/// a count in the message changes.
struct ContentFault {
  std::string rule;     // "load", "unplaced", ...
  std::string file;     // "content/scenes/GamePlay.json"
  std::string object;   // the object's path in the file; may be empty
  std::string field;    // "vGameController.Levels", or a type's name; may be empty
  std::string message;  // what is wrong, for people

  /// "rule: file: object: field", the parts that are empty left out.
  std::string Key() const;
  /// "file: object O: field F: message [rule]".
  std::string Text() const;
  bool operator<(const ContentFault& o) const { return Key() < o.Key() || (Key() == o.Key() && message < o.message); }
};

/// A file of the folder that loaded.
struct ContentFile {
  std::string name;   // "GamePlay", "Combat/Bullet1"
  std::string label;  // "content/scenes/GamePlay.json"
  bool scene = false;
  std::vector<GameObject*> roots;  // a scene's roots, or a template's one prototype
};

/// What the rules look at: the files that loaded, owned by the check for its run.
struct LoadedContent {
  World* world = nullptr;
  std::filesystem::path dir;
  std::string dirLabel;                        // "content"
  std::vector<ContentFile> scenes;             // the build list's, in build order
  std::vector<ContentFile> templates;          // every template file, by name
  std::vector<const ContentFile*> reachable;   // the scenes, and templates their fields spawn (transitively)
  /// For each scene: itself first, then the templates its fields spawn (transitively).
  std::map<const ContentFile*, std::vector<const ContentFile*>> reachableFrom;
  std::set<std::string> registeredTypes;       // every type that can be created by name

  /// Every object of the file, inactive ones too, parents before children.
  static void ForEachObject(const ContentFile& file, const std::function<void(GameObject&)>& visit);
};

using ContentRule = std::function<void(const LoadedContent&, std::vector<ContentFault>&)>;

class ContentCheck {
 public:
  /// `contentDir` holds build.json, scenes/ and templates/. The check sets the engine's content
  /// root to it for the run (picture and file paths are checked against it).
  explicit ContentCheck(std::filesystem::path contentDir);
  ~ContentCheck();

  /// A rule run after everything loaded, in the order added.
  void AddRule(ContentRule rule);

  /// Loads and checks; the faults sorted by key. Never throws.
  std::vector<ContentFault> Run();

  /// After Run: what loaded (for summaries).
  const LoadedContent& Loaded() const { return loaded_; }

 private:
  void LoadAll(std::vector<ContentFault>& faults);
  void FindReachable();

  std::filesystem::path dir_;
  std::vector<ContentRule> rules_;
  std::unique_ptr<World> world_;
  std::vector<SceneBuild> builds_;
  LoadedContent loaded_;
};

/// The registered types placed in no reachable file, unless content/unplaced-behaviours.txt
/// lists them with the reason ("TypeName -- why"); a listed type that is placed, unknown or
/// without a reason is a fault too.
ContentRule UnplacedTypesRule();

/// A list of faults known and allowed for now: one key a line, then " -- " and the reason.
/// Blank lines and lines starting with '#' are skipped.
class KnownFaults {
 public:
  /// False with `error` set when the file cannot be read or a line has no reason.
  bool Read(const std::filesystem::path& file, std::string& error);
  bool Contains(const std::string& key) const { return reasons_.count(key) != 0; }
  /// The keys of the list that no fault of `faults` has: the list is out of date there.
  std::vector<std::string> Stale(const std::vector<ContentFault>& faults) const;

 private:
  std::map<std::string, std::string> reasons_;
};

}  // namespace engine
