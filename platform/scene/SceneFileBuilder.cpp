#include "platform/scene/SceneFileBuilder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <limits>

#include "platform/core/World.h"
#include "platform/scene/SceneLibrary.h"

namespace engine {

namespace {

using Json = nlohmann::json;

const Json* Member(const Json& j, const char* key) {
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

bool IsRepeat(const Json& j) { return j.is_object() && j.contains("repeat"); }

// Texts from a file go into messages; a megabyte-long key must not make a megabyte-long line.
std::string Quote(std::string_view s) {
  constexpr std::size_t kMax = 80;
  if (s.size() > kMax) return "\"" + std::string(s.substr(0, kMax)) + "...\"";
  return "\"" + std::string(s) + "\"";
}

std::string JoinPath(const std::string& parent, const std::string& step) {
  return parent.empty() ? step : parent + "/" + step;
}

std::size_t EditDistance(std::string_view a, std::string_view b) {
  if (a.size() > 64 || b.size() > 64) return std::numeric_limits<std::size_t>::max();
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      std::size_t up = row[j];
      std::size_t same =
          std::tolower(static_cast<unsigned char>(a[i - 1])) == std::tolower(static_cast<unsigned char>(b[j - 1]));
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[b.size()];
}

// " (did you mean "maxHealth"?)" for a near miss, else nothing.
template <class Names>
std::string Suggest(std::string_view word, const Names& candidates) {
  std::string_view best;
  std::size_t bestDistance = std::max<std::size_t>(2, word.size() / 4) + 1;
  for (const auto& c : candidates) {
    std::size_t d = EditDistance(word, c);
    if (d < bestDistance) {
      bestDistance = d;
      best = c;
    }
  }
  return best.empty() ? "" : " (did you mean " + Quote(best) + "?)";
}

constexpr std::string_view kObjectKeys[] = {"name",  "tag",        "active",   "position", "rotation",
                                            "scale", "components", "children", "instance"};

bool IsObjectKey(std::string_view key) {
  return std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key) != std::end(kObjectKeys);
}

bool ReadText(const Json& j, const LoopScope* scope, std::string& out, std::string& error) {
  if (!j.is_string()) {
    error = "expects a text";
    return false;
  }
  return SubstituteText(j.get_ref<const std::string&>(), scope, out, error);
}

bool ReadInteger(const Json& j, const LoopScope* scope, int64_t& out, std::string& error) {
  if (j.is_number_unsigned()) {
    auto u = j.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
      error = "number out of range";
      return false;
    }
    out = static_cast<int64_t>(u);
    return true;
  }
  if (j.is_number_integer()) {
    out = j.get<int64_t>();
    return true;
  }
  if (j.is_number_float()) {
    double d = j.get<double>();
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e18) {
      out = static_cast<int64_t>(d);
      return true;
    }
  }
  std::string_view expr;
  if (j.is_string() && IsWholeExpression(j.get_ref<const std::string&>(), expr)) {
    return EvaluateExpression(expr, scope, out, error);
  }
  error = "expects a whole number";
  return false;
}

bool ReadNumber(const Json& j, const LoopScope* scope, double& out, std::string& error) {
  if (j.is_number_float()) {
    // Fields and vectors are floats: a number past a float's range has no value there.
    out = j.get<double>();
    if (std::isfinite(out) && std::fabs(out) <= std::numeric_limits<float>::max()) return true;
    error = "number out of range";
    return false;
  }
  int64_t i;
  std::string_view expr;
  if (j.is_number()) {
    if (!ReadInteger(j, scope, i, error)) return false;
  } else if (j.is_string() && IsWholeExpression(j.get_ref<const std::string&>(), expr)) {
    if (!EvaluateExpression(expr, scope, i, error)) return false;
  } else {
    error = "expects a number";
    return false;
  }
  out = static_cast<double>(i);
  return true;
}

bool ReadVector(const Json& j, const LoopScope* scope, Vec3& out, std::string& error) {
  if (!j.is_array() || j.size() != 3) {
    error = "expects [x, y, z]";
    return false;
  }
  double xyz[3];
  for (std::size_t i = 0; i < 3; ++i) {
    if (!ReadNumber(j[i], scope, xyz[i], error)) {
      error = "expects [x, y, z] (" + std::string(i == 0 ? "x" : i == 1 ? "y" : "z") + ": " + error + ")";
      return false;
    }
  }
  out = Vec3(static_cast<float>(xyz[0]), static_cast<float>(xyz[1]), static_cast<float>(xyz[2]));
  return true;
}

// Booleans, whole numbers, numbers and texts go in as they are written; the field's own
// conversion says when the kind is wrong, in the words every other reader of values uses.
bool ReadScalar(FieldKind kind, const Json& j, const LoopScope* scope, Value& out, std::string& error) {
  if (j.is_boolean()) {
    out = Value(j.get<bool>());
    return true;
  }
  if (j.is_number_float()) {
    double d;
    if (!ReadNumber(j, scope, d, error)) return false;
    out = Value(d);
    return true;
  }
  if (j.is_number()) {
    int64_t i;
    if (!ReadInteger(j, scope, i, error)) return false;
    out = Value(i);
    return true;
  }
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    std::string_view expr;
    if (kind != FieldKind::String && IsWholeExpression(s, expr)) {
      int64_t i;
      if (!EvaluateExpression(expr, scope, i, error)) return false;
      out = Value(i);
      return true;
    }
    std::string text;
    if (!SubstituteText(s, scope, text, error)) return false;
    out = Value(std::move(text));
    return true;
  }
  error = "expects " + std::string(FieldKindName(kind));
  return false;
}

std::size_t CountTree(const GameObject& o) {
  std::size_t n = 1;
  for (const auto& c : o.Children()) n += CountTree(*c);
  return n;
}

// An instance's entry for a type sets the template's own component of that type when it has one.
Component* ExistingComponent(const GameObject& o, const TypeInfo& type) {
  for (const auto& c : o.Components()) {
    if (&c->GetType() == &type) return c.get();
  }
  return o.FindComponent(type);
}

bool ParseIndexStep(std::string_view step, std::size_t& index) {
  if (step.size() < 2 || step.size() > 10 || step[0] != '#') return false;
  index = 0;
  for (char c : step.substr(1)) {
    if (c < '0' || c > '9') return false;
    index = index * 10 + static_cast<std::size_t>(c - '0');
  }
  return true;
}

std::string_view ArgKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "no argument";
    case ArgKind::Int: return "a whole number";
    case ArgKind::Float: return "a number";
    case ArgKind::Text: return "a text";
  }
  return "?";
}

// Brackets counted before parsing, so no parser, destructor or reader of ours recurses deeper
// than the limit. Comments and strings are skipped as the parser skips them.
bool WithinJsonDepth(std::string_view text, int maxDepth) {
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\') ++i;
      }
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      i = text.find('\n', i);
      if (i == std::string_view::npos) break;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      i = text.find("*/", i + 2);
      if (i == std::string_view::npos) break;
      ++i;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

}  // namespace

// --- Files ------------------------------------------------------------------------------------

bool ReadContentFile(const std::filesystem::path& path, const std::string& label, std::string& text,
                     std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  if (ec || !fs::exists(status)) {
    error = label + ": no such file";
    return false;
  }
  if (!fs::is_regular_file(status)) {
    error = label + ": not a file";
    return false;
  }
  std::uintmax_t size = fs::file_size(path, ec);
  if (ec) {
    error = label + ": cannot be read";
    return false;
  }
  if (size > SceneLimits::kMaxFileBytes) {
    error = label + ": larger than " + std::to_string(SceneLimits::kMaxFileBytes >> 20) + " MiB";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = label + ": cannot be read";
    return false;
  }
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = label + ": cannot be read";
    return false;
  }
  return true;
}

bool ParseContentJson(std::string_view text, const std::string& label, Json& doc, std::string& error) {
  if (!WithinJsonDepth(text, SceneLimits::kMaxJsonDepth)) {
    error = label + ": nested deeper than " + std::to_string(SceneLimits::kMaxJsonDepth) + " levels";
    return false;
  }
  try {
    doc = Json::parse(text.data(), text.data() + text.size(), nullptr, true, true);
    return true;
  } catch (const Json::exception& e) {
    std::string what = e.what();
    // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." -> from "parse error".
    if (auto close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos) {
      what = what.substr(close + 2);
    }
    error = label + ": " + what;
    return false;
  }
}

// --- The builder ------------------------------------------------------------------------------

SceneFileBuilder::SceneFileBuilder(SceneLibrary& library, World& world, std::string fileLabel)
    : library_(library), world_(world), file_(std::move(fileLabel)) {}

void SceneFileBuilder::Fail(const std::string& where, const std::string& what) {
  if (errors_.size() >= SceneLimits::kMaxErrors) return;
  errors_.push_back(file_ + ": " + (where.empty() ? "" : where + ": ") + what);
}

std::string SceneFileBuilder::ErrorText() const {
  std::string out;
  for (const std::string& e : errors_) out += (out.empty() ? "" : "\n") + e;
  if (errors_.size() >= SceneLimits::kMaxErrors)
    out += "\n" + file_ + ": (stopped after " + std::to_string(errors_.size()) + " errors)";
  return out;
}

bool SceneFileBuilder::SpendObjects(std::size_t n, const std::string& where) {
  objects_ += n;
  if (objects_ <= SceneLimits::kMaxObjects) return true;
  Fail(where, "the file makes more than " + std::to_string(SceneLimits::kMaxObjects) + " objects");
  stopped_ = true;
  return false;
}

bool SceneFileBuilder::SpendExpansion(std::size_t n, const std::string& where) {
  expansion_ += n;
  if (expansion_ <= SceneLimits::kMaxExpansion) return true;
  Fail(where, "the file expands to more than " + std::to_string(SceneLimits::kMaxExpansion) +
                  " repeat steps and list entries");
  stopped_ = true;
  return false;
}

bool SceneFileBuilder::BuildScene(const Json& doc, std::vector<std::unique_ptr<GameObject>>& roots) {
  if (!doc.is_object()) {
    Fail("", "expects {\"objects\": [...]}");
    return false;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (it.key() != "objects")
      Fail("", "unknown key " + Quote(it.key()) + " (a scene file holds {\"objects\": [...]})");
  }
  if (const Json* objects = Member(doc, "objects")) {
    BuildEntries(*objects, nullptr, nullptr, "", 0);
  } else {
    Fail("", "missing \"objects\" (a scene file holds {\"objects\": [...]})");
  }
  if (!errors_.empty()) return false;
  SetFields();
  if (!errors_.empty()) return false;
  roots = std::move(roots_);
  return true;
}

std::unique_ptr<GameObject> SceneFileBuilder::BuildTemplate(const Json& doc) {
  if (!doc.is_object() || doc.contains("objects")) {
    Fail("", "a template file holds one object {\"name\": ...}");
    return nullptr;
  }
  BuildObject(doc, nullptr, nullptr, "", 0);
  if (errors_.empty()) SetFields();
  if (!errors_.empty() || roots_.size() != 1) return nullptr;
  return std::move(roots_[0]);
}

// --- Pass one: objects and components ---------------------------------------------------------

void SceneFileBuilder::BuildEntries(const Json& list, const LoopScopePtr& vars, GameObject* parent,
                                    const std::string& parentPath, int depth) {
  if (!list.is_array()) {
    Fail(parent ? "object " + parentPath : "",
         std::string(parent ? "children" : "objects") + ": expects a list of objects");
    return;
  }
  for (const Json& entry : list) {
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
  std::size_t index = parent ? parent->GetChildCount() : roots_.size();
  std::string where = "object " + JoinPath(parentPath, "#" + std::to_string(index));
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
  const Json& body = *Member(entry, "object");
  for (int64_t k = 0; k < r.count && !Stopped(); ++k) {
    if (!SpendExpansion(1, where)) return;
    auto inner = std::make_shared<const LoopScope>(LoopScope{r.var, r.from + k, vars});
    BuildEntry(body, inner, parent, parentPath, depth + 1);
  }
}

bool SceneFileBuilder::ReadRepeat(const Json& entry, const LoopScope* vars, const char* bodyKey, Repeat& out,
                                  std::string& error) {
  const std::string usage =
      std::string("expects {\"repeat\": {\"var\": \"i\", \"from\": 1, \"to\": 4}, \"") + bodyKey + "\": ...}";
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
    if (it.key() != "var" && it.key() != "from" && it.key() != "to") {
      error = "repeat: unknown key " + Quote(it.key()) + " (" + usage + ")";
      return false;
    }
  }
  const Json* var = Member(header, "var");
  const Json* from = Member(header, "from");
  const Json* to = Member(header, "to");
  if (!var || !from || !to) {
    error = "repeat: " + usage;
    return false;
  }
  if (!var->is_string() || !IsVariableName(var->get_ref<const std::string&>())) {
    error = "repeat: var: expects a name (a letter or _, then letters, digits or _)";
    return false;
  }
  out.var = var->get<std::string>();
  if (LoopScope::Find(vars, out.var)) {
    error = "repeat: var: " + Quote(out.var) + " is already the variable of an outer repeat";
    return false;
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
  if (last >= first) {
    int64_t span;
    if (__builtin_sub_overflow(last, first, &span) || span >= SceneLimits::kMaxRepeat) {
      error = "repeat: from " + std::to_string(first) + " to " + std::to_string(last) + " makes more than " +
              std::to_string(SceneLimits::kMaxRepeat) + " copies";
      return false;
    }
    out.count = span + 1;
  }
  return true;
}

GameObject* SceneFileBuilder::BuildObject(const Json& j, const LoopScopePtr& vars, GameObject* parent,
                                          const std::string& parentPath, int depth) {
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

  GameObject* object = nullptr;
  if (instance) {
    std::string templateName;
    if (!ReadText(*instance, scope, templateName, error)) {
      Fail(where, "instance: " + error);
      return nullptr;
    }
    GameObject* prototype = TemplateFor(templateName, error);
    if (!prototype) {
      if (!error.empty()) Fail(where, "instance " + templateName + ": " + error);
      return nullptr;
    }
    if (!SpendObjects(CountTree(*prototype), where)) return nullptr;
    try {
      if (parent) {
        // Into a detached parent the copy stays detached: nothing fires.
        object = &world_.Spawn(*prototype, Vec3{}, Quat{}, parent);
      } else {
        roots_.push_back(World::Clone(*prototype));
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
    if (!ReadText(*tag, scope, t, error) || t.empty()) {
      Fail(where, "tag: expects a text");
    } else {
      object->SetTag(t);
    }
  }
  if (const Json* active = Member(j, "active")) {
    if (active->is_boolean()) {
      object->SetActive(active->get<bool>());
    } else {
      Fail(where, "active: expects true or false");
    }
  }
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
    if (ReadVector(*r, scope, v, error)) {
      transform.SetLocalRotation(Quat::Euler(v));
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
  if (const Json* children = Member(j, "children")) BuildEntries(*children, vars, object, path, depth + 1);
  return object;
}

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
    Component* component = onInstance ? ExistingComponent(object, *type) : nullptr;
    if (!component) {
      if (!type->create) {
        Fail(at, "cannot be created (an abstract type)");
        continue;
      }
      component = &object.AddComponent(*type);
    }
    for (auto it = entry.begin(); it != entry.end(); ++it) {
      const std::string& key = it.key();
      if (key == "type") continue;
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
      pending_.push_back({component, type, field, &*it, vars});
    }
  }
}

// --- Pass two: field values -------------------------------------------------------------------

void SceneFileBuilder::SetFields() {
  for (const PendingField& p : pending_) {
    if (Stopped()) return;
    Value value;
    std::string error;
    if (Convert(*p.field, p.field->kind, *p.value, p.vars, value, error, 0)) error = p.field->set(*p.component, value);
    if (!error.empty()) {
      Fail("object " + p.component->GetGameObject().GetPath() + ": component " + p.type->name + ": field " +
               p.field->name,
           error);
    }
  }
}

bool SceneFileBuilder::Convert(const FieldInfo& field, FieldKind kind, const Json& j, const LoopScopePtr& vars,
                               Value& out, std::string& error, int depth) {
  const LoopScope* scope = vars.get();
  switch (kind) {
    case FieldKind::Bool:
    case FieldKind::Int:
    case FieldKind::Float:
    case FieldKind::String: return ReadScalar(kind, j, scope, out, error);
    case FieldKind::Vec3: {
      Vec3 v;
      if (!ReadVector(j, scope, v, error)) return false;
      out = Value(v);
      return true;
    }
    case FieldKind::Object:
    case FieldKind::Component: {
      if (j.is_null()) {
        out = Value{};
        return true;
      }
      std::string reference;
      if (!j.is_string()) {
        error = "expects a reference (an object's name or path) or null";
        return false;
      }
      if (!ReadText(j, scope, reference, error)) return false;
      GameObject* target = Resolve(reference, error);
      if (!target) return false;
      out = Value(ObjectValue{target});
      return true;
    }
    case FieldKind::Template: {
      if (j.is_null()) {
        out = Value{};
        return true;
      }
      std::string name;
      if (!j.is_string()) {
        error = "expects a template name or null";
        return false;
      }
      if (!ReadText(j, scope, name, error)) return false;
      GameObject* prototype = TemplateFor(name, error);
      if (!prototype) {
        error =
            error.empty() ? "template " + name + " could not be loaded (see above)" : "template " + name + ": " + error;
        return false;
      }
      out = Value(TemplateValue{prototype, name});
      return true;
    }
    case FieldKind::Binding: return ConvertBinding(j, scope, out, error);
    case FieldKind::Vec2:
    case FieldKind::Quat:
    case FieldKind::Color:
    case FieldKind::Enum:
    case FieldKind::Asset: break;  // not readable from scene files yet
    case FieldKind::List: {
      if (j.is_null()) {
        out = Value{};
        return true;
      }
      if (depth > 0) {
        error = "expects " + std::string(FieldKindName(field.element)) + ", not a list";
        return false;
      }
      std::vector<Item> items;
      if (!ExpandItems(j, vars, items, error, 0)) return false;
      ValueList list;
      list.reserve(items.size());
      for (std::size_t i = 0; i < items.size(); ++i) {
        Value item;
        if (!Convert(field, field.element, *items[i].value, items[i].vars, item, error, depth + 1)) {
          error = "entry " + std::to_string(i) + ": " + error;
          return false;
        }
        list.push_back(std::move(item));
      }
      out = Value(std::move(list));
      return true;
    }
  }
  error = "a field of an unknown kind";
  return false;
}

bool SceneFileBuilder::ExpandItems(const Json& j, const LoopScopePtr& vars, std::vector<Item>& out, std::string& error,
                                   int depth) {
  if (depth > SceneLimits::kMaxObjectDepth) {
    error = "repeats nest deeper than " + std::to_string(SceneLimits::kMaxObjectDepth) + " levels";
    return false;
  }
  if (IsRepeat(j)) {
    Repeat r;
    if (!ReadRepeat(j, vars.get(), "item", r, error)) return false;
    const Json& body = *Member(j, "item");
    for (int64_t k = 0; k < r.count; ++k) {
      if (!SpendExpansion(1, "")) {
        error = "too many list entries";
        return false;
      }
      auto inner = std::make_shared<const LoopScope>(LoopScope{r.var, r.from + k, vars});
      if (IsRepeat(body)) {
        if (!ExpandItems(body, inner, out, error, depth + 1)) return false;
      } else {
        out.push_back({&body, std::move(inner)});
      }
    }
    return true;
  }
  if (!j.is_array()) {
    error = "expects a list [...]";
    return false;
  }
  for (const Json& entry : j) {
    if (IsRepeat(entry)) {
      if (!ExpandItems(entry, vars, out, error, depth + 1)) return false;
    } else {
      if (!SpendExpansion(1, "")) {
        error = "too many list entries";
        return false;
      }
      out.push_back({&entry, vars});
    }
  }
  return true;
}

bool SceneFileBuilder::ConvertBinding(const Json& j, const LoopScope* scope, Value& out, std::string& error) {
  const char* usage = "expects {\"target\": reference, \"call\": \"Class.operation\", \"arg\": optional}";
  if (!j.is_object()) {
    error = usage;
    return false;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() != "target" && it.key() != "call" && it.key() != "arg") {
      error = "unknown key " + Quote(it.key()) + " (" + usage + ")";
      return false;
    }
  }
  const Json* targetValue = Member(j, "target");
  const Json* callValue = Member(j, "call");
  if (!targetValue || !callValue) {
    error = usage;
    return false;
  }
  std::string reference, call;
  if (!ReadText(*targetValue, scope, reference, error)) {
    error = "target: expects a reference (an object's name or path)";
    return false;
  }
  GameObject* target = Resolve(reference, error);
  if (!target) {
    error = "target: " + error;
    return false;
  }
  if (!ReadText(*callValue, scope, call, error) || call.empty()) {
    error = "call: expects \"Class.operation\" or \"operation\"";
    return false;
  }
  // The same look-up a click makes: the first component (of the class, when named) with it.
  std::string_view opName = call;
  std::string_view typeName;
  if (auto dot = opName.rfind('.'); dot != std::string_view::npos) {
    typeName = opName.substr(0, dot);
    opName = opName.substr(dot + 1);
  }
  const OperationInfo* op = nullptr;
  for (const auto& c : target->Components()) {
    if (!typeName.empty() && c->GetType().name != typeName) continue;
    if ((op = c->GetType().FindOperation(opName))) break;
  }
  if (!op) {
    error = "call: " + target->GetPath() + " has no " + (typeName.empty() ? "component" : std::string(typeName)) +
            " with an operation " + Quote(opName);
    return false;
  }
  BindingValue binding{ObjectValue{target}, call, nullptr};
  const Json* argValue = Member(j, "arg");
  bool hasArg = argValue && !argValue->is_null();
  if (!hasArg && op->arg != ArgKind::None) {
    error = "arg: " + call + " takes " + std::string(ArgKindName(op->arg));
    return false;
  }
  if (hasArg) {
    Value arg;
    bool ok = false;
    switch (op->arg) {
      case ArgKind::None: error = "arg: " + call + " takes no argument"; return false;
      case ArgKind::Int: {
        int64_t i;
        ok = ReadInteger(*argValue, scope, i, error);
        if (ok && (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())) {
          ok = false;
          error = "number out of range";
        }
        arg = Value(i);
        break;
      }
      case ArgKind::Float: {
        double d;
        ok = ReadNumber(*argValue, scope, d, error);
        arg = Value(d);
        break;
      }
      case ArgKind::Text: {
        std::string t;
        ok = argValue->is_string() && ReadText(*argValue, scope, t, error);
        if (!ok && error.empty()) error = "expects a text";
        arg = Value(std::move(t));
        break;
      }
    }
    if (!ok) {
      error = "arg: " + call + " takes " + std::string(ArgKindName(op->arg)) + " (" + error + ")";
      return false;
    }
    binding.argument = std::make_shared<Value>(std::move(arg));
  }
  out = Value(std::move(binding));
  return true;
}

GameObject* SceneFileBuilder::Resolve(std::string_view reference, std::string& error) {
  if (reference.empty()) {
    error = "an empty reference (write null for none)";
    return nullptr;
  }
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
      if (entry.second++ == 0) entry.first = o;
      for (const auto& child : o->Children()) stack.push_back(child.get());
    }
  }
  std::size_t index;
  std::string_view rest = reference;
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
  while (isPath) {
    std::string_view step = rest.substr(0, rest.find('/'));
    isPath = step.size() != rest.size();
    rest = isPath ? rest.substr(step.size() + 1) : std::string_view{};
    GameObject* next = nullptr;
    if (ParseIndexStep(step, index)) {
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

GameObject* SceneFileBuilder::TemplateFor(const std::string& name, std::string& error) {
  if (failedTemplates_.count(name)) {
    error.clear();  // said once already
    return nullptr;
  }
  std::string e;
  GameObject* prototype = library_.LoadTemplate(world_, name, e);
  if (!prototype) {
    if (e.empty()) e = "could not be loaded";
    failedTemplates_.emplace(name, e);
    error = e;
  }
  return prototype;
}

}  // namespace engine
