#include "platform/automation/ScriptValues.h"

#include "platform/automation/ScriptSession.h"
#include "platform/core/GameObject.h"

namespace engine {

Expected ReadExpected(const std::vector<ScriptWord>& words, std::size_t from) {
  Expected e;
  if (words.size() - from == 3) {
    e.kind = Expected::Vec;
    e.vec = Vec3(static_cast<float>(*ParseScriptNumber(words[from].text)),
                 static_cast<float>(*ParseScriptNumber(words[from + 1].text)),
                 static_cast<float>(*ParseScriptNumber(words[from + 2].text)));
    return e;
  }
  const ScriptWord& w = words[from];
  e.text = w.text;
  if (w.quoted) {
    e.kind = Expected::Text;
  } else if (w.text == "true" || w.text == "false") {
    e.kind = Expected::Bool;
    e.flag = w.text == "true";
  } else if (w.text == "none") {
    e.kind = Expected::None;
  } else if (auto n = ParseScriptNumber(w.text, &e.isInt)) {
    e.kind = Expected::Num;
    e.number = *n;
  } else {
    e.kind = Expected::Ref;
  }
  return e;
}

std::string ExpectedText(const Expected& e) {
  switch (e.kind) {
    case Expected::Num: return e.isInt ? Shorten(e.text) : Number(e.number);
    case Expected::Text: return Quote(e.text);
    case Expected::Bool: return e.flag ? "true" : "false";
    case Expected::None: return "none";
    case Expected::Vec: return Vector(e.vec);
    case Expected::Ref: return Shorten(e.text);
  }
  return "?";
}

std::string ScriptRunner::State::Found(const Value& v) const {
  if (v.IsNone()) return "none";
  if (auto* b = v.As<bool>()) return *b ? "true" : "false";
  if (auto* i = v.As<int64_t>()) return std::to_string(*i);
  if (auto* d = v.As<double>()) return Number(*d);
  if (auto* s = v.As<std::string>()) return Quote(*s);
  if (auto* x = v.As<Vec3>()) return Vector(*x);
  if (auto* o = v.As<ObjectValue>()) {
    GameObject* target = ResolveObject(o->target);
    if (!target) return "none";
    if (auto* c = dynamic_cast<Component*>(o->target)) return Form(*target) + " (" + c->GetType().name + ")";
    return Form(*target);
  }
  if (auto* t = v.As<TemplateValue>()) return t->prototype ? "template " + Quote(t->name) : "none";
  if (auto* list = v.As<ValueList>()) {
    std::string s = "[";
    for (std::size_t i = 0; i < list->size(); ++i) s += (i ? ", " : "") + Found((*list)[i]);
    return s + "]";
  }
  return FormatValue(v);
}

void ScriptRunner::State::Compare(const Value& found, const Expected& e) const {
  const std::string want = ExpectedText(e);
  if (found.As<ValueList>()) {
    CannotRun("the field is a list: name an entry (field[0]) or use expect count");
  }
  if (found.As<BindingValue>()) CannotRun("a button binding cannot be compared");
  bool same = false;
  switch (e.kind) {
    case Expected::Num:
      if (auto* i = found.As<int64_t>()) same = Near(static_cast<double>(*i), e.number);
      if (auto* d = found.As<double>()) same = Near(*d, e.number);
      break;
    case Expected::Text:
      if (auto* s = found.As<std::string>()) same = *s == e.text;
      if (auto* t = found.As<TemplateValue>()) same = t->prototype && t->name == e.text;
      break;
    case Expected::Bool:
      if (auto* b = found.As<bool>()) same = *b == e.flag;
      break;
    case Expected::None:
      if (found.IsNone()) same = true;
      if (auto* o = found.As<ObjectValue>()) same = ResolveObject(o->target) == nullptr;
      if (auto* t = found.As<TemplateValue>()) same = !t->prototype;
      break;
    case Expected::Vec:
      if (auto* x = found.As<Vec3>()) same = Near(x->x, e.vec.x) && Near(x->y, e.vec.y) && Near(x->z, e.vec.z);
      break;
    case Expected::Ref: {
      if (!found.IsNone() && !found.As<ObjectValue>()) {
        CannotRun(Quote(e.text) + " is not a number, a quoted text, true/false or none, and the field holds " +
                  Found(found) + ", not a reference");
      }
      GameObject& wanted = objects.Object(e.text);
      const auto* o = found.As<ObjectValue>();
      same = o && ResolveObject(o->target) == &wanted;
      if (!same) Mismatch(Form(wanted), Found(found));
      return;
    }
  }
  if (!same) Mismatch(want, Found(found));
}

Value ScriptRunner::State::ToValue(const Expected& e) const {
  switch (e.kind) {
    case Expected::Num:
      if (e.isInt) return Value(static_cast<int64_t>(e.number));
      return Value(e.number);
    case Expected::Text: return Value(e.text);
    case Expected::Bool: return Value(e.flag);
    case Expected::None: return Value();
    case Expected::Vec: return Value(e.vec);
    case Expected::Ref: return Value(ObjectValue{&objects.Object(e.text)});
  }
  return Value();
}

}  // namespace engine
