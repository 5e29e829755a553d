/*
 * Turns a parsed scene or template document into trees of detached game objects. BuildScene and
 * BuildTemplate are the ways in: both walk the JSON through BuildObject, which creates or copies
 * one object and hands its child list back to BuildEntries, with BuildEntry unrolling repeats on
 * the way. Component fields are not written during that walk but queued in pending_, and SetFields
 * runs only if the walk recorded no fault. The queue holds raw pointers into the document, so the
 * JSON must stay alive and unchanged until the build returns. Faults, budgets and the queue pile
 * up in members and are not reset between calls, so one builder serves one document.
 */
#include "platform/scene/SceneFileBuilder.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/scene/SceneFileParts.h"
#include "platform/scene/SceneLibrary.h"

namespace engine {

namespace {

using namespace scenefile;

// Any key that BuildObject reads must be listed here too, or it is reported as unknown; the list
// also feeds the spelling suggestions. "repeat" is left out because BuildEntry takes such entries
// aside first. A template's root goes straight to BuildObject, so it cannot be a repeat.
constexpr std::string_view kObjectKeys[] = {"name",  "tag",        "active",   "position", "rotation", "scale",
                                            "components", "children", "instance", "params",   "with"};

bool IsObjectKey(std::string_view key) {
  return std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key) != std::end(kObjectKeys);
}

// Counts the object itself plus its descendants: a root with two children, one of which has a
// child, gives 4.
std::size_t CountTree(const GameObject& o) {
  std::size_t n = 1;
  for (const auto& c : o.Children()) n += CountTree(*c);
  return n;
}

// An instance's entry for a type sets the template's own component of that type when it has one.
Component* ExistingComponent(const GameObject& o, const TypeInfo& type) {
  // Compares type identity first, so a component of exactly the named type wins over whatever the
  // general look-up would pick.
  for (const auto& c : o.Components()) {
    if (&c->GetType() == &type) return c.get();
  }
  // May be null: ReadComponents then adds a new component, while ReadOverrides reports a fault.
  return o.FindComponent(type);
}

}  // namespace

// --- The builder ------------------------------------------------------------------------------

SceneFileBuilder::SceneFileBuilder(SceneLibrary& library, World& world, std::string fileLabel)
    : library_(library), world_(world), file_(std::move(fileLabel)) {}

// Faults past the cap are dropped, and reaching the cap makes Stopped() true, which ends the loops
// that test it. An empty `where` marks a fault of the document as a whole and leaves out that part
// of the message.
void SceneFileBuilder::Fail(const std::string& where, const std::string& what) {
  if (errors_.size() >= SceneLimits::kMaxErrors) return;
  errors_.push_back(file_ + ": " + (where.empty() ? "" : where + ": ") + what);
}

std::string SceneFileBuilder::ErrorText() const {
  std::string out;
  for (const std::string& e : errors_) out += (out.empty() ? "" : "\n") + e;
  // Fail never lets the list grow past the cap, so reaching it is the only sign of an early stop;
  // a file with exactly that many faults gets this line too.
  if (errors_.size() >= SceneLimits::kMaxErrors)
    out += "\n" + file_ + ": (stopped after " + std::to_string(errors_.size()) + " errors)";
  return out;
}

// Callers charge before they create, so a refused object is never made. The limit itself is
// allowed: object 100000 passes and the next one fails. Setting stopped_ as well ends the walk
// after this single fault instead of repeating it for each later entry.
bool SceneFileBuilder::SpendObjects(std::size_t n, const std::string& where) {
  objects_ += n;
  if (objects_ <= SceneLimits::kMaxObjects) return true;
  Fail(where, "the file makes more than " + std::to_string(SceneLimits::kMaxObjects) + " objects");
  stopped_ = true;
  return false;
}

// Bounds the total work where the limit on one repeat cannot: an outer repeat of 2000 steps around
// an inner one of 1000 stays within kMaxRepeat twice, yet asks for over two million steps and is
// stopped here.
bool SceneFileBuilder::SpendExpansion(std::size_t n, const std::string& where) {
  expansion_ += n;
  if (expansion_ <= SceneLimits::kMaxExpansion) return true;
  Fail(where, "the file expands to more than " + std::to_string(SceneLimits::kMaxExpansion) +
                  " repeat steps and list entries");
  stopped_ = true;
  return false;
}

// `roots` is assigned only on full success, so after a failure the caller's vector is as it was.
bool SceneFileBuilder::BuildScene(const Json& doc, std::vector<std::unique_ptr<GameObject>>& roots) {
  if (!doc.is_object()) {
    Fail("", "expects {\"objects\": [...]}");
    return false;
  }
  // An unknown key is recorded but does not end the read, so faults in the objects show up in the
  // same run.
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (it.key() != "objects")
      Fail("", "unknown key " + Quote(it.key()) + " (a scene file holds {\"objects\": [...]})");
  }
  if (const Json* objects = Member(doc, "objects")) {
    BuildEntries(*objects, library_.Defs(), nullptr, "", 0);
  } else {
    Fail("", "missing \"objects\" (a scene file holds {\"objects\": [...]})");
  }
  // Each place in the walk that sets stopped_ also calls Fail, so this test covers a reached limit
  // as well as ordinary faults.
  if (!errors_.empty()) return false;
  SetFields();
  if (!errors_.empty()) return false;
  roots = std::move(roots_);
  return true;
}

std::unique_ptr<GameObject> SceneFileBuilder::BuildTemplate(const Json& doc, const Json& params) {
  // A document with "objects" has the form of a scene, so it is refused even if it also has a
  // name.
  if (!doc.is_object() || doc.contains("objects")) {
    Fail("", "a template file holds one object {\"name\": ...}");
    return nullptr;
  }
  // Each parameter is a variable of the file: the instance's value, else the default.
  LoopScopePtr vars = library_.Defs();
  const Json* defaults = Member(doc, "params");
  if (defaults && !defaults->is_object()) {
    Fail("", "params: expects {\"name\": default, ...}");
    return nullptr;
  }
  // Only parameters that the template declares with a default may be given. All the wrong names
  // are collected before the method gives up.
  for (auto it = params.begin(); it != params.end(); ++it) {
    if (!defaults || !defaults->contains(it.key())) {
      std::vector<std::string> names;
      if (defaults) {
        for (auto d = defaults->begin(); d != defaults->end(); ++d) names.push_back(d.key());
      }
      Fail("", "no parameter " + Quote(it.key()) + Suggest(it.key(), names));
    }
  }
  if (defaults) {
    for (auto it = defaults->begin(); it != defaults->end(); ++it) {
      if (!IsVariableName(it.key())) {
        Fail("", "params: " + Quote(it.key()) + " is not a name (a letter or _, then letters, digits or _)");
        continue;
      }
      // The const operator[] of the JSON library needs the key to exist, hence the contains test
      // first. The value is copied into shared ownership, so the variable does not depend on the
      // lifetime of `params`. With defaults {"hp": 100, "speed": 5} and params {"hp": 250}, hp
      // becomes 250 and speed stays 5.
      auto value = std::make_shared<const Json>(params.contains(it.key()) ? params[it.key()] : *it);
      // Each parameter becomes a new scope wrapped around the one before, with the library's
      // definitions outermost. The number slot is just 0, as the value travels as JSON.
      vars = std::make_shared<const LoopScope>(LoopScope{it.key(), 0, vars, std::move(value)});
    }
  }
  if (!errors_.empty()) return nullptr;
  // Must be set before BuildObject runs: it is what lets the root carry "params" without being an
  // instance.
  buildingTemplate_ = true;
  BuildObject(doc, vars, nullptr, "", 0);
  if (errors_.empty()) SetFields();
  // BuildObject can return null without recording a fault, when an instance finds no template and
  // gets no error text. The root count catches that case.
  if (!errors_.empty() || roots_.size() != 1) return nullptr;
  return std::move(roots_[0]);
}

// --- Pass one: objects and components ---------------------------------------------------------

void SceneFileBuilder::BuildEntries(const Json& list, const LoopScopePtr& vars, GameObject* parent,
                                    const std::string& parentPath, int depth) {
  // A null parent means the list is the document's top level, which is why the message says
  // "objects" there and "children" elsewhere.
  if (!list.is_array()) {
    Fail(parent ? "object " + parentPath : "",
         std::string(parent ? "children" : "objects") + ": expects a list of objects");
    return;
  }
  for (const Json& entry : list) {
    // Tested before each entry, so a reached limit or a full fault list ends all the nested lists
    // quickly.
    if (Stopped()) return;
    BuildEntry(entry, vars, parent, parentPath, depth);
  }
}

void SceneFileBuilder::BuildEntry(const Json& entry, const LoopScopePtr& vars, GameObject* parent,
                                  const std::string& parentPath, int depth) {
  if (!IsRepeat(entry)) {
    BuildObject(entry, vars, parent, parentPath, depth);
    return;
  }
  // The position the next sibling will take, counted from zero: under a parent with two children
  // the entry is called "#2" in messages.
  std::size_t index = parent ? parent->GetChildCount() : roots_.size();
  std::string where = "object " + JoinPath(parentPath, "#" + std::to_string(index));
  // Repeats directly inside repeats recurse here without passing through BuildObject, so they need
  // their own depth check to protect the stack. Each repeat uses up one level: an object in a
  // repeat at depth 3 is built at depth 4.
  if (depth > SceneLimits::kMaxObjectDepth) {
    Fail(where, "objects nest deeper than " + std::to_string(SceneLimits::kMaxObjectDepth) + " levels");
    stopped_ = true;
    return;
  }
  Repeat r;
  std::string error;
  if (!ReadRepeat(entry, vars.get(), "object", r, error)) {
    Fail(where, error);
    return;
  }
  // Safe to dereference only because ReadRepeat fails when the body is absent.
  const Json& body = *Member(entry, "object");
  for (int64_t k = 0; k < r.count && !Stopped(); ++k) {
    // Charged before "when" is looked at, so skipped steps count towards the budget too.
    if (!SpendExpansion(1, where)) return;
    LoopScopePtr inner = StepScope(r, k, vars, error);
    // A null scope alone is not a failure, so the error text decides. A failing step ends the
    // whole repeat, which keeps one bad expression from being reported once per step.
    if (!error.empty()) {
      Fail(where, error);
      return;
    }
    if (inner) BuildEntry(body, inner, parent, parentPath, depth + 1);
  }
}

LoopScopePtr SceneFileBuilder::StepScope(const Repeat& r, int64_t k, const LoopScopePtr& vars, std::string& error) {
  LoopScopePtr inner;
  if (r.rows) {
    // This shared pointer points at row k but shares ownership of the whole list. Queued fields
    // keep their scope, so the rows stay alive after the Repeat is gone, and no row is copied.
    auto row = std::shared_ptr<const Json>(r.rows, &(*r.rows)[static_cast<std::size_t>(k)]);
    inner = std::make_shared<const LoopScope>(LoopScope{r.var, k, vars, std::move(row)});
  } else {
    // With from 3 and to 5 the count is 3, and k = 0, 1, 2 gives the variable 3, 4, 5.
    inner = std::make_shared<const LoopScope>(LoopScope{r.var, r.from + k, vars, nullptr});
  }
  if (!r.when) return inner;
  int64_t keep = 0;
  // Evaluated in the new scope, not the outer one, so the condition can use the repeat's own
  // variable. Any value but 0 keeps the step, negative ones included.
  if (!ReadInteger(*r.when, inner.get(), keep, error)) {
    error = "repeat: when: " + error;
    return nullptr;
  }
  return keep ? inner : nullptr;
}

// Checks and reads the header of one repeat. The entry must already have passed IsRepeat, since
// "repeat" is dereferenced without a test. "when" is only stored here, because its value can
// differ from step to step.
bool SceneFileBuilder::ReadRepeat(const Json& entry, const LoopScope* vars, const char* bodyKey, Repeat& out,
                                  std::string& error) {
  const std::string usage = std::string("expects {\"repeat\": {\"var\": \"i\", \"from\": 1, \"to\": 4}, \"") + bodyKey +
                            "\": ...} or {\"repeat\": {\"var\": \"row\", \"over\": \"table\"}, ...}, with an optional " +
                            "\"when\": \"${expr}\"";
  for (auto it = entry.begin(); it != entry.end(); ++it) {
    if (it.key() != "repeat" && it.key() != bodyKey) {
      error = "repeat: unknown key " + Quote(it.key()) + " (" + usage + ")";
      return false;
    }
  }
  const Json* body = Member(entry, bodyKey);
  const Json& header = *Member(entry, "repeat");
  if (!body || !header.is_object()) {
    error = "repeat: " + usage;
    return false;
  }
  for (auto it = header.begin(); it != header.end(); ++it) {
    if (it.key() != "var" && it.key() != "from" && it.key() != "to" && it.key() != "over" && it.key() != "when") {
      error = "repeat: unknown key " + Quote(it.key()) + " (" + usage + ")";
      return false;
    }
  }
  const Json* var = Member(header, "var");
  const Json* from = Member(header, "from");
  const Json* to = Member(header, "to");
  const Json* over = Member(header, "over");
  out.when = Member(header, "when");
  // Exactly two forms pass: "over" alone, or "from" and "to" together. Mixing them, or giving just
  // one end of the range, is refused.
  if (!var || (over ? (from || to) : (!from || !to))) {
    error = "repeat: " + usage;
    return false;
  }
  if (!var->is_string() || !IsVariableName(var->get_ref<const std::string&>())) {
    error = "repeat: var: expects a name (a letter or _, then letters, digits or _)";
    return false;
  }
  out.var = var->get<std::string>();
  // Only enclosing scopes are searched, so two repeats side by side may both use "i" while one
  // inside the other may not. A template's parameters are in the same chain and clash as well.
  if (LoopScope::FindVariable(vars, out.var)) {
    error = "repeat: var: " + Quote(out.var) + " is already the variable of an outer repeat or a table";
    return false;
  }
  if (over) {
    // A list written here, or a table by name ("levels", "${robots}").
    auto rows = std::make_shared<Json>();
    if (over->is_array()) {
      *rows = *over;
    } else if (over->is_string()) {
      std::string_view expr = over->get_ref<const std::string&>();
      std::string_view inside;
      // Strips the ${} wrapper, so "levels" and "${levels}" name the same table.
      if (IsWholeExpression(expr, inside)) expr = inside;
      if (!EvaluateData(expr, vars, *rows, error)) {
        error = "repeat: over: " + error;
        return false;
      }
    } else {
      error = "repeat: over: expects a list or a table's name";
      return false;
    }
    if (rows->is_object()) {  // a table keyed by name: its rows in order
      // The rows' keys are dropped. The JSON type keeps its keys sorted, so a table written as "b"
      // then "a" yields the row of "a" first, whatever the order in the file.
      Json list = Json::array();
      for (auto& [key, row] : rows->items()) list.push_back(row);
      *rows = std::move(list);
    }
    if (!rows->is_array()) {
      error = "repeat: over: expects a list of rows";
      return false;
    }
    // An empty list is no fault: the count becomes 0 and the repeat makes nothing.
    if (rows->size() > static_cast<std::size_t>(SceneLimits::kMaxRepeat)) {
      error = "repeat: over: more than " + std::to_string(SceneLimits::kMaxRepeat) + " rows";
      return false;
    }
    out.count = static_cast<int64_t>(rows->size());
    out.rows = std::move(rows);
    return true;
  }
  int64_t first, last;
  if (!ReadInteger(*from, vars, first, error)) {
    error = "repeat: from: " + error;
    return false;
  }
  if (!ReadInteger(*to, vars, last, error)) {
    error = "repeat: to: " + error;
    return false;
  }
  out.from = first;
  out.count = 0;
  // Both ends are included. A range that runs backwards, such as from 1 to 0, leaves the count at
  // 0, so a computed end of 0 simply makes nothing.
  if (last >= first) {
    int64_t span;
    // The difference of two far-apart 64-bit numbers can overflow, so it is tested before use.
    // From 1 to 100000 the span is 99999 and the count 100000, which is just allowed; a span equal
    // to the limit would be one step too many.
    if (__builtin_sub_overflow(last, first, &span) || span >= SceneLimits::kMaxRepeat) {
      error = "repeat: from " + std::to_string(first) + " to " + std::to_string(last) + " makes more than " +
              std::to_string(SceneLimits::kMaxRepeat) + " copies";
      return false;
    }
    out.count = span + 1;
  }
  return true;
}

// Up to the point where the object exists, a fault that blocks its creation returns null. After
// that, faults are recorded and reading goes on, so one run reports as many as possible.
GameObject* SceneFileBuilder::BuildObject(const Json& j, const LoopScopePtr& vars, GameObject* parent,
                                          const std::string& parentPath, int depth) {
  // Messages use this index until the name is known, then the path switches to the name.
  std::size_t index = parent ? parent->GetChildCount() : roots_.size();
  std::string path = JoinPath(parentPath, "#" + std::to_string(index));
  if (depth > SceneLimits::kMaxObjectDepth) {
    Fail("object " + path, "objects nest deeper than " + std::to_string(SceneLimits::kMaxObjectDepth) + " levels");
    stopped_ = true;
    return nullptr;
  }
  if (!j.is_object()) {
    Fail("object " + path, "expects an object {\"name\": ...}");
    return nullptr;
  }
  const LoopScope* scope = vars.get();
  std::string error;
  const Json* instance = Member(j, "instance");

  std::string name;
  const Json* nameValue = Member(j, "name");
  if (nameValue) {
    if (!ReadText(*nameValue, scope, name, error)) {
      Fail("object " + path, "name: " + error);
      return nullptr;
    }
    if (name.empty() || name.find('/') != std::string::npos) {
      Fail("object " + path, "name: expects a text without \"/\" (paths are made of names)");
      return nullptr;
    }
    path = JoinPath(parentPath, name);
  } else if (!instance) {
    Fail("object " + path, "name: missing (every object has one)");
    return nullptr;
  }
  std::string where = "object " + path;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!IsObjectKey(it.key())) Fail(where, "unknown key " + Quote(it.key()) + Suggest(it.key(), kObjectKeys));
  }
  // Only the one object that BuildTemplate starts with meets all three conditions; objects further
  // down have a parent.
  const bool templateRoot = buildingTemplate_ && !parent && depth == 0;
  if (Member(j, "with") && !instance) Fail(where, "with: only an instance sets fields inside its copy");
  if (Member(j, "params") && !instance && !templateRoot) {
    Fail(where, "params: only a template's root (defaults) or an instance (values) has them");
  }

  GameObject* object = nullptr;
  if (instance) {
    std::string templateName;
    if (!ReadText(*instance, scope, templateName, error)) {
      Fail(where, "instance: " + error);
      return nullptr;
    }
    Json params = Json::object();
    if (const Json* given = Member(j, "params"); given && !ReadParams(*given, scope, params, error)) {
      Fail(where, error);
      return nullptr;
    }
    GameObject* prototype = TemplateFor(templateName, params, error);
    if (!prototype) {
      if (!error.empty()) Fail(where, "instance " + templateName + ": " + error);
      return nullptr;
    }
    // The copy is charged as a whole before it is made. A template of 5 objects placed by a repeat
    // of 1000 steps uses 5000 of the object budget.
    if (!SpendObjects(CountTree(*prototype), where)) return nullptr;
    // An exception from the copying becomes a fault of this file that names the object, instead of
    // leaving the builder.
    try {
      if (parent) {
        // Into a detached parent the copy stays detached: nothing fires.
        object = &world_.Spawn(*prototype, Vec3{}, Quat{}, parent);
      } else {
        roots_.push_back(World::Clone(*prototype));
        // The raw pointer stays valid while roots_ grows, because the vector moves its owning
        // pointers and not the objects.
        object = roots_.back().get();
      }
    } catch (const std::exception& e) {
      Fail(where, "instance " + templateName + ": " + e.what());
      return nullptr;
    }
    // The template's own placement is the default, relative to the new parent.
    object->GetTransform().SetLocalPosition(prototype->GetTransform().GetLocalPosition());
    object->GetTransform().SetLocalRotation(prototype->GetTransform().GetLocalRotation());
    if (nameValue) {
      object->SetName(name);
    } else {
      // An instance without a name of its own keeps the one from the copy, so messages about it
      // and its children use that name from here on.
      path = JoinPath(parentPath, object->GetName());
      where = "object " + path;
    }
  } else {
    if (!SpendObjects(1, where)) return nullptr;
    if (parent) {
      object = &parent->CreateChild(name);
    } else {
      roots_.push_back(GameObject::CreateDetached(name));
      object = roots_.back().get();
    }
  }

  if (const Json* tag = Member(j, "tag")) {
    std::string t;
    // An unreadable tag and an empty one are refused alike.
    if (!ReadText(*tag, scope, t, error) || t.empty()) {
      Fail(where, "tag: expects a text");
    } else {
      object->SetTag(t);
    }
  }
  if (const Json* active = Member(j, "active")) {
    // Must be a literal true or false; a "${...}" text is refused here, unlike in the name or the
    // tag.
    if (active->is_boolean()) {
      object->SetActive(active->get<bool>());
    } else {
      Fail(where, "active: expects true or false");
    }
  }
  // A key that is absent leaves the current value alone, so an instance keeps its template's
  // placement unless the entry overrides it. `v` serves as scratch space for two keys, and reaches
  // the transform only after a successful read.
  Transform& transform = object->GetTransform();
  Vec3 v;
  if (const Json* p = Member(j, "position")) {
    if (ReadVector(*p, scope, v, error)) {
      transform.SetLocalPosition(v);
    } else {
      Fail(where, "position: " + error);
    }
  }
  if (const Json* r = Member(j, "rotation")) {
    Quat q;
    if (ReadRotation(*r, scope, q, error)) {
      transform.SetLocalRotation(q);
    } else {
      Fail(where, "rotation: " + error);
    }
  }
  if (const Json* s = Member(j, "scale")) {
    if (ReadVector(*s, scope, v, error)) {
      transform.SetLocalScale(v);
    } else {
      Fail(where, "scale: " + error);
    }
  }
  if (const Json* components = Member(j, "components"))
    ReadComponents(*components, vars, *object, where, instance != nullptr);
  // Comes after "components", so an override can reach a component just added there, and before
  // "children", so its paths see the copy's own children and not those listed in this entry.
  if (const Json* with = Member(j, "with"); with && instance) ReadOverrides(*with, vars, *object, where);
  // On an instance these join the copied children: if the copy already has two, the first one
  // listed here is "#2" in messages.
  if (const Json* children = Member(j, "children")) BuildEntries(*children, vars, object, path, depth + 1);
  return object;
}

// Creates or finds the components now and leaves their fields to pass two. A bad entry is reported
// and skipped without stopping the others.
void SceneFileBuilder::ReadComponents(const Json& list, const LoopScopePtr& vars, GameObject& object,
                                      const std::string& where, bool onInstance) {
  if (!list.is_array()) {
    Fail(where, "components: expects a list of {\"type\": ...}");
    return;
  }
  const TypeRegistry& registry = TypeRegistry::Global();
  for (std::size_t i = 0; i < list.size() && !Stopped(); ++i) {
    const Json& entry = list[i];
    std::string at = where + ": component #" + std::to_string(i);
    const Json* typeValue = entry.is_object() ? Member(entry, "type") : nullptr;
    std::string typeName, error;
    if (!typeValue || !ReadText(*typeValue, vars.get(), typeName, error)) {
      Fail(at, "expects {\"type\": \"ComponentName\", field: value, ...}");
      continue;
    }
    const TypeInfo* type = registry.Find(typeName);
    if (!type) {
      std::vector<std::string> known;
      for (const TypeInfo* t : registry.All()) known.push_back(t->name);
      Fail(where + ": component " + Quote(typeName), "unknown component type" + Suggest(typeName, known));
      continue;
    }
    at = where + ": component " + type->name;
    // Only an instance reuses a component. On a plain object each entry calls AddComponent, even
    // if an earlier entry named the same type.
    Component* component = onInstance ? ExistingComponent(object, *type) : nullptr;
    if (!component) {
      // Tested only once no component was found, so an instance's entry may name an abstract type
      // as long as the look-up finds a component for it.
      if (!type->create) {
        Fail(at, "cannot be created (an abstract type)");
        continue;
      }
      component = &object.AddComponent(*type);
    }
    for (auto it = entry.begin(); it != entry.end(); ++it) {
      const std::string& key = it.key();
      if (key == "type") continue;
      // Not one of the type's reflected fields, so it is applied at once and never queued. It
      // takes a literal boolean only.
      if (key == "enabled") {
        if (it->is_boolean()) {
          component->SetEnabled(it->get<bool>());
        } else {
          Fail(at + ": enabled", "expects true or false");
        }
        continue;
      }
      const FieldInfo* field = type->FindField(key);
      if (!field) {
        std::vector<std::string> names{"type", "enabled"};
        for (const FieldInfo& f : type->fields) names.push_back(f.name);
        Fail(at, "unknown field " + Quote(key) + Suggest(key, names));
        continue;
      }
      // Stores where the value sits in the document together with the variables of this step. A
      // body repeated four times queues the same value pointer four times, each with its own
      // scope, and so can give four different results.
      pending_.push_back({component, type, field, &*it, vars});
    }
  }
}

// Each key is split into child path, type and field, then queued like a component's own field. A
// faulty key is reported and the rest are still read.
void SceneFileBuilder::ReadOverrides(const Json& with, const LoopScopePtr& vars, GameObject& copy,
                                     const std::string& where) {
  const char* usage = "expects {\"Child/Type.field\": value, ...} (\"Type.field\" for the copy's own)";
  if (!with.is_object()) {
    Fail(where, std::string("with: ") + usage);
    return;
  }
  for (auto it = with.begin(); it != with.end(); ++it) {
    const std::string& key = it.key();
    const std::string at = where + ": with " + Quote(key);
    // The last dot splits off the field and the last slash before it ends the path.
    // "Arm/Hand/Light.range" has its dot at 14 and its slash at 8, which gives the path
    // "Arm/Hand", the type "Light" and the field "range". A dot inside a child's name does no
    // harm, as in "v1.2/Light.range".
    const std::size_t dot = key.rfind('.');
    const std::size_t slash = key.rfind('/', dot);
    if (dot == std::string::npos || dot == 0 || dot + 1 == key.size() || (slash != std::string::npos && slash > dot)) {
      Fail(at, usage);
      continue;
    }
    const std::string path = slash == std::string::npos ? "" : key.substr(0, slash);
    const std::string typeName = key.substr(slash == std::string::npos ? 0 : slash + 1, dot - (slash == std::string::npos ? 0 : slash + 1));
    const std::string fieldName = key.substr(dot + 1);
    // An empty path means the root of the copy.
    GameObject* target = path.empty() ? &copy : copy.FindChild(path);
    if (!target) {
      Fail(at, "the copy has no child " + Quote(path));
      continue;
    }
    const TypeInfo* type = TypeRegistry::Global().Find(typeName);
    // An unknown type and a missing component both end in the fault below, so `type` is not null
    // from there on. Unlike ReadComponents, nothing is added here.
    Component* component = type ? ExistingComponent(*target, *type) : nullptr;
    if (!component) {
      Fail(at, "the copy's " + (path.empty() ? std::string("root") : path) + " has no component " + Quote(typeName));
      continue;
    }
    // Looked up on the type that the key names, not on the type of the component found.
    const FieldInfo* field = type->FindField(fieldName);
    if (!field) {
      std::vector<std::string> names;
      for (const FieldInfo& f : type->fields) names.push_back(f.name);
      Fail(at, "unknown field " + Quote(fieldName) + Suggest(fieldName, names));
      continue;
    }
    pending_.push_back({component, type, field, &*it, vars});
  }
}

}  // namespace engine
