/*
 * Walks a parsed JSON tree through small node handles. Each lookup checks the kind of value it
 * stands on, then returns a new node with a longer path; a failed lookup goes through Fail, which
 * puts the document's label and that path in front of the message. Nodes share ownership of the
 * tree, so the raw pointer inside each stays valid after the JsonDocument is gone.
 */
#include "platform/json/JsonReader.h"

#include <charconv>

#include "platform/json/JsonText.h"

namespace engine {

namespace {

// Keys and texts from the network may be long or hold anything: messages show a bounded part.
std::string Excerpt(std::string_view text) {
  constexpr std::size_t kShown = 60;
  std::string out;
  // Without the cast, bytes from 0x80 up would be negative where char is signed and would turn
  // into '?'.
  for (char c : text.substr(0, kShown)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
  if (text.size() > kShown) out += "...";
  return out;
}

const char* KindName(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::object: return "an object";
    case nlohmann::json::value_t::array: return "a list";
    case nlohmann::json::value_t::string: return "a text";
    case nlohmann::json::value_t::boolean: return "true or false";
    case nlohmann::json::value_t::null: return "null";
    default: return "a number";
  }
}

template <class Int>
Int ParseStrict(std::string_view text, const char* kind) {
  std::string_view digits = text;
  const bool plus = !digits.empty() && digits.front() == '+';  // from_chars takes '-' only
  if (plus) digits.remove_prefix(1);
  Int value{};
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec == std::errc::result_out_of_range) throw JsonError("\"" + Excerpt(text) + "\" is out of range for " + kind);
  // With the plus cut off, from_chars would accept the rest of "+-5", so that needs its own test.
  // The end check refuses "1.5", where parsing stops at the dot.
  if (digits.empty() || (plus && digits.front() == '-') || ec != std::errc() || end != digits.data() + digits.size()) {
    throw JsonError("\"" + Excerpt(text) + "\" is not " + kind);
  }
  return value;
}

}  // namespace

void JsonNode::Fail(const std::string& what) const {
  throw JsonError(*label_ + ": " + (path_.empty() ? std::string("the document") : path_) + " " + what);
}

JsonNode JsonNode::operator[](std::string_view key) const {
  if (!node_->is_object())
    Fail("is " + std::string(KindName(*node_)) + ", not an object with \"" + Excerpt(key) + "\"");
  auto it = node_->find(key);
  if (it == node_->end()) Fail("has no \"" + Excerpt(key) + "\"");
  // A key under the root gets no leading dot: "games", then "games[2]", then "games[2].GameName".
  return JsonNode(doc_, &*it, label_, path_.empty() ? std::string(key) : path_ + "." + std::string(key));
}

JsonNode JsonNode::operator[](long long index) const {
  if (!node_->is_array()) Fail("is " + std::string(KindName(*node_)) + ", not a list");
  // The sign is tested first, so the cast never sees a negative index.
  if (index < 0 || static_cast<std::size_t>(index) >= node_->size()) {
    Fail("has no entry " + std::to_string(index) + " (" + std::to_string(node_->size()) + " entries)");
  }
  return JsonNode(doc_, &(*node_)[static_cast<std::size_t>(index)], label_, path_ + "[" + std::to_string(index) + "]");
}

long long JsonNode::Count() const {
  if (!node_->is_array() && !node_->is_object()) Fail("is " + std::string(KindName(*node_)) + ", not a list");
  return static_cast<long long>(node_->size());
}

std::string JsonNode::ToString() const {
  // dump() would put quotes around a string and escape it, and ToInt32 would then refuse the text
  // "1".
  if (node_->is_string()) return node_->get_ref<const std::string&>();
  return node_->dump();
}

int32_t JsonNode::ToInt32() const {
  try {
    return ParseInt32(ToString());
  } catch (const JsonError& e) {
    // Thrown again with the place in front: "abc" at games[0].id reads LABEL: games[0].id "abc" is
    // not a 32-bit whole number.
    Fail(e.what());
  }
}

JsonDocument JsonDocument::Parse(std::string_view text, const std::string& label) {
  auto doc = std::make_shared<nlohmann::json>();
  std::string error;
  if (!ParseJsonText(text, label, kMaxDepth, *doc, error)) throw JsonError(error);
  JsonDocument out;
  out.doc_ = std::move(doc);
  out.label_ = std::make_shared<const std::string>(label);
  return out;
}

JsonNode JsonDocument::Root() const {
  // A default-constructed JsonDocument has neither tree nor label, so this message names no
  // source.
  if (!doc_) throw JsonError("no document was parsed");
  return JsonNode(doc_, doc_.get(), label_, "");
}

int32_t ParseInt32(std::string_view text) { return ParseStrict<int32_t>(text, "a 32-bit whole number"); }
int16_t ParseInt16(std::string_view text) { return ParseStrict<int16_t>(text, "a 16-bit whole number"); }

}  // namespace engine
