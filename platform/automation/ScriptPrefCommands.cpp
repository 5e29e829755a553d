// The preference store: set pref, expect pref, expect no pref, dump prefs.

#include "platform/automation/ScriptSession.h"
#include "platform/prefs/PrefStore.h"

namespace engine {
namespace {

/// A stored value as a message cites it: texts quoted and cut like every cited text.
std::string PrefText(const PrefValue& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return Quote(*s);
  return FormatPrefValue(v);
}

// Each name carries its article to fit ExpectPref's message, as in "(an int, not a float)".
std::string PrefTypeName(const PrefValue& v) {
  if (std::holds_alternative<int32_t>(v)) return "an int";
  if (std::holds_alternative<float>(v)) return "a float";
  return "a text";
}

}  // namespace

// The way the value is written picks the stored type: "5" in quotes is a text, a bare 5 an int, a
// bare 5.0 a float. A bare word must already be known to be a number in range, since the parsed
// result is dereferenced and cast here without a check.
std::string ScriptRunner::State::SetPref(const Command& c) {
  const std::string& key = c.args[0].text;
  const ScriptWord& w = c.args[1];
  bool isInt = false;
  if (w.quoted) {
    world.Prefs().SetString(key, w.text);
  } else if (double n = *ParseScriptNumber(w.text, &isInt); isInt) {
    world.Prefs().SetInt(key, static_cast<int32_t>(n));
  } else {
    world.Prefs().SetFloat(key, static_cast<float>(n));
  }
  // Read back from the store, so the trace shows what the key now holds rather than what the
  // script wrote.
  return Shorten(key) + " = " + PrefText(*world.Prefs().Find(key));
}

std::string ScriptRunner::State::ExpectPref(const Command& c) {
  const std::string& key = c.args[0].text;
  const ScriptWord& w = c.args[1];
  PrefValue want;
  bool isInt = false;
  if (w.quoted) {
    want = w.text;
  } else if (double n = *ParseScriptNumber(w.text, &isInt); isInt) {
    want = static_cast<int32_t>(n);
  } else {
    want = static_cast<float>(n);
  }
  const PrefValue* have = world.Prefs().Find(key);
  if (!have) Mismatch(PrefText(want), "no value");
  // Types must agree before values are compared: a stored int 1 fails against a bare 1.0.
  bool same = have->index() == want.index();
  if (same) {
    if (auto* f = std::get_if<float>(have)) {
      // Floats may differ by 0.001: a stored 0.5 passes for 0.5009 but not for 0.502.
      same = Near(*f, std::get<float>(want));
    } else {
      same = *have == want;
    }
  }
  if (!same) {
    std::string found = PrefText(*have);
    if (have->index() != want.index()) found += " (" + PrefTypeName(*have) + ", not " + PrefTypeName(want) + ")";
    Mismatch(PrefText(want), found);
  }
  return "ok";
}

std::string ScriptRunner::State::ExpectNoPref(const Command& c) {
  if (const PrefValue* have = world.Prefs().Find(c.args[0].text)) Mismatch("no value", PrefText(*have));
  return "ok";
}

std::string ScriptRunner::State::DumpPrefs(const Command&) {
  const auto& entries = world.Prefs().Entries();
  // Goes to output, which Run writes once the command returns; the empty result keeps "->" off the
  // trace line.
  output += "prefs (" + std::to_string(entries.size()) + (entries.size() == 1 ? " key):\n" : " keys):\n");
  for (const auto& [key, value] : entries) output += "  " + key + " = " + FormatPrefValue(value) + "\n";
  return "";
}

}  // namespace engine
