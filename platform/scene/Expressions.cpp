/*
 * Evaluates whole-number expressions over loop variables and puts their results in place of each
 * "${...}" in a text. The parser computes while it reads: Sum calls Product, Product calls Unary
 * and Unary calls Primary, which returns to Sum for a parenthesis, so the call order gives the
 * operators their precedence. They all move one shared read position. Failures come back as false
 * with a message, and arithmetic that would leave 64 bits is one of them.
 */
#include "platform/scene/Expressions.h"

#include <cctype>
#include <limits>

namespace engine {

// Walks from the innermost loop outwards, so an inner variable hides an outer one of the same
// name. The result points into the scope and is valid only as long as that scope lives.
const int64_t* LoopScope::Find(const LoopScope* scope, std::string_view name) {
  for (const LoopScope* s = scope; s; s = s->outer.get()) {
    if (s->name == name) return &s->value;
  }
  return nullptr;
}

namespace {

// Parentheses and unary signs nest by recursion; a text of a million "(" must not reach the
// stack's end.
constexpr int kMaxNesting = 32;

// The cast is needed because std::isalpha is undefined for negative values, which a plain char can
// have for bytes above 127.
bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

class Parser {
 public:
  Parser(std::string_view text, const LoopScope* scope) : s_(text), scope_(scope) {}

  // Sum stops at the first character it can't use, so anything left over is an error: "1 2" fails
  // at the "2". After a failure `out` may hold a partial result.
  bool Run(int64_t& out, std::string& error) {
    bool ok = Sum(out, 0);
    if (ok) {
      SkipSpace();
      if (pos_ != s_.size()) ok = Fail("unexpected \"" + std::string(1, s_[pos_]) + "\"");
    }
    if (!ok) error = "expression \"" + std::string(s_) + "\": " + error_;
    return ok;
  }

 private:
  // Keeps the first message, which comes from the place where parsing broke, and returns false so
  // that callers can pass it on directly.
  bool Fail(std::string what) {
    if (error_.empty()) error_ = std::move(what);
    return false;
  }
  void SkipSpace() {
    while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
  }
  // Also moves past spaces, so after a match the position is on `c` itself and the caller can
  // consume it with pos_++.
  bool Peek(char c) {
    SkipSpace();
    return pos_ < s_.size() && s_[pos_] == c;
  }

  // Works from left to right: "10-3-2" goes to 7 and then 5. In "1+2*3" Product takes "2*3" as a
  // whole, which gives 7.
  bool Sum(int64_t& out, int depth) {
    if (!Product(out, depth)) return false;
    while (Peek('+') || Peek('-')) {
      char op = s_[pos_++];
      int64_t rhs;
      if (!Product(rhs, depth)) return false;
      bool overflow = op == '+' ? __builtin_add_overflow(out, rhs, &out) : __builtin_sub_overflow(out, rhs, &out);
      if (overflow) return Fail("number too large");
    }
    return true;
  }

  // Also runs left to right, so "7/2*2" is 6. Division drops the fraction towards zero and the
  // remainder takes the sign of the left side: "-7/2" is -3 and "-7%2" is -1.
  bool Product(int64_t& out, int depth) {
    if (!Unary(out, depth)) return false;
    while (Peek('*') || Peek('/') || Peek('%')) {
      char op = s_[pos_++];
      int64_t rhs;
      if (!Unary(rhs, depth)) return false;
      if (op == '*') {
        if (__builtin_mul_overflow(out, rhs, &out)) return Fail("number too large");
        continue;
      }
      if (rhs == 0) return Fail(op == '/' ? "division by zero" : "remainder by zero");
      // The smallest value divided by -1 doesn't fit in 64 bits and can stop the program on some
      // processors; the remainder has the same problem.
      if (out == std::numeric_limits<int64_t>::min() && rhs == -1) return Fail("number too large");
      out = op == '/' ? out / rhs : out % rhs;
    }
    return true;
  }

  // Signs and parentheses both add to the depth, and every nested part passes through here, so one
  // check covers them: 32 open parentheses are accepted, the 33rd fails. A sign binds tighter than
  // "*".
  bool Unary(int64_t& out, int depth) {
    if (depth > kMaxNesting) return Fail("nested deeper than " + std::to_string(kMaxNesting) + " levels");
    if (Peek('-') || Peek('+')) {
      char op = s_[pos_++];
      if (!Unary(out, depth + 1)) return false;
      if (op == '-') {
        // The smallest value has no positive counterpart in 64 bits.
        if (out == std::numeric_limits<int64_t>::min()) return Fail("number too large");
        out = -out;
      }
      return true;
    }
    return Primary(out, depth);
  }

  bool Primary(int64_t& out, int depth) {
    SkipSpace();
    if (pos_ >= s_.size()) return Fail(s_.empty() || pos_ == 0 ? "is empty" : "ends too soon");
    char c = s_[pos_];
    if (c == '(') {
      ++pos_;
      if (!Sum(out, depth + 1)) return false;
      if (!Peek(')')) return Fail("a \"(\" is not closed");
      ++pos_;
      return true;
    }
    if (std::isdigit(static_cast<unsigned char>(c))) {
      // Builds the number digit by digit: "12" goes 0, 1, 12. The sign is applied afterwards, so
      // the smallest 64-bit value can't be written as a literal; its digits alone already
      // overflow.
      out = 0;
      while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) {
        if (__builtin_mul_overflow(out, 10, &out) || __builtin_add_overflow(out, s_[pos_] - '0', &out)) {
          return Fail("number too large");
        }
        ++pos_;
      }
      // Gives "3x" a message of its own; there is no implied multiplication.
      if (pos_ < s_.size() && IsIdentChar(s_[pos_])) return Fail("a number runs into a name");
      return true;
    }
    if (IsIdentStart(c)) {
      std::size_t start = pos_;
      while (pos_ < s_.size() && IsIdentChar(s_[pos_])) ++pos_;
      std::string_view name = s_.substr(start, pos_ - start);
      const int64_t* v = LoopScope::Find(scope_, name);
      if (!v) return Fail("no loop variable named \"" + std::string(name) + "\"");
      out = *v;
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

bool EvaluateExpression(std::string_view expr, const LoopScope* scope, int64_t& out, std::string& error) {
  return Parser(expr, scope).Run(out, error);
}

// With i = 2, "lane_${i+1}" becomes "lane_3". On failure `out` may hold the part done so far.
// `text` must not point into `out`, which is cleared before the text is copied.
bool SubstituteText(std::string_view text, const LoopScope* scope, std::string& out, std::string& error) {
  std::size_t open = text.find("${");
  if (open == std::string_view::npos) {  // the common case: nothing to do
    out.assign(text);
    return true;
  }
  out.clear();
  std::size_t from = 0;
  while (open != std::string_view::npos) {
    // The first "}" after the "${" ends the expression.
    std::size_t close = text.find('}', open + 2);
    if (close == std::string_view::npos) {
      error = "\"${\" without a closing \"}\" in \"" + std::string(text) + "\"";
      return false;
    }
    int64_t value;
    if (!EvaluateExpression(text.substr(open + 2, close - open - 2), scope, value, error)) return false;
    out.append(text.substr(from, open - from));
    out += std::to_string(value);
    from = close + 1;
    open = text.find("${", from);
  }
  out.append(text.substr(from));
  return true;
}

// Tells a text that is one expression from a text that merely contains some: "${n}" yields "n".
// "${}" passes with an empty expression, which the evaluator then rejects. `expr` points into
// `text` and is set only on success.
bool IsWholeExpression(std::string_view text, std::string_view& expr) {
  if (text.size() < 3 || text.substr(0, 2) != "${" || text.back() != '}') return false;
  std::string_view inside = text.substr(2, text.size() - 3);
  if (inside.find('}') != std::string_view::npos) return false;  // "${a}-${b}" is a text
  expr = inside;
  return true;
}

// Accepts just the names that the parser can read back: "i2" passes, "2i" and an empty name don't.
bool IsVariableName(std::string_view name) {
  if (name.empty() || !IsIdentStart(name[0])) return false;
  for (char c : name) {
    if (!IsIdentChar(c)) return false;
  }
  return true;
}

}  // namespace engine
