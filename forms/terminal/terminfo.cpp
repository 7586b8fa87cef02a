/*
 * Looks up capabilities in a loaded entry, lists the capability names a loader should fetch, and
 * expands parameterised capability strings. Expander walks the text once: plain bytes are copied,
 * $<...> padding is dropped, and each %-escape goes to Percent, which works on a stack of longs,
 * nine parameters and two sets of 26 variables. Conditionals run by skipping: %t skips to the
 * matching %e or %; when it pops zero, and %e skips to %;. The stack is capped at 64 entries, a
 * pop from an empty stack gives 0, and expansion stops once the output reaches 4096 bytes, so
 * malformed text still yields a string.
 */
#include "forms/terminal/terminfo.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace forms {

// An absent name returns a reference to a function-local static empty string, so the caller may
// keep the reference; an entry whose text is empty reads the same as an absent one to Has.
const std::string& Terminfo::Get(const std::string& capability) const {
  static const std::string none;
  auto it = strings.find(capability);
  return it == strings.end() ? none : it->second;
}

// A stored negative value counts as missing: with "colors" stored as -1, Number("colors", 8)
// returns 8.
int Terminfo::Number(const std::string& capability, int fallback) const {
  auto it = numbers.find(capability);
  return it == numbers.end() || it->second < 0 ? fallback : it->second;
}

// Built once, on the first call, by the lambda below; later calls return the same vector.
const std::vector<std::string>& TerminfoStringNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n = {
        // Output.
        "cup", "hpa", "vpa", "cr", "cud1", "cuf", "cub", "csr", "ind", "indn", "ri", "rin", "el",
        "ech", "rep", "clear", "sgr0", "bold", "rev", "setaf", "setab", "smcup", "rmcup", "smkx",
        "rmkx", "civis", "cnorm", "smam", "rmam", "Ms",
        // Keys.
        "kcuu1", "kcud1", "kcub1", "kcuf1", "khome", "kend", "kpp", "knp", "kich1", "kdch1", "kcbt",
        "kent", "kri", "kind", "kmous"};
    for (int f = 1; f <= 63; ++f) n.push_back("kf" + std::to_string(f));
    // Shifted keys, then the extended names of keys with modifiers 3..8.
    for (const char* k :
         {"kUP", "kDN", "kLFT", "kRIT", "kHOM", "kEND", "kPRV", "kNXT", "kIC", "kDC"}) {
      n.push_back(k);
      // Each shifted key gives seven names: "kUP" adds kUP, kUP3, kUP4 … kUP8.
      for (int m = 3; m <= 8; ++m) n.push_back(k + std::to_string(m));
    }
    return n;
  }();
  return names;
}

const std::vector<std::string>& TerminfoFlagNames() {
  static const std::vector<std::string> names = {"am", "xenl", "bce", "hc", "gn"};
  return names;
}

const std::vector<std::string>& TerminfoNumberNames() {
  static const std::vector<std::string> names = {"colors", "cols", "lines"};
  return names;
}

namespace {

// The stack machine of terminfo's parameter language; numbers only (this program passes no
// string parameters).
class Expander {
 public:
  // Only %p1 and %p2 can be set by callers; %p3..%p9 always read 0.
  Expander(std::string_view text, int p1, int p2) : text_(text) {
    params_.fill(0);
    params_[0] = p1;
    params_[1] = p2;
  }

  std::string Run() {
    while (pos_ < text_.size() && out_.size() < kMaxOutput) {
      char c = text_[pos_++];
      // Only "$<" starts padding; a '$' followed by anything else is copied as text.
      if (c == '$' && pos_ < text_.size() && text_[pos_] == '<') {
        SkipPadding();
      } else if (c != '%') {
        out_ += c;
      } else if (pos_ < text_.size()) {
        Percent(text_[pos_++]);
      }
    }
    return out_;
  }

 private:
  static constexpr size_t kMaxOutput = 4096;
  static constexpr size_t kMaxStack = 64;

  void Push(long v) {
    if (stack_.size() < kMaxStack) stack_.push_back(v);
  }
  long Pop() {
    if (stack_.empty()) return 0;
    long v = stack_.back();
    stack_.pop_back();
    return v;
  }

  // $<5>, $<2*/>: delays for slow terminals, which a modern terminal does not need.
  void SkipPadding() {
    size_t end = text_.find('>', pos_);
    // With no closing '>', the '$' is written and scanning resumes at the '<', so the rest is
    // copied as text.
    if (end == std::string_view::npos) {
      out_ += '$';
      return;
    }
    pos_ = end + 1;
  }

  // %[[:]flags][width[.precision]][doxX]: printf-style output of the popped number.
  void Formatted(char first) {
    std::string spec = "%";
    char c = first;
    // Percent sends '-' and '+' to Binary, so a spec can begin with those flags only after a ':'.
    if (c == ':') c = pos_ < text_.size() ? text_[pos_++] : 'd';
    while (std::string_view("-+# .0123456789").find(c) != std::string_view::npos &&
           spec.size() < 12) {
      spec += c;
      if (pos_ >= text_.size()) return;
      c = text_[pos_++];
    }
    if (std::string_view("doxXs").find(c) == std::string_view::npos) return;
    spec += "l";
    spec += c == 's' ? 'd' : c;
    char buf[64];
    std::snprintf(buf, sizeof buf, spec.c_str(), Pop());
    out_ += buf;
  }

  // Skips to the %e or %; that ends the current branch, minding nested conditionals.
  void SkipBranch(bool stopAtElse) {
    // depth counts nested %? so that their %; does not end the skip. Example: "%?%p1%t1%e0%;" with
    // p1 = 0: %t pops 0 and the skip stops after %e, so the output is "0"; with p1 = 1 the "1" is
    // written and %e skips to %;.
    int depth = 0;
    while (pos_ < text_.size()) {
      if (text_[pos_++] != '%' || pos_ >= text_.size()) continue;
      char d = text_[pos_++];
      if (d == '?') {
        ++depth;
      } else if (d == ';') {
        if (depth-- == 0) return;
      } else if (d == 'e' && depth == 0 && stopAtElse) {
        return;
      }
    }
  }

  long& Variable(char name) {
    // Lowercase names select dynamic_ and uppercase names select static_, both fresh for each
    // expansion. Any other name gets a zeroed scratch slot, so writing to it is lost and reading
    // it gives 0.
    static long scratch;
    if (name >= 'a' && name <= 'z') return dynamic_[name - 'a'];
    if (name >= 'A' && name <= 'Z') return static_[name - 'A'];
    scratch = 0;
    return scratch;
  }

  void Percent(char c) {
    switch (c) {
      case '%':
        out_ += '%';
        break;
      case 'c': {
        long v = Pop();
        out_ += static_cast<char>(v == 0 ? 0x80 : v);  // terminfo sends NUL as 0x80
        break;
      }
      case 'p':
        if (pos_ < text_.size()) {
          // %p1..%p9 map to params_[0..8]; any other character pushes 0.
          int i = text_[pos_++] - '1';
          Push(i >= 0 && i < 9 ? params_[i] : 0);
        }
        break;
      case 'P':
        if (pos_ < text_.size()) Variable(text_[pos_++]) = Pop();
        break;
      case 'g':
        if (pos_ < text_.size()) Push(Variable(text_[pos_++]));
        break;
      case '\'':
        if (pos_ < text_.size()) Push(static_cast<unsigned char>(text_[pos_++]));
        // The closing quote of %'c' is optional.
        if (pos_ < text_.size() && text_[pos_] == '\'') ++pos_;
        break;
      case '{': {
        long v = 0;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
          // Digits past 100000000 are consumed but ignored, which keeps v in range.
          if (v < 100000000) v = v * 10 + (text_[pos_] - '0');
          ++pos_;
        }
        if (pos_ < text_.size() && text_[pos_] == '}') ++pos_;
        Push(v);
        break;
      }
      // %l, a string's length: with no string parameters the popped value is replaced by 0.
      case 'l':
        Pop();
        Push(0);
        break;
      case 'i':
        // Makes the first two parameters one-based: "%i%p1%d" with p1 = 4 gives "5".
        ++params_[0];
        ++params_[1];
        break;
      // %? and %; only mark places; %t and %e do the branching by skipping.
      case '?':
        break;
      case 't':
        if (Pop() == 0) SkipBranch(true);
        break;
      case 'e':
        SkipBranch(false);
        break;
      case ';':
        break;
      case '!':
        Push(!Pop());
        break;
      case '~':
        Push(~Pop());
        break;
      default:
        if (std::string_view("+-*/m&|^=<>AO").find(c) != std::string_view::npos) {
          // The top of the stack is the right operand, so "%p1%p2%-" gives p1 - p2.
          long b = Pop(), a = Pop();
          Push(Binary(c, a, b));
        } else {
          Formatted(c);
        }
        break;
    }
  }

  // Wraps around instead of overflowing: a hostile entry must not reach undefined behaviour.
  static long Binary(char op, long a, long b) {
    using U = unsigned long;
    switch (op) {
      case '+':
        return static_cast<long>(U(a) + U(b));
      case '-':
        return static_cast<long>(U(a) - U(b));
      case '*':
        return static_cast<long>(U(a) * U(b));
      case '/':
        // With b == -1, any a below -2^40 gives 0, which includes the one quotient that would not
        // fit in a long.
        return b == 0 || (b == -1 && a < -kLarge) ? 0 : a / b;
      case 'm':
        return b == 0 || b == -1 ? 0 : a % b;
      case '&':
        return a & b;
      case '|':
        return a | b;
      case '^':
        return a ^ b;
      case '=':
        return a == b;
      case '<':
        return a < b;
      case '>':
        return a > b;
      case 'A':
        return a && b;
      default:  // 'O'
        return a || b;
    }
  }
  static constexpr long kLarge = 1L << 40;

  std::string_view text_;
  size_t pos_ = 0;
  std::string out_;
  std::vector<long> stack_;
  std::array<long, 9> params_;
  std::array<long, 26> dynamic_{}, static_{};
};

}  // namespace

// Each call uses a new Expander, so the variables never carry over from one expansion to the next.
std::string ExpandCapability(std::string_view capability, int p1, int p2) {
  return Expander(capability, p1, p2).Run();
}

}  // namespace forms
