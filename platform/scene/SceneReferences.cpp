// References written in a scene file: names, paths and #N steps, resolved after every object of
// the file exists (so they may point forward); and the templates a file names.

#include "platform/scene/SceneFileBuilder.h"
#include "platform/scene/SceneFileParts.h"
#include "platform/scene/SceneLibrary.h"

namespace engine {

namespace {


bool ParseIndexStep(std::string_view step, std::size_t& index) {
  // Allows one to nine digits after the "#", so the largest index, 999999999, fits a 32-bit size_t
  // and the sum below cannot overflow. "#12" goes 1, then 1 * 10 + 2 = 12. A lone "#" is no index
  // and is looked up as a name.
  if (step.size() < 2 || step.size() > 10 || step[0] != '#') return false;
  index = 0;
  for (char c : step.substr(1)) {
    if (c < '0' || c > '9') return false;
    index = index * 10 + static_cast<std::size_t>(c - '0');
  }
  return true;
}

}  // namespace

GameObject* SceneFileBuilder::Resolve(std::string_view reference, std::string& error) {
  if (reference.empty()) {
    error = "an empty reference (write null for none)";
    return nullptr;
  }
  // The index is built once, on the first reference, so every object must exist by then; one added
  // later would not be found. names_ covers the whole tree, rootNames_ only the roots, where the
  // first root of a name wins. The explicit stack keeps deep trees off the call stack.
  if (!indexed_) {
    indexed_ = true;
    std::vector<GameObject*> stack;
    for (const auto& root : roots_) {
      rootNames_.emplace(root->GetName(), root.get());
      stack.push_back(root.get());
    }
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      auto& entry = names_[o->GetName()];
      // A new entry starts at a count of zero. The pointer is used only when the count ends at
      // one, so the order of the walk does not matter.
      if (entry.second++ == 0) entry.first = o;
      for (const auto& child : o->Children()) stack.push_back(child.get());
    }
  }
  std::size_t index;
  std::string_view rest = reference;
  // "Hud/Hint" splits into first "Hud" and rest "Hint"; "Hud" alone leaves rest empty and isPath
  // false. "Hud/" also leaves rest empty but is still a path, so the loop below reports the empty
  // step.
  std::string_view first = rest.substr(0, rest.find('/'));
  rest = first.size() == rest.size() ? std::string_view{} : rest.substr(first.size() + 1);
  bool isPath = first.size() != reference.size();

  GameObject* at = nullptr;
  if (ParseIndexStep(first, index)) {
    if (index >= roots_.size()) {
      error = "no root object " + std::string(first) + " in this file (" + std::to_string(roots_.size()) + " roots)";
      return nullptr;
    }
    at = roots_[index].get();
  } else if (!isPath) {
    auto it = names_.find(std::string(first));
    if (it == names_.end()) {
      error = "no object named " + Quote(first) + " in this file";
      return nullptr;
    }
    // A bare name may match at any depth, so a duplicate is an error here. Steps of a path instead
    // take the first match among their siblings.
    if (it->second.second > 1) {
      error = std::to_string(it->second.second) + " objects are named " + Quote(first) +
              " in this file: name one by its path (\"Parent/" + std::string(first) + "\")";
      return nullptr;
    }
    return it->second.first;
  } else {
    auto it = rootNames_.find(std::string(first));
    if (it == rootNames_.end()) {
      error = "no root object named " + Quote(first) + " in this file (for " + Quote(reference) + ")";
      return nullptr;
    }
    at = it->second;
  }
  // For "A/B/C" the first round takes step "B" and leaves "C"; the second takes "C" and clears
  // isPath, which ends the loop. A lone "#0" skips it and returns the root itself.
  while (isPath) {
    std::string_view step = rest.substr(0, rest.find('/'));
    isPath = step.size() != rest.size();
    rest = isPath ? rest.substr(step.size() + 1) : std::string_view{};
    GameObject* next = nullptr;
    if (ParseIndexStep(step, index)) {
      // Counts from zero, so "#2" is the third child; an index past the end leaves next null for
      // the error below.
      if (index < at->GetChildCount()) next = at->Children()[index].get();
    } else {
      for (const auto& child : at->Children()) {
        if (child->GetName() == step) {
          next = child.get();
          break;
        }
      }
    }
    if (!next) {
      error = "no object " + Quote(reference) + " in this file: " + at->GetPath() + " has no child " +
              (step.empty()     ? std::string("\"\" (an empty step)")
               : step[0] == '#' ? std::string(step)
                                : Quote(step)) +
              " (" + std::to_string(at->GetChildCount()) + (at->GetChildCount() == 1 ? " child)" : " children)");
      return nullptr;
    }
    at = next;
  }
  return at;
}

GameObject* SceneFileBuilder::TemplateFor(const std::string& name, const Json& params, std::string& error) {
  const std::string key = params.empty() ? name : name + params.dump();
  if (failedTemplates_.count(key)) {
    // A null result with an empty error tells the caller that this failure was already reported.
    error.clear();  // said once already
    return nullptr;
  }
  std::string e;
  GameObject* prototype = library_.LoadTemplate(world_, name, params, e);
  if (!prototype) {
    // The first failure must carry some text, since an empty error means it was already reported.
    if (e.empty()) e = "could not be loaded";
    failedTemplates_.emplace(key, e);
    error = e;
  }
  return prototype;
}

bool SceneFileBuilder::ReadParams(const Json& j, const LoopScope* scope, Json& out, std::string& error) {
  if (!j.is_object()) {
    error = "params: expects {\"name\": value, ...}";
    return false;
  }
  out = Json::object();
  for (auto it = j.begin(); it != j.end(); ++it) {
    // The copy starts as the same string, which SubstituteText needs in order to write its result
    // into it. Values other than strings pass unchanged, and strings inside a nested list or
    // object are not evaluated.
    Json value = *it;
    if (it->is_string()) {
      std::string_view expr;
      const std::string& text = it->get_ref<const std::string&>();
      // A string that is one whole expression has its value replaced by EvaluateData and need not
      // stay a string; other text has its parts filled in and does. Either branch is true on
      // failure.
      if (IsWholeExpression(text, expr) ? !EvaluateData(expr, scope, value, error)
                                        : !SubstituteText(text, scope, value.get_ref<std::string&>(), error)) {
        error = "params: " + it.key() + ": " + error;
        return false;
      }
    }
    out[it.key()] = std::move(value);
  }
  return true;
}

}  // namespace engine
