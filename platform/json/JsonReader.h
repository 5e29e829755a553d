#pragma once
// Reading a JSON document that came from elsewhere (the promotion catalogues): a tree looked up
// by key or position, where whatever is missing or of the wrong kind is an error that says where
// in the document it was, never a default.
//
//   JsonDocument doc = JsonDocument::Parse(text, "http://host/games/getjson");
//   std::string name = doc.Root()["games"][0]["GameName"].ToString();  // or throws JsonError

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

/// A document that cannot be read as asked: not JSON, a missing key or position, a wrong kind,
/// a bad number. The text names the document and the place ("games[2].GameName").
class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A node of a parsed document. Cheap to copy; keeps the document alive.
class JsonNode {
 public:
  /// The value under `key` of an object; JsonError when it is absent or this is no object.
  JsonNode operator[](std::string_view key) const;
  /// The entry at `index` of an array; JsonError when out of range or this is no array.
  JsonNode operator[](long long index) const;
  /// Entries of an array or members of an object; JsonError for any other kind.
  long long Count() const;
  /// The text form: a string's characters, a number's decimal text ("1", "-3", "1.5"), and
  /// the JSON text of anything else ("true", "null", "[1,2]").
  std::string ToString() const;
  /// The text form converted strictly to a 32-bit integer (see ParseInt32); JsonError naming
  /// this node otherwise. A number 1 and a text "1" both give 1.
  int32_t ToInt32() const;
  /// Where this node sits, for messages: "games[2].GameName"; empty for the root.
  const std::string& Path() const { return path_; }

 private:
  friend class JsonDocument;
  JsonNode(std::shared_ptr<const nlohmann::json> doc, const nlohmann::json* node,
           std::shared_ptr<const std::string> label, std::string path)
      : doc_(std::move(doc)), node_(node), label_(std::move(label)), path_(std::move(path)) {}
  [[noreturn]] void Fail(const std::string& what) const;

  std::shared_ptr<const nlohmann::json> doc_;
  const nlohmann::json* node_;
  std::shared_ptr<const std::string> label_;
  std::string path_;
};

class JsonDocument {
 public:
  /// Nesting deeper than this is refused before the parser sees it.
  static constexpr int kMaxDepth = 64;

  /// Parses `text`; JsonError "LABEL: what, where" when it is not JSON. `label` names where the
  /// text came from (a file, an address) in every later error.
  static JsonDocument Parse(std::string_view text, const std::string& label);
  JsonNode Root() const;

 private:
  std::shared_ptr<const nlohmann::json> doc_;
  std::shared_ptr<const std::string> label_;
};

/// Strict conversion of a decimal text to a 32-bit signed integer: an optional sign and digits,
/// nothing else (no spaces, no fraction), within range. JsonError naming the text otherwise.
int32_t ParseInt32(std::string_view text);
/// The same for 16-bit signed integers.
int16_t ParseInt16(std::string_view text);

}  // namespace engine
