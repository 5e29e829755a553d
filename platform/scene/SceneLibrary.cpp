/*
 * Turns a scene or template name into a file under the content folder, parses it and hands the
 * JSON to a SceneFileBuilder. Scenes go from Build or BuildFromText into BuildDocumentText;
 * templates go through LoadTemplate, which keeps finished prototypes in the world. The builder
 * holds a reference to this library and calls LoadTemplate again for templates a file names, so
 * loadingTemplates_ carries the chain across nested calls. The build list and the defs tables are
 * read once, on first use, and a fault in them is kept as text for later callers.
 */
#include "platform/scene/SceneLibrary.h"

#include <algorithm>
#include <charconv>

#include "platform/base/Log.h"
#include "platform/base/Text.h"
#include "platform/scene/SceneFileBuilder.h"

namespace engine {

namespace {

SceneBuild Failed(std::string error) {
  SceneBuild out;
  out.error = std::move(error);
  return out;
}

const char* const kPlainNameRule = "letters, digits, _ - . and / between folder steps; no \"..\"";

}  // namespace

// The parameter has been moved from by the time the body runs, so the label is worked out from
// contentDir_.
SceneLibrary::SceneLibrary(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {
  std::filesystem::path p = contentDir_.lexically_normal();
  if (!p.has_filename()) p = p.parent_path();  // "content/" names the folder "content"
  contentLabel_ = p.filename().string();
  // A root such as "/" has no filename even after the step above, so the whole path becomes the
  // label.
  if (contentLabel_.empty()) contentLabel_ = p.string();
}

bool SceneLibrary::IsPlainName(std::string_view name) {
  if (name.empty() || name.size() > 200) return false;
  // Refuses two dots anywhere, so "a..b" fails as well as "../a".
  if (name.find("..") != std::string_view::npos) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
              c == '.' || c == '/';
    if (!ok) return false;
  }
  // Every step between slashes must be a real name: no "", no ".".
  std::size_t start = 0;
  // "/a" gives an empty first step and "a/" an empty last one, so absolute names and trailing
  // slashes are refused here. After a trailing slash start equals the size, which substr still
  // accepts.
  while (true) {
    std::size_t slash = name.find('/', start);
    std::string_view step =
        name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (step.empty() || step == ".") return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

std::string SceneLibrary::Label(const std::string& folder, const std::string& name) const {
  return contentLabel_ + "/" + folder + "/" + name + ".json";
}

void SceneLibrary::Install(World& world) {
  // The lambda holds this library's address, so the object must also not be moved while the world
  // may call the loader.
  world.SetSceneLoader([this](World& w, const std::string& nameOrIndex) { return Build(w, nameOrIndex); });
}

SceneBuild SceneLibrary::Build(World& world, const std::string& nameOrIndex) {
  try {
    std::string name = nameOrIndex;
    // The list is read even for a scene given by name, to find its index. A faulty list is empty,
    // so a named scene still builds, with index -1; only a lookup by index fails.
    const std::vector<std::string>& list = BuildList();
    int index = -1;
    // all_of is true for an empty text, hence the separate check; an empty name goes on to be
    // refused by IsPlainName. A scene named only with digits can be reached through its build
    // index but not by its name.
    bool isIndex = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (isIndex) {
      if (!buildListError_.empty()) return Failed(buildListError_);
      std::size_t i = 0;
      auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), i);
      // A number too large for size_t comes back as an error in ec. With two scenes listed, "1" is
      // the last index that passes and "2" is refused; "01" reads as 1.
      if (ec != std::errc{} || end != name.data() + name.size() || i >= list.size()) {
        return Failed(contentLabel_ + "/build.json: no scene at build index " + Quote(nameOrIndex) + " (the list has " +
                      std::to_string(list.size()) + (list.size() == 1 ? " scene)" : " scenes)"));
      }
      name = list[i];
      index = static_cast<int>(i);
    } else if (auto it = std::find(list.begin(), list.end(), name); it != list.end()) {
      // If the list names a scene twice, the lower index is reported.
      index = static_cast<int>(it - list.begin());
    }
    // Must come before the path is put together below, since this check keeps the name inside the
    // scenes folder.
    if (!IsPlainName(name)) {
      return Failed("scene name " + Quote(name) + " is not a plain name (" + kPlainNameRule + ")");
    }
    std::string label = Label("scenes", name);
    std::string text, error;
    if (!ReadContentFile(contentDir_ / "scenes" / (name + ".json"), label, text, error)) return Failed(error);
    return BuildDocumentText(world, text, label, name, index);
  } catch (const std::exception& e) {
    return Failed("scene " + Quote(nameOrIndex) + ": " + e.what());
  } catch (...) {
    return Failed("scene " + Quote(nameOrIndex) + ": an unknown fault");
  }
}

SceneBuild SceneLibrary::BuildFromText(World& world, std::string_view json, const std::string& fileLabel) {
  try {
    // The stem drops folders: "content/scenes/A/B.json" gives the name "B", while Build would keep
    // "A/B". The index -1 marks a scene without a place in the build list.
    return BuildDocumentText(world, json, fileLabel, std::filesystem::path(fileLabel).stem().string(), -1);
  } catch (const std::exception& e) {
    return Failed(fileLabel + ": " + e.what());
  } catch (...) {
    return Failed(fileLabel + ": an unknown fault");
  }
}

SceneBuild SceneLibrary::BuildDocumentText(World& world, std::string_view text, const std::string& label,
                                           std::string name, int buildIndex) {
  SceneBuild out;
  // Name and index are set first, so a result that fails further down still says which scene it
  // was.
  out.name = std::move(name);
  out.buildIndex = buildIndex;
  nlohmann::json doc;
  if (!ParseContentJson(text, label, doc, out.error)) return out;
  // A fault in any defs table stops every scene built here, even one that uses no table.
  if (!DefsError().empty()) {
    out.error = DefsError();
    return out;
  }
  SceneFileBuilder builder(*this, world, label);
  if (!builder.BuildScene(doc, out.roots)) {
    // Drops the roots built before the fault, so an error never comes with half a scene.
    out.roots.clear();
    out.error = builder.ErrorText();
  }
  return out;
}

GameObject* SceneLibrary::LoadTemplate(World& world, const std::string& name, std::string& error) {
  return LoadTemplate(world, name, nlohmann::json::object(), error);
}

GameObject* SceneLibrary::LoadTemplate(World& world, const std::string& name, const nlohmann::json& params,
                                       std::string& error) {
  try {
    // An object's keys are kept sorted, so the same values written in another order give the same
    // key. The "{" that starts the dumped values is not allowed in a plain name, so such a key
    // cannot equal a bare name.
    const std::string key = params.empty() ? name : name + params.dump();
    if (GameObject* stored = world.FindTemplate(key)) return stored;
    if (!IsPlainName(name)) {
      error = "template name " + Quote(name) + " is not a plain name (" + kPlainNameRule + ")";
      return nullptr;
    }
    std::string label = Label("templates", name);
    // Compares names, not keys, so a template that reaches itself with other params is refused
    // too. The store lookup above cannot catch this, as a prototype is stored only once it is
    // complete. If A holds B and B holds A, the text reads "A -> B -> A".
    if (std::find(loadingTemplates_.begin(), loadingTemplates_.end(), name) != loadingTemplates_.end()) {
      std::string chain;
      for (const std::string& t : loadingTemplates_) chain += t + " -> ";
      error = label + ": template " + name + " contains itself (" + chain + name + ")";
      return nullptr;
    }
    // Each nested template adds another LoadTemplate and builder to the call stack, so this bounds
    // the recursion.
    if (loadingTemplates_.size() >= SceneLimits::kMaxTemplateChain) {
      error = label + ": templates nest more than " + std::to_string(SceneLimits::kMaxTemplateChain) + " deep";
      return nullptr;
    }
    std::string text;
    if (!ReadContentFile(contentDir_ / "templates" / (name + ".json"), label, text, error)) return nullptr;
    nlohmann::json doc;
    if (!ParseContentJson(text, label, doc, error)) return nullptr;

    struct Chain {  // the chain is this call's own, whichever way it returns
      std::vector<std::string>& names;
      ~Chain() { names.pop_back(); }
    };
    // The guard must follow the push directly: if push_back throws there is no guard yet and
    // nothing to pop, and afterwards each push has exactly one pop.
    loadingTemplates_.push_back(name);
    Chain chain{loadingTemplates_};
    SceneFileBuilder builder(*this, world, label);
    std::unique_ptr<GameObject> root = builder.BuildTemplate(doc, params);
    if (!root) {
      error = builder.ErrorText();
      return nullptr;
    }
    // Only a finished root is stored, so a failed load leaves nothing behind and a later call
    // reads the file again.
    return &world.StoreTemplate(key, std::move(root));
  } catch (const std::exception& e) {
    error = "template " + Quote(name) + ": " + e.what();
  } catch (...) {
    error = "template " + Quote(name) + ": an unknown fault";
  }
  return nullptr;
}

const LoopScopePtr& SceneLibrary::Defs() {
  if (!defs_) ReadDefs();
  return *defs_;
}

// Starts the read itself, so it gives the right answer whether or not Defs was called before.
const std::string& SceneLibrary::DefsError() {
  if (!defs_) ReadDefs();
  return defsError_;
}

void SceneLibrary::ReadDefs() {
  // Filled before any work, so that a missing folder or a fault also counts as read and is not
  // tried again. Every early return leaves the pointer inside null.
  defs_.emplace();
  namespace fs = std::filesystem;
  const fs::path folder = contentDir_ / "defs";
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  // The order of a directory listing is unspecified; sorting fixes the order of the scope chain
  // and which fault is reported first.
  std::sort(files.begin(), files.end());
  LoopScopePtr scope;
  for (const fs::path& file : files) {
    const std::string name = file.stem().string();
    const std::string label = contentLabel_ + "/defs/" + file.filename().string();
    if (!IsVariableName(name)) {
      defsError_ = label + ": a table's file name must be a name (letters, digits, _)";
      Log::Error(defsError_);
      return;
    }
    std::string text, error;
    auto table = std::make_shared<nlohmann::json>();
    if (!ReadContentFile(file, label, text, error) || !ParseContentJson(text, label, *table, error)) {
      defsError_ = error;
      Log::Error(defsError_);
      return;
    }
    // Each scope links to the one made before it: with a.json and b.json, b links to a and a to
    // null. The last one is published only after the loop, so one bad file means no tables at all.
    scope = std::make_shared<const LoopScope>(LoopScope{name, 0, scope, std::move(table)});
  }
  *defs_ = std::move(scope);
}

const std::vector<std::string>& SceneLibrary::BuildList() {
  if (!buildList_) ReadBuildList();
  return *buildList_;
}

const std::string& SceneLibrary::BuildListError() {
  if (!buildList_) ReadBuildList();
  return buildListError_;
}

void SceneLibrary::ReadBuildList() {
  // Marks the list as read before anything can fail, so the file is tried once and a fault is
  // logged once.
  buildList_.emplace();
  std::filesystem::path path = contentDir_ / "build.json";
  std::string label = contentLabel_ + "/build.json";
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;  // no list: no scene has a build index

  std::string text, error;
  nlohmann::json doc;
  auto fail = [&](std::string why) {
    // Entries before the bad one are already in the list; they go too, so no index resolves
    // against half a list.
    buildList_->clear();
    buildListError_ = std::move(why);
    Log::Error(buildListError_);
  };
  if (!ReadContentFile(path, label, text, error) || !ParseContentJson(text, label, doc, error)) return fail(error);
  const char* usage = ": expects {\"scenes\": [\"SceneName\", ...]}";
  // The order matters: the type is checked before the key, and the key before doc["scenes"], which
  // would add a missing key to a non-const object.
  if (!doc.is_object() || doc.size() != 1 || !doc.contains("scenes") || !doc["scenes"].is_array()) {
    return fail(label + usage);
  }
  const nlohmann::json& scenes = doc["scenes"];
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    if (!scenes[i].is_string() || !IsPlainName(scenes[i].get_ref<const std::string&>())) {
      return fail(label + ": scenes: entry " + std::to_string(i) + ": expects a scene name (" + kPlainNameRule + ")");
    }
    buildList_->push_back(scenes[i].get<std::string>());
  }
}

}  // namespace engine
