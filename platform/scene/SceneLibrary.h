#pragma once
// Scene files and templates from the content folder: content/scenes/<Name>.json,
// content/templates/<Name>.json and the build list content/build.json. The file format is
// described in docs/scene-files.md.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/World.h"
#include "platform/scene/Expressions.h"

namespace engine {

class SceneLibrary {
 public:
  /// `contentDir` is the folder holding scenes/, templates/ and build.json.
  explicit SceneLibrary(std::filesystem::path contentDir);

  /// The world's scene loader: a text of digits is a build index, anything else a scene name.
  /// All or nothing: on any fault the build carries the error and no roots, and no component
  /// callback has run. Never throws.
  SceneBuild Build(World& world, const std::string& nameOrIndex);

  /// Makes Build the world's scene loader. This library must outlive the world's use of it.
  void Install(World& world);

  /// Builds a scene from a JSON text; `fileLabel` names it in errors ("content/scenes/X.json")
  /// and its stem is the scene's name. For tests and tools. Never throws.
  SceneBuild BuildFromText(World& world, std::string_view json, const std::string& fileLabel);

  /// The template `name` (content/templates/<name>.json), loaded once into the world's template
  /// store and owned by it; later calls return the stored prototype. nullptr with `error` set
  /// when the name is not a plain name or the file is missing or wrong. Never throws.
  GameObject* LoadTemplate(World& world, const std::string& name, std::string& error);
  /// The template `name` built with `params` over its own "params" defaults; stored once per
  /// name and set of values ("Combat/Bullet{"color":"#1e88e5"}"). No params: LoadTemplate.
  GameObject* LoadTemplate(World& world, const std::string& name, const nlohmann::json& params, std::string& error);

  /// The tables of content/defs/<name>.json, each a variable named after its file for `${}`
  /// and `repeat` ("levels", "robots"); read on first use. Null when there are none; on a fault
  /// DefsError says why.
  const LoopScopePtr& Defs();
  const std::string& DefsError();

  /// The scene names of content/build.json in build order; read on first use, empty when the
  /// file is missing (or wrong: then BuildListError says why).
  const std::vector<std::string>& BuildList();
  const std::string& BuildListError();

  /// True for a name that stays inside the content folder: letters, digits, _ - . and / between
  /// folder steps; no "..", no empty or "." steps, not absolute.
  static bool IsPlainName(std::string_view name);

 private:
  SceneBuild BuildDocumentText(World& world, std::string_view text, const std::string& label, std::string name,
                               int buildIndex);
  std::string Label(const std::string& folder, const std::string& name) const;
  void ReadBuildList();

  std::filesystem::path contentDir_;
  std::string contentLabel_;  // "content": how errors name the folder
  std::optional<std::vector<std::string>> buildList_;
  std::string buildListError_;
  std::vector<std::string> loadingTemplates_;  // the chain of templates being built, outermost first
  std::optional<LoopScopePtr> defs_;
  std::string defsError_;
  void ReadDefs();
};

}  // namespace engine
