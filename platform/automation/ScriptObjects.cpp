/*
 * Turns the text names used in scripts into live objects, components, fields and operations, and
 * turns an object back into text that finds it. Object splits a path at its slashes, FirstStep
 * finds where it starts and ChildStep walks down from there. Target settles what the part before
 * the last dot means, and Field and Operation search what Target returns. FromField joins the two
 * sides: it reads a field through ScriptField::Get and follows the reference it holds. Error
 * messages quote objects through FormOf, so its rules have to match the way FirstStep and
 * ChildStep read a step.
 */
#include "platform/automation/ScriptObjects.h"

#include <charconv>

#include "platform/automation/ScriptText.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace engine {
namespace {

// Caps the names in an error message: for 11 objects ListForms writes eight forms and "and 3
// more".
constexpr std::size_t kListedCandidates = 8;

/// "#3" -> 3; nullopt when the step is not an index step.
std::optional<long long> IndexStep(std::string_view step) {
  // A lone "#" stays an ordinary name, but "#" followed by anything commits to being an index, so
  // "#x" throws below instead of being looked up as a name.
  if (step.size() < 2 || step[0] != '#') return std::nullopt;
  long long n = 0;
  auto [ptr, ec] = std::from_chars(step.data() + 1, step.data() + step.size(), n);
  // The pointer test rejects trailing text: "#3a" parses as 3 but stops at the "a". A number too
  // large for long long is caught through ec.
  if (ec != std::errc() || ptr != step.data() + step.size()) {
    throw ResolveError(ResolveFault::Invalid, "bad child index " + Quote(step) + " (write #0, #1, ...)");
  }
  // from_chars accepts a minus sign, so "#-1" gets this far. Callers cast the result to
  // std::size_t and count on it not being negative.
  if (n < 0) throw ResolveError(ResolveFault::Invalid, "a child index counts from #0");
  return n;
}

struct FieldName {
  std::string name;
  std::vector<long long> indices;
};

/// "MadIcons[3]" -> {MadIcons, [3]}; "grid[1][2]" -> {grid, [1, 2]}.
FieldName SplitIndex(std::string_view text) {
  FieldName out;
  auto open = text.find('[');
  // Without a bracket, open is npos: substr then takes the whole text and the loop below does not
  // run, which leaves indices empty.
  out.name = std::string(text.substr(0, open));
  if (out.name.empty()) throw ResolveError(ResolveFault::Invalid, "a field name is missing in " + Quote(text));
  // Each round reads one [n] and moves at past its bracket. For "grid[1][2]" at goes 4, 7, 10, and
  // 10 is the size of the text, so the loop ends with [1, 2].
  for (std::size_t at = open; at != std::string_view::npos && at < text.size();) {
    auto close = text.find(']', at);
    std::string_view digits =
        close == std::string_view::npos ? std::string_view() : text.substr(at + 1, close - at - 1);
    long long n = -1;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The first test catches text after a bracket: in "a[1]x" at lands on the x. A missing "]"
    // leaves digits empty, so it throws here too, before close + 1 could wrap around from npos to
    // 0.
    if (text[at] != '[' || digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size() || n < 0) {
      throw ResolveError(ResolveFault::Invalid,
                         "bad list index in " + Quote(text) + " (write field[0] or field[0][1])");
    }
    out.indices.push_back(n);
    at = close + 1;
  }
  return out;
}

std::string IndexText(const std::vector<long long>& indices) {
  std::string out;
  for (long long i : indices) out += "[" + std::to_string(i) + "]";
  return out;
}

std::string FieldNames(const TypeInfo& type) {
  std::string out;
  for (const FieldInfo& f : type.fields) out += (out.empty() ? "" : ", ") + f.name;
  for (const StaticInfo& s : type.statics) out += (out.empty() ? "" : ", ") + s.name + " (static)";
  return out.empty() ? "none" : out;
}

std::string ComponentNames(const GameObject& o) {
  std::string out;
  for (const auto& c : o.Components()) out += (out.empty() ? "" : ", ") + c->GetType().name;
  return out.empty() ? "none" : out;
}

// Callers must handle null. A class can have instances in the scene without a registered type, and
// they then take the type from the first instance.
const TypeInfo* RegisteredType(std::string_view name) { return TypeRegistry::Global().Find(name); }

/// Entry `depth` of the chain of indices into `value`.
const Value& Entry(const Value& value, const std::vector<long long>& indices, std::size_t depth,
                   const std::string& label) {
  // The text covers only the indices already followed: for grid[1][2] at depth 1 it is "grid[1]",
  // so the message points at the level that failed.
  const std::string shown = label + IndexText({indices.begin(), indices.begin() + static_cast<long>(depth)});
  const auto* list = value.As<ValueList>();
  if (!list) throw ResolveError(ResolveFault::Invalid, shown + " is not a list");
  const auto at = static_cast<std::size_t>(indices[depth]);
  if (at >= list->size()) {
    throw ResolveError(ResolveFault::NotFound, shown + "[" + std::to_string(at) + "] is past the end of the list (" +
                                                   std::to_string(list->size()) + " entries)");
  }
  // The result refers into the caller's value, so it is valid only while that value is neither
  // changed nor destroyed.
  return (*list)[at];
}

/// Writes `value` at the chain of indices from `depth` on, inside a copy of the whole field.
std::string Replace(Value& whole, const std::vector<long long>& indices, std::size_t depth, const Value& value,
                    const std::string& label) {
  // Each recursion passes a reference to the entry one level down, so once the indices are used up
  // `whole` is the slot itself. For [1, 2], depth 0 picks entry 1, depth 1 picks entry 2 inside it
  // and depth 2 assigns.
  if (depth == indices.size()) {
    whole = value;
    return "";
  }
  const std::string shown = label + IndexText({indices.begin(), indices.begin() + static_cast<long>(depth)});
  auto* list = std::get_if<ValueList>(&whole.v);
  // Failures come back as text instead of a ResolveError because ScriptField::Set hands them on as
  // its own result.
  if (!list) return shown + " is not a list";
  const auto at = static_cast<std::size_t>(indices[depth]);
  if (at >= list->size()) {
    return "index " + std::to_string(at) + " is past the end of " + shown + " (" + std::to_string(list->size()) +
           " entries)";
  }
  return Replace((*list)[at], indices, depth + 1, value, label);
}

// True when the form can only be a plain name: no path, index step, field or list index. Spaces
// are allowed, and an empty string passes too.
bool IsBareWord(std::string_view form) { return form.find_first_of("/#.[") == std::string_view::npos; }

}  // namespace

// --- Fields ---------------------------------------------------------------------------------

std::string ScriptField::Shown() const { return label + IndexText(indices); }

Value ScriptField::Get() const {
  // One source must be set: statik, or both field and component. statik wins when present.
  Value value = statik ? statik->get() : field->get(*component);
  for (std::size_t depth = 0; depth < indices.size(); ++depth) {
    // The entry is copied out before value is overwritten. Assigning straight from the reference
    // would replace the list that still holds the entry.
    Value entry = Entry(value, indices, depth, label);
    value = std::move(entry);
  }
  return value;
}

std::string ScriptField::Set(const Value& value) const {
  auto write = [&](const Value& v) { return statik ? statik->set(v) : field->set(*component, v); };
  if (indices.empty()) return write(value);
  // The reflection setters take the value of a whole field, so writing one entry means reading the
  // full list, changing the copy and writing all of it back.
  Value whole = statik ? statik->get() : field->get(*component);
  std::string error = Replace(whole, indices, 0, value, label);
  // Only the copy has been touched so far, so a bad index leaves the field as it was.
  if (!error.empty()) return error;
  return write(whole);
}

// --- Finding --------------------------------------------------------------------------------

std::vector<Component*> ScriptObjects::Instances(std::string_view className) const {
  const TypeInfo* type = RegisteredType(className);
  std::vector<Component*> out;
  world_.ForEachObject([&](GameObject& o) {
    for (const auto& c : o.Components()) {
      // The name test finds classes that are not registered, and isInstance adds those derived
      // from a registered one. The single condition keeps a component that passes both tests from
      // being listed twice.
      if (c->GetType().name == className || (type && type->isInstance(*c))) out.push_back(c.get());
    }
  });
  return out;
}

std::vector<GameObject*> ScriptObjects::ObjectsNamed(std::string_view name) const {
  std::vector<GameObject*> out;
  world_.ForEachObject([&](GameObject& o) {
    if (o.GetName() == name) out.push_back(&o);
  });
  return out;
}

std::string ScriptObjects::ListForms(const std::vector<GameObject*>& objects) const {
  std::string out;
  for (std::size_t i = 0; i < objects.size() && i < kListedCandidates; ++i) {
    std::string form = FormOf(*objects[i]);
    // Quotes keep a form with spaces readable as one item of the comma-separated list.
    if (form.find(' ') != std::string::npos) form = Quote(form);
    out += (i ? ", " : "") + form;
  }
  if (objects.size() > kListedCandidates) out += " and " + std::to_string(objects.size() - kListedCandidates) + " more";
  return out;
}

GameObject* ScriptObjects::UniqueNamed(std::string_view name) const {
  std::vector<GameObject*> found = ObjectsNamed(name);
  if (found.empty()) return nullptr;
  if (found.size() > 1) {
    throw ResolveError(ResolveFault::Ambiguous,
                       std::to_string(found.size()) + " objects are named " + Quote(name) + ": " + ListForms(found));
  }
  return found.front();
}

bool ScriptObjects::IsClassFieldStep(std::string_view step) const {
  auto dot = step.find('.');
  // Only the part before the first dot decides. "v1.2" stays an object name unless a class v1 is
  // known, while an unknown field of a known class still counts here and is reported by FromField.
  if (dot == std::string_view::npos || dot == 0) return false;
  std::string_view className = step.substr(0, dot);
  return RegisteredType(className) || !Instances(className).empty();
}

GameObject& ScriptObjects::Object(std::string_view form) const {
  if (form.empty()) throw ResolveError(ResolveFault::Invalid, "an object name is empty");
  bool rooted = form.front() == '/';
  // The slash is remembered in `rooted` and removed, since otherwise the split would produce an
  // empty first step.
  if (rooted) form.remove_prefix(1);
  std::vector<std::string_view> steps;
  for (std::size_t start = 0;;) {
    auto slash = form.find('/', start);
    steps.push_back(form.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  for (std::string_view s : steps) {
    // Rejects "A//B" and "A/", and also a lone "/", which leaves one empty step once its slash is
    // removed.
    if (s.empty()) throw ResolveError(ResolveFault::Invalid, "an empty step in the path " + Quote(form));
  }
  GameObject* current = &FirstStep(steps.front(), rooted, steps.size() == 1);
  for (std::size_t i = 1; i < steps.size(); ++i) current = &ChildStep(*current, steps[i]);
  return *current;
}

GameObject& ScriptObjects::FirstStep(std::string_view step, bool rooted, bool only) const {
  std::vector<GameObject*> roots = world_.Roots();
  // An index in first place counts among the scene roots, with or without a leading slash.
  if (auto index = IndexStep(step)) {
    if (static_cast<std::size_t>(*index) >= roots.size()) {
      throw ResolveError(ResolveFault::NotFound, "there is no root object " + std::string(step) + " (" +
                                                     std::to_string(roots.size()) + " roots)");
    }
    return *roots[static_cast<std::size_t>(*index)];
  }
  // A leading slash switches this reading off, so "/Counter.target" looks for a root object with
  // exactly that name.
  if (!rooted && IsClassFieldStep(step)) return FromField(step);

  // A one-step form is a name anywhere in the scene; a longer path starts at a root, and only
  // when no root has that name does its first step mean a unique name anywhere.
  if (rooted || !only) {
    std::vector<GameObject*> named;
    for (GameObject* r : roots) {
      if (r->GetName() == step) named.push_back(r);
    }
    // For a longer path a single matching root wins even if deeper objects share its name.
    if (named.size() == 1) return *named.front();
    if (named.size() > 1) {
      throw ResolveError(ResolveFault::Ambiguous, std::to_string(named.size()) + " root objects are named " +
                                                      Quote(step) + ": " + ListForms(named));
    }
    if (rooted) throw ResolveError(ResolveFault::NotFound, "no root object is named " + Quote(step));
  }
  // Several matches throw inside UniqueNamed, so the class fallback below is reached only when no
  // object at all has the name.
  if (GameObject* o = UniqueNamed(step)) return *o;
  if (only && IsBareWord(step)) {
    // A behaviour class with one instance stands for its object.
    std::vector<Component*> instances = Instances(step);
    if (instances.size() == 1) return instances.front()->GetGameObject();
  }
  throw ResolveError(ResolveFault::NotFound, "no object is named " + Quote(step));
}

GameObject& ScriptObjects::ChildStep(GameObject& parent, std::string_view step) const {
  if (auto index = IndexStep(step)) {
    if (static_cast<std::size_t>(*index) >= parent.GetChildCount()) {
      throw ResolveError(ResolveFault::NotFound, FormOf(parent) + " has no child " + std::string(step) + " (" +
                                                     std::to_string(parent.GetChildCount()) + " children)");
    }
    return parent.GetChild(*index);
  }
  std::vector<GameObject*> named;
  std::vector<std::string> indices;
  // The position of each match is kept next to the object, so an ambiguity error can offer steps
  // that do work, such as "#0, #2".
  for (std::size_t i = 0; i < parent.Children().size(); ++i) {
    GameObject* child = parent.Children()[i].get();
    if (child->GetName() == step) {
      named.push_back(child);
      indices.push_back("#" + std::to_string(i));
    }
  }
  if (named.size() == 1) return *named.front();
  if (named.size() > 1) {
    std::string which;
    for (const std::string& s : indices) which += (which.empty() ? "" : ", ") + s;
    throw ResolveError(ResolveFault::Ambiguous, FormOf(parent) + " has " + std::to_string(named.size()) +
                                                    " children named " + Quote(step) + " (" + which + ")");
  }
  std::string children;
  for (std::size_t i = 0; i < parent.Children().size() && i < kListedCandidates; ++i) {
    children += (i ? ", " : "") + parent.Children()[i]->GetName();
  }
  if (parent.GetChildCount() > kListedCandidates) children += ", ...";
  throw ResolveError(ResolveFault::NotFound,
                     FormOf(parent) + " has no child named " + Quote(step) +
                         (children.empty() ? " (it has no children)" : " (children: " + children + ")"));
}

GameObject& ScriptObjects::FromField(std::string_view step) const {
  // Expects a step that passed IsClassFieldStep, so a dot is present. It splits at the first dot,
  // as that check does.
  auto dot = step.find('.');
  std::string className(step.substr(0, dot));
  FieldName name = SplitIndex(step.substr(dot + 1));
  ScriptField f;
  f.label = className + "." + name.name;
  f.indices = name.indices;

  std::vector<Component*> instances = Instances(className);
  const TypeInfo* type = RegisteredType(className);
  if (!type && !instances.empty()) type = &instances.front()->GetType();
  // The field is looked up in the instance's own type, so naming a base class still reaches fields
  // of the derived one. With several instances no field is chosen, because it would be unclear
  // whose is meant.
  const FieldInfo* field = instances.size() == 1 ? instances.front()->GetType().FindField(name.name) : nullptr;
  if (field) {
    f.component = instances.front();
    f.field = field;
  } else if (const StaticInfo* s = type ? type->FindStatic(name.name) : nullptr) {
    f.statik = s;
  } else if (instances.empty()) {
    throw ResolveError(ResolveFault::NotFound, "no behaviour of class " + className + " is in the scene");
  } else if (instances.size() > 1) {
    std::vector<GameObject*> owners;
    for (Component* c : instances) owners.push_back(&c->GetGameObject());
    throw ResolveError(ResolveFault::Ambiguous, std::to_string(instances.size()) + " behaviours of class " + className +
                                                    " are in the scene, on " + ListForms(owners));
  } else {
    throw ResolveError(ResolveFault::Invalid, className + " has no field " + Shorten(name.name) +
                                                  " (fields: " + FieldNames(instances.front()->GetType()) + ")");
  }

  // From here the value decides the outcome: only a reference that resolves to an object returns,
  // and the other kinds each get their own error.
  Value value = f.Get();
  if (value.As<ValueList>()) {
    throw ResolveError(ResolveFault::Invalid, f.label + " is a list: name an entry, " + f.label + "[0]");
  }
  std::string shown = f.Shown();
  if (auto* ref = value.As<ObjectValue>()) {
    // A reference can be set and still lead to no object, which counts as NotFound just like an
    // empty value.
    GameObject* o = ResolveObject(ref->target);
    if (!o) throw ResolveError(ResolveFault::NotFound, shown + " holds no object");
    return *o;
  }
  if (value.IsNone()) throw ResolveError(ResolveFault::NotFound, shown + " holds no object");
  if (value.As<TemplateValue>()) {
    throw ResolveError(ResolveFault::Invalid, shown + " holds a template, not an object of the scene");
  }
  throw ResolveError(ResolveFault::Invalid,
                     shown + " holds " + Shorten(FormatValue(value)) + ", not an object reference");
}

ScriptTarget ScriptObjects::Target(std::string_view form) const {
  // Forms with a path, index or dot go to Object and leave component null, so the caller searches
  // the object's components.
  if (!IsBareWord(form)) return {&Object(form), nullptr};
  // A bare word is a behaviour class when the scene has exactly one of it, else an object.
  std::vector<Component*> instances = Instances(form);
  // The class comes before an object of the same name here, whereas FirstStep tries the object
  // name first.
  if (instances.size() == 1) return {&instances.front()->GetGameObject(), instances.front()};
  // Several instances are not an error yet: an object with that exact name still settles the form.
  if (GameObject* o = UniqueNamed(form)) return {o, nullptr};
  if (instances.size() > 1) {
    std::vector<GameObject*> owners;
    for (Component* c : instances) owners.push_back(&c->GetGameObject());
    throw ResolveError(ResolveFault::Ambiguous, std::to_string(instances.size()) + " behaviours of class " +
                                                    std::string(form) + " are in the scene, on " + ListForms(owners));
  }
  throw ResolveError(ResolveFault::NotFound, "no object or behaviour class is named " + Quote(form));
}

ScriptField ScriptObjects::Field(std::string_view form) const {
  // The last dot splits the form, so the target may contain dots itself: "Holder.target.count"
  // reads count on the object that Holder.target refers to.
  auto dot = form.rfind('.');
  // Rejects a form without a dot as well as ".count" and "Counter.", where one side is empty.
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == form.size()) {
    throw ResolveError(ResolveFault::Invalid, "write TARGET.field, not " + Quote(form));
  }
  std::string_view targetForm = form.substr(0, dot);
  FieldName name = SplitIndex(form.substr(dot + 1));
  ScriptField f;
  f.indices = name.indices;

  // Run-wide state needs no instance: Class.field names a static first.
  if (IsBareWord(targetForm)) {
    const TypeInfo* type = RegisteredType(targetForm);
    if (!type) {
      std::vector<Component*> instances = Instances(targetForm);
      if (!instances.empty()) type = &instances.front()->GetType();
    }
    if (const StaticInfo* s = type ? type->FindStatic(name.name) : nullptr) {
      f.statik = s;
      // The label uses the name of the type that was found, not the text the script wrote.
      f.label = type->name + "." + name.name;
      return f;
    }
  }

  ScriptTarget target = Target(targetForm);
  if (target.component) {
    f.component = target.component;
    f.field = target.component->GetType().FindField(name.name);
    // Once the form named a class, only that component is searched; there is no fallback to other
    // components on the same object.
    if (!f.field) {
      throw ResolveError(ResolveFault::Invalid, target.component->GetType().name + " has no field " +
                                                    Shorten(name.name) +
                                                    " (fields: " + FieldNames(target.component->GetType()) + ")");
    }
    f.label = std::string(targetForm) + "." + name.name;
    return f;
  }
  // The first component in order that has the field wins, and the label names its type so the
  // reader can tell which one was taken.
  for (const auto& c : target.object->Components()) {
    if (const FieldInfo* fi = c->GetType().FindField(name.name)) {
      f.component = c.get();
      f.field = fi;
      f.label = FormOf(*target.object) + " (" + c->GetType().name + ")." + name.name;
      return f;
    }
  }
  throw ResolveError(ResolveFault::Invalid, "no component of " + FormOf(*target.object) + " has a field " +
                                                Shorten(name.name) + " (components: " + ComponentNames(*target.object) +
                                                ")");
}

std::pair<Component*, const OperationInfo*> ScriptObjects::Operation(std::string_view form) const {
  auto dot = form.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == form.size()) {
    throw ResolveError(ResolveFault::Invalid, "write TARGET.operation, not " + Quote(form));
  }
  std::string_view opName = form.substr(dot + 1);
  // Follows the same steps as Field, but without a lookup of statics: an operation needs a
  // component to run on.
  ScriptTarget target = Target(form.substr(0, dot));
  auto operations = [](const TypeInfo& t) {
    std::string out;
    for (const OperationInfo& op : t.operations) out += (out.empty() ? "" : ", ") + op.name;
    return out.empty() ? std::string("none") : out;
  };
  if (target.component) {
    if (const OperationInfo* op = target.component->GetType().FindOperation(opName)) return {target.component, op};
    throw ResolveError(ResolveFault::Invalid, target.component->GetType().name + " has no operation " +
                                                  Shorten(opName) +
                                                  " (operations: " + operations(target.component->GetType()) + ")");
  }
  // As with fields, the first component that offers the operation is used.
  for (const auto& c : target.object->Components()) {
    if (const OperationInfo* op = c->GetType().FindOperation(opName)) return {c.get(), op};
  }
  throw ResolveError(ResolveFault::Invalid, "no component of " + FormOf(*target.object) + " has an operation " +
                                                Shorten(opName) + " (components: " + ComponentNames(*target.object) +
                                                ")");
}

std::string ScriptObjects::FormOf(const GameObject& object) const {
  std::vector<const GameObject*> chain;
  // Climbs from the object to its root and inserts at the front, so the chain reads from the root
  // down, like a path.
  for (const GameObject* o = &object; o; o = o->GetParent()) chain.insert(chain.begin(), o);
  std::vector<GameObject*> roots = world_.Roots();
  std::string out;
  bool allNames = true;
  for (std::size_t depth = 0; depth < chain.size(); ++depth) {
    const GameObject* o = chain[depth];
    // sameName includes the object itself, so 1 means unique. index counts all siblings, because
    // that is how ChildStep and FirstStep read #N.
    std::size_t index = 0, sameName = 0;
    auto visit = [&](const GameObject* sibling, std::size_t i) {
      if (sibling == o) index = i;
      if (sibling->GetName() == o->GetName()) ++sameName;
    };
    if (o->GetParent()) {
      const auto& siblings = o->GetParent()->Children();
      for (std::size_t i = 0; i < siblings.size(); ++i) visit(siblings[i].get(), i);
    } else {
      for (std::size_t i = 0; i < roots.size(); ++i) visit(roots[i], i);
    }
    const std::string& name = o->GetName();
    // A name is used only if it reads back as the same object: a slash would split it, a leading
    // "#" would make it an index, and at the root a name like Class.field would be taken for a
    // field. A second child "Row" under "Canvas" therefore becomes "Canvas/#1".
    bool nameWorks = sameName == 1 && !name.empty() && name.find('/') == std::string::npos && name.front() != '#' &&
                     !(depth == 0 && IsClassFieldStep(name));
    if (depth) out += "/";
    if (nameWorks) {
      out += name;
    } else {
      out += "#" + std::to_string(index);
      allNames = false;
    }
  }
  // A lone name means "anywhere in the scene"; a root that shares its name with a deeper object
  // needs the leading slash.
  if (chain.size() == 1 && allNames && ObjectsNamed(object.GetName()).size() > 1) out = "/" + out;
  // Longer forms need no leading slash, since FirstStep looks among the roots first when more
  // steps follow.
  return out;
}

}  // namespace engine
