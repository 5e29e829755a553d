/*
 * Evaluates the short expressions of repeated scene content and replaces the ${...} parts of texts
 * with their values. A Parser computes while it reads, with no tree in between: one method per
 * level of precedence calls the next tighter one, from Or down to Unary, which reads a Primary and
 * then follows its Steps. What passes between them is a Val, whose data points into the JSON held
 * by the LoopScope chain, so the scope must outlive the evaluation. The Evaluate functions run a
 * parser and then accept or refuse the kind of value it gave; SubstituteText builds on
 * EvaluateText.
 */
#include "platform/scene/Expressions.h"

#include <cctype>
#include <cmath>
#include <limits>

namespace engine {

// Walks from the inner scope outwards, so an inner variable hides an outer one of the same name. A
// null scope simply finds nothing.
const LoopScope* LoopScope::FindVariable(const LoopScope* scope, std::string_view name) {
  for (const LoopScope* s = scope; s; s = s->outer.get()) {
    if (s->name == name) return s;
  }
  return nullptr;
}

// The name is settled before the kind: a data variable hides an outer number of the same name, and
// the result is then nullptr, not the outer number.
const int64_t* LoopScope::Find(const LoopScope* scope, std::string_view name) {
  const LoopScope* s = FindVariable(scope, name);
  return s && !s->data ? &s->value : nullptr;
}

namespace {

using Json = nlohmann::json;

// Parentheses and unary signs nest by recursion; a text of a million "(" must not reach the
// stack's end.
constexpr int kMaxNesting = 32;

// The cast matters: the <cctype> functions are undefined for negative values, which a plain char
// holds for bytes above 127 where char is signed.
bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// A value while evaluating: a whole number, a text, or data (a table or a row) held by a variable.
struct Val {
  enum Kind { Number, Text, Data } kind = Number;
  int64_t n = 0;
  std::string text;
  // Borrowed from the JSON of a scope variable, and set only when kind is Data.
  const Json* data = nullptr;

  static Val Of(int64_t v) { return Val{Number, v, {}, nullptr}; }
};

// Numbers, booleans and texts of data become plain values; tables and rows stay data.
Val FromJson(const Json& j) {
  if (j.is_boolean()) return Val::Of(j.get<bool>() ? 1 : 0);
  if (j.is_number_integer()) return Val::Of(j.get<int64_t>());
  if (j.is_number_unsigned() && j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
    return Val::Of(static_cast<int64_t>(j.get<uint64_t>()));
  }
  if (j.is_number_float()) {
    double d = j.get<double>();
    // 4.0 counts as the whole number 4, while 2.5 stays data, which arithmetic refuses and
    // EvaluateData hands on as written. The bound lies below 2^63 (about 9.22e18), so the cast
    // cannot overflow.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e18) return Val::Of(static_cast<int64_t>(d));
  }
  if (j.is_string()) return Val{Val::Text, 0, j.get<std::string>(), nullptr};
  return Val{Val::Data, 0, {}, &j};
}

// Good for one Run: pos_ only moves forward, and error_ is never cleared.
class Parser {
 public:
  Parser(std::string_view text, const LoopScope* scope) : s_(text), scope_(scope) {}

  bool Run(Val& out, std::string& error) {
    bool ok = Or(out, 0);
    if (ok) {
      SkipSpace();
      // Or stops at the first character it cannot use, so leftovers must be refused here: "1 2"
      // would otherwise evaluate to 1.
      if (pos_ != s_.size()) ok = Fail("unexpected \"" + std::string(1, s_[pos_]) + "\"");
    }
    if (!ok) error = "expression \"" + std::string(s_) + "\": " + error_;
    return ok;
  }

 private:
  // Keeps the first message, and returns false so that a caller can fail in one statement.
  bool Fail(std::string what) {
    if (error_.empty()) error_ = std::move(what);
    return false;
  }
  void SkipSpace() {
    while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
  }
  // Skips spaces even when the answer is no. After a yes, pos_ stands on the character, which is
  // why callers may read s_[pos_] without another bounds check.
  bool Peek(char c) {
    SkipSpace();
    return pos_ < s_.size() && s_[pos_] == c;
  }
  // Leaves the two characters unread; the caller steps over them.
  bool PeekTwo(const char* two) {
    SkipSpace();
    return pos_ + 1 < s_.size() && s_[pos_] == two[0] && s_[pos_ + 1] == two[1];
  }
  bool Number(const Val& v, const char* what) {
    if (v.kind == Val::Number) return true;
    return Fail(std::string(what) + " needs a number, not " + (v.kind == Val::Text ? "the text \"" + v.text + "\"" : "a table"));
  }

  // With no operator the operand passes through untouched, and the tighter levels do the same.
  // That is how a text or a table comes out of an expression: "5" gives 5, but "5 || 0" gives 1.
  bool Or(Val& out, int depth) {
    if (!And(out, depth)) return false;
    while (PeekTwo("||")) {
      pos_ += 2;
      Val rhs;
      // There is no short circuit, since parsing the right side also evaluates it: "1 || 1 / 0"
      // fails with a division by zero.
      if (!And(rhs, depth) || !Number(out, "||") || !Number(rhs, "||")) return false;
      out = Val::Of(out.n != 0 || rhs.n != 0);
    }
    return true;
  }

  bool And(Val& out, int depth) {
    if (!Compare(out, depth)) return false;
    while (PeekTwo("&&")) {
      pos_ += 2;
      Val rhs;
      if (!Compare(rhs, depth) || !Number(out, "&&") || !Number(rhs, "&&")) return false;
      out = Val::Of(out.n != 0 && rhs.n != 0);
    }
    return true;
  }

  // Takes one comparison at most. In "1 < 2 < 3" the second "<" is left over and Run refuses it;
  // "(1 < 2) < 3" is accepted and gives 1.
  bool Compare(Val& out, int depth) {
    if (!Sum(out, depth)) return false;
    std::string op;
    // The two-character operators must be tried first, or "<=" would be read as "<" followed by a
    // stray "=".
    for (const char* two : {"==", "!=", "<=", ">="}) {
      if (PeekTwo(two)) op = two;
    }
    if (op.empty() && (Peek('<') || Peek('>'))) op = std::string(1, s_[pos_]);
    if (op.empty()) return true;
    pos_ += op.size();
    Val rhs;
    if (!Sum(rhs, depth)) return false;
    if (op == "==" || op == "!=") {
      // Values of different kinds are unequal rather than an error, so "'1' == 1" gives 0. Tables
      // are compared by content, not by address.
      bool same = out.kind == rhs.kind && (out.kind == Val::Number ? out.n == rhs.n
                                           : out.kind == Val::Text ? out.text == rhs.text
                                                                   : *out.data == *rhs.data);
      out = Val::Of(op == "==" ? same : !same);
      return true;
    }
    if (!Number(out, op.c_str()) || !Number(rhs, op.c_str())) return false;
    const bool r = op == "<" ? out.n < rhs.n : op == ">" ? out.n > rhs.n : op == "<=" ? out.n <= rhs.n : out.n >= rhs.n;
    out = Val::Of(r);
    return true;
  }

  // The loop groups from the left: "10 - 3 - 2" becomes 7 - 2 = 5. Both operands must be numbers,
  // so + does not join texts.
  bool Sum(Val& out, int depth) {
    if (!Product(out, depth)) return false;
    while ((Peek('+') || Peek('-'))) {
      char op = s_[pos_++];
      Val rhs;
      if (!Product(rhs, depth) || !Number(out, op == '+' ? "+" : "-") || !Number(rhs, op == '+' ? "+" : "-")) return false;
      bool overflow = op == '+' ? __builtin_add_overflow(out.n, rhs.n, &out.n) : __builtin_sub_overflow(out.n, rhs.n, &out.n);
      if (overflow) return Fail("number too large");
    }
    return true;
  }

  // Groups from the left like Sum, truncating at each division: "7 / 2 * 2" is 3 * 2 = 6.
  bool Product(Val& out, int depth) {
    if (!Unary(out, depth)) return false;
    while (Peek('*') || Peek('/') || Peek('%')) {
      char op = s_[pos_++];
      Val rhs;
      const char name[2] = {op, 0};
      if (!Unary(rhs, depth) || !Number(out, name) || !Number(rhs, name)) return false;
      if (op == '*') {
        if (__builtin_mul_overflow(out.n, rhs.n, &out.n)) return Fail("number too large");
        continue;
      }
      if (rhs.n == 0) return Fail(op == '/' ? "division by zero" : "remainder by zero");
      // The lowest int64 divided by -1 is 2^63, which does not fit, and C++ leaves both / and %
      // undefined for that pair. "-9223372036854775807 - 1" reaches that lowest value.
      if (out.n == std::numeric_limits<int64_t>::min() && rhs.n == -1) return Fail("number too large");
      out.n = op == '/' ? out.n / rhs.n : out.n % rhs.n;
    }
    return true;
  }

  bool Unary(Val& out, int depth) {
    // Parentheses, indexes and repeated signs all pass through here with depth raised by one, so
    // this single test bounds the recursion. 32 nested "(" are accepted and the 33rd fails.
    if (depth > kMaxNesting) return Fail("nested deeper than " + std::to_string(kMaxNesting) + " levels");
    // A sign applies to the operand after its steps, so "-rows[0]" negates the entry. "!=" is kept
    // out so that it is not taken for a "!" before a stray "=".
    if (Peek('-') || Peek('+') || (Peek('!') && !PeekTwo("!="))) {
      char op = s_[pos_++];
      if (!Unary(out, depth + 1) || !Number(out, op == '!' ? "!" : op == '-' ? "-" : "+")) return false;
      if (op == '!') {
        out.n = out.n == 0;
      } else if (op == '-') {
        if (out.n == std::numeric_limits<int64_t>::min()) return Fail("number too large");
        out.n = -out.n;
      }
      return true;
    }
    if (!Primary(out, depth)) return false;
    return Steps(out, depth);
  }

  // `.name` and `[expr]` after data: a member of an object, a row of a list by its "name", an
  // entry of a list by its index from 0.
  bool Steps(Val& out, int depth) {
    // Each step replaces out by what it found, and the loop ends once that is a plain value. For
    // `levels.Level5.enemies`, the first step picks the row named Level5 from the list, and the
    // second the member enemies of that row.
    while (out.kind == Val::Data && (Peek('.') || Peek('['))) {
      const Json& j = *out.data;
      const Json* next = nullptr;
      std::string step;
      if (s_[pos_] == '.') {
        ++pos_;
        std::size_t start = pos_;
        while (pos_ < s_.size() && IsIdentChar(s_[pos_])) ++pos_;
        step = std::string(s_.substr(start, pos_ - start));
        if (step.empty()) return Fail("a name must follow \".\"");
        if (j.is_object()) {
          if (auto it = j.find(step); it != j.end()) next = &*it;
        } else if (j.is_array()) {
          for (const Json& row : j) {
            // The search does not stop at a match, so of two rows with the same name the last is
            // taken.
            if (row.is_object() && row.contains("name") && row["name"] == step) next = &row;
          }
        }
        if (!next) return Fail("no \"" + step + "\" in the table");
      } else {
        ++pos_;
        Val index;
        // The index is a full expression of its own, such as `robots[i * 2]`, and counts as one
        // level of nesting.
        if (!Or(index, depth + 1)) return false;
        if (!Peek(']')) return Fail("a \"[\" is not closed");
        ++pos_;
        if (j.is_array() && index.kind == Val::Number) {
          if (index.n < 0 || static_cast<std::size_t>(index.n) >= j.size()) {
            return Fail("entry " + std::to_string(index.n) + " is past the table's " + std::to_string(j.size()));
          }
          next = &j[static_cast<std::size_t>(index.n)];
        } else if (j.is_object() && index.kind == Val::Text) {
          if (auto it = j.find(index.text); it != j.end()) next = &*it;
          if (!next) return Fail("no \"" + index.text + "\" in the table");
        } else {
          return Fail("a table is indexed by a number, a row by a text");
        }
      }
      out = FromJson(*next);
    }
    return true;
  }

  bool Primary(Val& out, int depth) {
    SkipSpace();
    if (pos_ >= s_.size()) return Fail(s_.empty() || pos_ == 0 ? "is empty" : "ends too soon");
    char c = s_[pos_];
    if (c == '(') {
      ++pos_;
      if (!Or(out, depth + 1)) return false;
      if (!Peek(')')) return Fail("a \"(\" is not closed");
      ++pos_;
      return true;
    }
    if (c == '\'') {
      // There is no escape character: the text ends at the next single quote and cannot contain
      // one.
      std::size_t close = s_.find('\'', pos_ + 1);
      if (close == std::string_view::npos) return Fail("a text in ' is not closed");
      out = Val{Val::Text, 0, std::string(s_.substr(pos_ + 1, close - pos_ - 1)), nullptr};
      pos_ = close + 1;
      return true;
    }
    if (std::isdigit(static_cast<unsigned char>(c))) {
      out = Val::Of(0);
      while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) {
        // Builds the number digit by digit ("42" goes 0, 4, 42) and tests each step for overflow.
        // The sign is applied later by Unary, so 9223372036854775808 is refused even after a
        // minus.
        if (__builtin_mul_overflow(out.n, 10, &out.n) || __builtin_add_overflow(out.n, s_[pos_] - '0', &out.n)) {
          return Fail("number too large");
        }
        ++pos_;
      }
      // Refuses "2x" as a whole, with a clearer message than an unexpected "x".
      if (pos_ < s_.size() && IsIdentChar(s_[pos_])) return Fail("a number runs into a name");
      return true;
    }
    if (IsIdentStart(c)) {
      std::size_t start = pos_;
      while (pos_ < s_.size() && IsIdentChar(s_[pos_])) ++pos_;
      std::string_view name = s_.substr(start, pos_ - start);
      const LoopScope* v = LoopScope::FindVariable(scope_, name);
      if (!v) return Fail("no loop variable named \"" + std::string(name) + "\"");
      // FromJson also unwraps a variable whose data is a single text or number, so it can be
      // compared or calculated with directly.
      out = v->data ? FromJson(*v->data) : Val::Of(v->value);
      return true;
    }
    return Fail("unexpected \"" + std::string(1, c) + "\"");
  }

  std::string_view s_;
  const LoopScope* scope_;
  std::size_t pos_ = 0;
  std::string error_;
};

}  // namespace

// On failure out keeps its old value.
bool EvaluateExpression(std::string_view expr, const LoopScope* scope, int64_t& out, std::string& error) {
  Val v;
  if (!Parser(expr, scope).Run(v, error)) return false;
  if (v.kind != Val::Number) {
    error = "expression \"" + std::string(expr) + "\": expects a number, not " +
            (v.kind == Val::Text ? "the text \"" + v.text + "\"" : "a table");
    return false;
  }
  out = v.n;
  return true;
}

bool EvaluateText(std::string_view expr, const LoopScope* scope, std::string& out, std::string& error) {
  Val v;
  if (!Parser(expr, scope).Run(v, error)) return false;
  if (v.kind == Val::Data) {
    error = "expression \"" + std::string(expr) + "\": expects a text or a number, not a table";
    return false;
  }
  out = v.kind == Val::Number ? std::to_string(v.n) : v.text;
  return true;
}

bool EvaluateData(std::string_view expr, const LoopScope* scope, Json& out, std::string& error) {
  Val v;
  if (!Parser(expr, scope).Run(v, error)) return false;
  if (v.kind == Val::Number) {
    out = v.n;
  } else if (v.kind == Val::Text) {
    out = v.text;
  } else {
    // A copy, so the result no longer depends on the scope. Plain values went through FromJson
    // first, so a true in a table arrives here as the number 1.
    out = *v.data;
  }
  return true;
}

// With i = 2, "Robot${i}" appends "Robot" and then "2". Inserted values are not searched for
// further ${...}. The text must not be a view of out, which is cleared before the text is read,
// and after a failure out may hold only the first part.
bool SubstituteText(std::string_view text, const LoopScope* scope, std::string& out, std::string& error) {
  std::size_t open = text.find("${");
  if (open == std::string_view::npos) {  // the common case: nothing to do
    out.assign(text);
    return true;
  }
  out.clear();
  std::size_t from = 0;
  while (open != std::string_view::npos) {
    // The first "}" ends the expression, even one inside a quoted text.
    std::size_t close = text.find('}', open + 2);
    if (close == std::string_view::npos) {
      error = "\"${\" without a closing \"}\" in \"" + std::string(text) + "\"";
      return false;
    }
    std::string value;
    if (!EvaluateText(text.substr(open + 2, close - open - 2), scope, value, error)) return false;
    out.append(text.substr(from, open - from));
    out += value;
    from = close + 1;
    open = text.find("${", from);
  }
  out.append(text.substr(from));
  return true;
}

bool IsWholeExpression(std::string_view text, std::string_view& expr) {
  if (text.size() < 3 || text.substr(0, 2) != "${" || text.back() != '}') return false;
  // Drops the two characters in front and the one behind: "${i}" has 4 characters, leaving 1.
  // "${}" passes with an empty inside, which evaluation then refuses. The result is a view into
  // text and lives no longer than it does.
  std::string_view inside = text.substr(2, text.size() - 3);
  if (inside.find('}') != std::string_view::npos) return false;  // "${a}-${b}" is a text
  expr = inside;
  return true;
}

bool IsVariableName(std::string_view name) {
  if (name.empty() || !IsIdentStart(name[0])) return false;
  for (char c : name) {
    if (!IsIdentChar(c)) return false;
  }
  return true;
}

}  // namespace engine
