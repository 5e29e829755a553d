/*
 * Loads a whole content folder into one World and reports what is wrong with it as a sorted list
 * of faults. Run first loads the scenes of the build list and every template file, then works out
 * which templates each scene can reach, and only then calls the rules, which read the result from
 * loaded_. That result holds raw pointers, to objects and to its own file entries, so its lists
 * must not change once reachability is worked out. KnownFaults matches the faults by key against a
 * written list of accepted ones.
 */
#include "platform/scene/ContentCheck.h"

#include <algorithm>
#include <fstream>

#include "platform/base/Text.h"
#include "platform/core/ContentRoot.h"
#include "platform/core/Reflection.h"
#include "platform/scene/SceneLibrary.h"

namespace engine {

namespace fs = std::filesystem;

// The identity of a fault, used for dropping duplicates and for the known list. The message is
// left out, so rewording it or a line number inside it does not make a new fault. Empty parts are
// skipped: "unplaced: content/build.json: Door".
std::string ContentFault::Key() const {
  std::string key = rule + ": " + file;
  if (!object.empty()) key += ": " + object;
  if (!field.empty()) key += ": " + field;
  return key;
}

std::string ContentFault::Text() const {
  std::string text = file;
  if (!object.empty()) text += ": object " + object;
  if (!field.empty()) text += ": " + field;
  return text + ": " + message + " [" + rule + "]";
}

// Visits each root and everything under it, a parent before its children.
void LoadedContent::ForEachObject(const ContentFile& file, const std::function<void(GameObject&)>& visit) {
  std::function<void(GameObject&)> walk = [&](GameObject& o) {
    visit(o);
    for (const auto& child : o.Children()) walk(*child);
  };
  for (GameObject* root : file.roots) walk(*root);
}

namespace {

// Returns a view into `text`, which must outlive it. For "  ab " the first and last kept positions
// are 2 and 3, so the length is 3 - 2 + 1 = 2.
std::string_view Trim(std::string_view text) {
  const char* blank = " \t\r\n";
  std::size_t first = text.find_first_not_of(blank);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blank) - first + 1);
}

// "content/scenes/X.json: object A/B: component T: field f: why" -> file, object and the rest.
ContentFault LoadFault(const std::string& line, const std::string& fallbackFile) {
  // The example above splits into file "content/scenes/X.json", object "A/B" and field "component
  // T: field f: why". A line that names no .json file keeps the fallback, and one without an
  // object goes into the field whole.
  ContentFault fault;
  fault.rule = "load";
  fault.file = fallbackFile;
  std::string rest = line;
  if (auto colon = rest.find(".json: "); colon != std::string::npos) {
    // The 5 keeps ".json" in the file name; the 7 below also skips the colon and space.
    fault.file = rest.substr(0, colon + 5);
    rest = rest.substr(colon + 7);
  }
  if (rest.rfind("object ", 0) == 0) {
    auto end = rest.find(": ");
    fault.object = rest.substr(7, end == std::string::npos ? std::string::npos : end - 7);
    rest = end == std::string::npos ? "" : rest.substr(end + 2);
  }
  // The key keeps what the fault is about, without numbers that a fix elsewhere could change.
  fault.field = rest;
  fault.message = "does not load";
  return fault;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // Empty lines are dropped: "a\n\nb" gives "a" and "b", and an empty text gives nothing.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// Goes down into nested lists and skips references with no prototype. The same prototype may be
// added more than once; FindReachable copes with repeats.
void CollectTemplates(const Value& value, std::vector<GameObject*>& out) {
  if (const TemplateValue* t = value.As<TemplateValue>(); t && t->prototype) out.push_back(t->prototype);
  if (const ValueList* list = value.As<ValueList>()) {
    for (const Value& item : *list) CollectTemplates(item, out);
  }
}

bool HoldsTemplates(const FieldInfo& field) {
  if (field.kind == FieldKind::Template) return true;
  return field.kind == FieldKind::List && std::find(field.elements.begin(), field.elements.end(), FieldKind::Template) !=
                                              field.elements.end();
}

}  // namespace

ContentCheck::ContentCheck(fs::path contentDir) : dir_(std::move(contentDir)) {}
ContentCheck::~ContentCheck() = default;

void ContentCheck::AddRule(ContentRule rule) { rules_.push_back(std::move(rule)); }

std::vector<ContentFault> ContentCheck::Run() {
  std::vector<ContentFault> faults;
  // An exception becomes a fault of its own, so those found before it are still reported. The
  // rules after the one that threw do not run.
  try {
    LoadAll(faults);
    FindReachable();
    for (const ContentRule& rule : rules_) rule(loaded_, faults);
  } catch (const std::exception& e) {
    faults.push_back({"check", loaded_.dirLabel, "", "", std::string("the check stopped: ") + e.what()});
  }
  // unique only compares neighbours, so the sort must come first to bring equal keys together.
  std::sort(faults.begin(), faults.end());
  faults.erase(std::unique(faults.begin(), faults.end(),
                           [](const ContentFault& a, const ContentFault& b) { return a.Key() == b.Key(); }),
               faults.end());
  return faults;
}

void ContentCheck::LoadAll(std::vector<ContentFault>& faults) {
  ContentRoot::Set(dir_);
  ForgetAssetChecks();  // another folder may have been checked in this process
  // The old builds go before the World they were built in is replaced.
  builds_.clear();
  world_ = std::make_unique<World>();
  loaded_ = LoadedContent{};
  loaded_.world = world_.get();
  loaded_.dir = dir_;
  fs::path p = dir_.lexically_normal();
  // A path ending in a slash has no file name: "content/" becomes "content", which gives the
  // label.
  if (!p.has_filename()) p = p.parent_path();
  loaded_.dirLabel = p.filename().string();
  for (const TypeInfo* type : TypeRegistry::Global().All()) {
    // Types without a create function are left out, so UnplacedTypesRule does not ask for them to
    // be placed.
    if (type->create) loaded_.registeredTypes.insert(type->name);
  }

  SceneLibrary library(dir_);
  const std::string buildLabel = loaded_.dirLabel + "/build.json";
  if (!library.BuildListError().empty()) faults.push_back(LoadFault(library.BuildListError(), buildLabel));
  // Reported only when the list gave no error of its own, so one cause does not show up as two
  // faults.
  if (library.BuildList().empty() && library.BuildListError().empty()) {
    faults.push_back({"load", buildLabel, "", "", "no scenes: the build list is missing or empty"});
  }
  for (const std::string& name : library.BuildList()) {
    const std::string label = loaded_.dirLabel + "/scenes/" + name + ".json";
    SceneBuild build = library.Build(*world_, name);
    if (!build.error.empty()) {
      for (const std::string& line : Lines(build.error)) faults.push_back(LoadFault(line, label));
      // A scene with errors stays out of loaded_.scenes, so the rules do not see it. Types placed
      // only there will then be reported as unplaced too.
      continue;
    }
    ContentFile file{name, label, true, {}};
    // These are raw pointers; moving the build into builds_ below keeps the objects alive for as
    // long as loaded_ refers to them.
    for (const auto& root : build.roots) file.roots.push_back(root.get());
    builds_.push_back(std::move(build));
    loaded_.scenes.push_back(std::move(file));
  }

  // Every template file, whether anything uses it or not: one that does not load is a fault
  // waiting for the first scene that does.
  std::vector<std::string> names;
  std::error_code ec;
  const fs::path templates = dir_ / "templates";
  if (fs::is_directory(templates, ec)) {
    // With the error code passed in, a folder that cannot be read ends the walk instead of
    // throwing.
    for (auto it = fs::recursive_directory_iterator(templates, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
      // The name is the path below templates/ with forward slashes and no extension:
      // templates/props/Crate.json becomes "props/Crate".
      std::string name = it->path().lexically_relative(templates).replace_extension().generic_string();
      names.push_back(name);
    }
  }
  // Directory order is unspecified; sorting makes the templates load in the same order on each
  // run.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    std::string error;
    GameObject* prototype = library.LoadTemplate(*world_, name, error);
    const std::string label = loaded_.dirLabel + "/templates/" + name + ".json";
    if (!prototype) {
      for (const std::string& line : Lines(error)) faults.push_back(LoadFault(line, label));
      continue;
    }
    // A template has exactly one root, its prototype, and FindReachable relies on that to look
    // files up.
    loaded_.templates.push_back({name, label, false, {prototype}});
  }
}

// Follows template references from each scene with a stack of files still to read. If S1 uses A,
// while A and B use each other, S1 reaches S1, A, B. If S2 uses B, it reaches S2, B, A, and the
// combined list is S1, A, B, S2.
void ContentCheck::FindReachable() {
  std::map<const GameObject*, const ContentFile*> templateFiles;
  // Points into loaded_.templates, so that vector must be complete before this runs.
  for (const ContentFile& t : loaded_.templates) templateFiles[t.roots.front()] = &t;
  std::set<const ContentFile*> all;
  for (const ContentFile& scene : loaded_.scenes) {
    std::vector<const ContentFile*>& mine = loaded_.reachableFrom[&scene];
    std::set<const ContentFile*> seen;
    std::vector<const ContentFile*> todo{&scene};
    while (!todo.empty()) {
      const ContentFile* file = todo.back();
      todo.pop_back();
      // `seen` starts afresh for each scene and stops templates that refer to each other from
      // looping. `all` lasts across the scenes and keeps the combined list free of repeats.
      if (!seen.insert(file).second) continue;
      mine.push_back(file);
      if (all.insert(file).second) loaded_.reachable.push_back(file);
      LoadedContent::ForEachObject(*file, [&](GameObject& o) {
        for (const auto& component : o.Components()) {
          for (const FieldInfo& field : component->GetType().fields) {
            // The declared kind is checked first, so getters of fields that cannot hold a template
            // are not called.
            if (!HoldsTemplates(field) || !field.get) continue;
            std::vector<GameObject*> prototypes;
            CollectTemplates(field.get(*component), prototypes);
            for (GameObject* prototype : prototypes) {
              // A prototype that is not the root of a loaded template file is passed over.
              if (auto it = templateFiles.find(prototype); it != templateFiles.end()) todo.push_back(it->second);
            }
          }
        }
      });
    }
  }
}

// --- Types placed nowhere ----------------------------------------------------------------------

ContentRule UnplacedTypesRule() {
  // Compares the registered types with those found on reachable objects and with a list of
  // deliberate exceptions, one "Type -- reason" a line. Without the list file there are simply no
  // exceptions.
  return [](const LoadedContent& content, std::vector<ContentFault>& faults) {
    const std::string listLabel = content.dirLabel + "/unplaced-behaviours.txt";
    std::map<std::string, std::string> deliberate;  // type -> reason
    std::ifstream in(content.dir / "unplaced-behaviours.txt");
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      std::string_view text = Trim(line);
      if (text.empty() || text.front() == '#') continue;
      auto dash = text.find(" -- ");
      std::string type(Trim(text.substr(0, dash)));
      std::string reason = dash == std::string_view::npos ? "" : std::string(Trim(text.substr(dash + 4)));
      if (reason.empty()) {
        // The line number goes into the message, not the field, so the key stays the same when
        // lines above are added or removed.
        faults.push_back({"unplaced-list", listLabel, "", type, "line " + std::to_string(number) +
                                                                     ": give the reason after \" -- \""});
      }
      if (!content.registeredTypes.count(type)) {
        faults.push_back({"unplaced-list", listLabel, "", type, "no registered type has this name"});
      }
      // Recorded even when the reason is missing, so the type is not reported as unplaced on top
      // of that.
      deliberate[type] = reason;
    }

    std::set<std::string> placed;
    // Only reachable files count: a type used in a template that no loaded scene leads to is still
    // unplaced.
    for (const ContentFile* file : content.reachable) {
      LoadedContent::ForEachObject(*file, [&](GameObject& o) {
        for (const auto& component : o.Components()) placed.insert(component->GetType().name);
      });
    }
    for (const std::string& type : content.registeredTypes) {
      const bool isPlaced = placed.count(type) != 0;
      // A listed type is a fault only once it is placed, which keeps the list from going out of
      // date. An unlisted one is a fault while it is not placed.
      if (deliberate.count(type)) {
        if (isPlaced) faults.push_back({"unplaced-list", listLabel, "", type, "is placed now: take it off the list"});
        continue;
      }
      if (!isPlaced) {
        faults.push_back({"unplaced", content.dirLabel + "/build.json", "", type,
                          "registered, but placed in no scene of the build list nor any template they spawn"});
      }
    }
  };
}

// --- Known faults ------------------------------------------------------------------------------

bool KnownFaults::Read(const fs::path& file, std::string& error) {
  // Stops at the first line without a reason; entries read before it stay in reasons_.
  std::ifstream in(file);
  if (!in) {
    error = file.string() + ": cannot be read";
    return false;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::string_view text = Trim(line);
    if (text.empty() || text.front() == '#') continue;
    // Splits at the last " -- ", so a key may contain that mark but a reason may not. A line
    // ending in "--" has lost its trailing space to Trim and so counts as having no reason.
    auto dash = text.rfind(" -- ");
    std::string reason = dash == std::string_view::npos ? "" : std::string(Trim(text.substr(dash + 4)));
    if (reason.empty()) {
      error = file.string() + ": line " + std::to_string(number) + ": give the reason after \" -- \"";
      return false;
    }
    // When a key is listed twice, the later reason replaces the earlier one.
    reasons_[std::string(Trim(text.substr(0, dash)))] = reason;
  }
  return true;
}

// Returns the listed keys that no current fault has, meaning entries that can come off the list.
// `faults` should be the full result of a run, since each key absent from it counts as stale.
std::vector<std::string> KnownFaults::Stale(const std::vector<ContentFault>& faults) const {
  std::set<std::string> keys;
  for (const ContentFault& f : faults) keys.insert(f.Key());
  std::vector<std::string> out;
  for (const auto& [key, reason] : reasons_) {
    if (!keys.count(key)) out.push_back(key);
  }
  return out;
}

}  // namespace engine
