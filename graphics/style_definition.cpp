// The style definition parser: LINE|FILL|SYMBOL _ COLOR|BW _ NN = three fields.
#include "graphics/style_definition.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "graphics/style_tables.h"
#include "runtime/errors/error_report.h"

namespace quob::graphics {
namespace {

// Parses one style definition and stores it in the line, fill or symbol table.
// ParseStyleDefinition cuts the text at two underscores and an equals sign, checks the kind, mode
// and number, splits the description at its commas and hands the fields to the Apply function of
// that kind. "LINE_COLOR_05=2,FF0000,1.5" sets pattern 2, a colour and thickness 1.5 in line style
// 5. Every error goes through Refuse, which does not return, so the code after a check may rely on
// it.
constexpr int kStyleError = 1225;

[[noreturn]] void Refuse(const char* message, const std::string& part) {
  runtime::ReportError(kStyleError, message, part.c_str());
  throw 0;  // ReportError unwinds; this keeps the compiler's view of the path
}

std::string Trimmed(const std::string& s) {
  const std::size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  const std::size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

bool ReadInteger(const std::string& text, long* value) {
  const std::string t = Trimmed(text);
  if (t.empty()) return false;
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it, so an older error would otherwise reject
  // a good number.
  errno = 0;
  *value = std::strtol(t.c_str(), &end, 10);
  // The whole text must have been used: "7x" stops at the x and is refused.
  return errno == 0 && *end == '\0';
}

bool ReadDouble(const std::string& text, double* value) {
  const std::string t = Trimmed(text);
  if (t.empty()) return false;
  char* end = nullptr;
  *value = std::strtod(t.c_str(), &end);
  return *end == '\0';
}

// RRGGBB as one hexadecimal number.
std::uint32_t ReadColour(const std::string& text) {
  const std::string t = Trimmed(text);
  char* end = nullptr;
  const unsigned long rgb = t.empty() ? 0 : std::strtoul(t.c_str(), &end, 16);
  // The empty test has to come first, because end is still null when strtoul was not called.
  if (t.empty() || *end != '\0' || rgb > 0xFFFFFF) Refuse("COLOR styles need RGB (hexadecimal) color", text);
  return ColourRef(static_cast<std::uint32_t>(rgb));
}

double ReadGrey(const std::string& text) {
  double g = 0;
  // The range test is negated so that a NaN, which strtod accepts, is refused as well.
  if (!ReadDouble(text, &g) || !(g >= 0 && g <= 1)) Refuse("BW styles need gray level >=0 and <=1", text);
  return g;
}

long ReadPattern(const std::string& text, long last, const char* message) {
  long p = 0;
  if (!ReadInteger(text, &p) || p < 0 || p > last) Refuse(message, text);
  return p;
}

enum class Kind { kLine, kFill, kSymbol };

struct Fields {
  std::string first, second, third;
  int count = 0;  // fields present
};

Fields SplitFields(const std::string& description) {
  Fields f;
  const std::size_t c1 = description.find(',');
  f.first = description.substr(0, c1);
  f.count = description.empty() ? 0 : 1;
  if (c1 == std::string::npos) return f;
  const std::size_t c2 = description.find(',', c1 + 1);
  // Only the first two commas separate fields. In "1,2,3,4" the third field is "3,4", which the
  // number readers then refuse. Fields are counted even when empty, so a lone comma gives two.
  f.second = description.substr(c1 + 1, c2 == std::string::npos ? std::string::npos : c2 - c1 - 1);
  f.count = 2;
  if (c2 == std::string::npos) return f;
  f.third = description.substr(c2 + 1);
  f.count = 3;
  return f;
}

void ApplyLine(int nn, bool colour, const Fields& f) {
  if (f.count < 3) Refuse(colour ? "LINE_COLOR_nn= needs pattern,color,thickness" : "LINE_BW_nn= needs pattern,gray,thickness", f.first);
  const long pattern = ReadPattern(f.first, 7, "Needs Line pattern>=0 and <=7");
  double thickness = 0;
  if (!ReadDouble(f.third, &thickness)) Refuse(colour ? "LINE_COLOR_nn= needs pattern,color,thickness" : "LINE_BW_nn= needs pattern,gray,thickness", f.third);
  // A negative or NaN thickness is not an error; it is stored as 0.
  if (!(thickness > 0)) thickness = 0;
  LineStyleEntry& e = LineStyle(nn);
  if (colour) {
    // The colour is converted before anything is stored, so a refused one leaves the entry's
    // fields as they were. The grey branch and the other two Apply functions keep the same order.
    e.colour = ReadColour(f.second);
    e.colour_pattern = pattern;
    e.colour_thickness = thickness;
  } else {
    e.grey = ReadGrey(f.second);
    e.bw_pattern = pattern;
    e.bw_thickness = thickness;
  }
}

void ApplyFill(int nn, bool colour, const Fields& f) {
  // Two fields are enough for a fill; a third one is ignored.
  if (f.count < 2) Refuse(colour ? "FILL_COLOR_nn= needs pattern,color" : "Needs FILL_BW_nn= needs pattern,gray", f.first);
  const long pattern = ReadPattern(f.first, 6, "Fill pattern>=0 and <=6");
  FillStyleEntry& e = FillStyle(nn);
  if (colour) {
    e.colour = ReadColour(f.second);
    e.colour_pattern = pattern;
  } else {
    e.grey = ReadGrey(f.second);
    e.bw_pattern = pattern;
  }
}

void ApplySymbol(int nn, bool colour, const Fields& f) {
  const char* needs = colour ? "SYMBOL_COLOR_nn= needs pattern,color,filled" : "SYMBOL_BW_nn= needs pattern,gray,filled";
  if (f.count < 3) Refuse(needs, f.first);
  // The table holds styles 1 to 29: a definition of 30 would write past it.
  if (nn > kSymbolStyleLast) Refuse("Needs Number>0 and <=29 as third part of a SYMBOL style", std::to_string(nn));
  const long shape = ReadPattern(f.first, 12, "Symbol pattern>=0 and <=12");
  long filled = 0;
  if (!ReadInteger(f.third, &filled)) Refuse(needs, f.third);
  SymbolStyleEntry& e = SymbolStyle(nn);
  if (colour) {
    e.colour = ReadColour(f.second);
    e.colour_shape = shape;
    e.colour_filled = filled != 0;
  } else {
    e.grey = ReadGrey(f.second);
    e.bw_shape = shape;
    e.bw_filled = filled != 0;
  }
}

// Whole words compared without regard to case.
bool SameWord(const std::string& a, const char* b) {
  // Only the first argument is converted to upper case, so the second must be given in capitals.
  // Comparing lengths first keeps "LINES" from matching "LINE".
  const std::size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != b[i]) return false;
  return true;
}

}  // namespace

int ParseStyleDefinition(const char* text) {
  const std::string all = text ? text : "";
  const std::size_t u1 = all.find('_');
  // A separator that is not found is carried on as npos, so the single test of eq below covers all
  // three. In "LINE_BW_3=..." they stand at 4, 7 and 9, which leaves "BW" and "3" between them.
  const std::size_t u2 = u1 == std::string::npos ? u1 : all.find('_', u1 + 1);
  const std::size_t eq = u2 == std::string::npos ? u2 : all.find('=', u2 + 1);
  if (eq == std::string::npos) Refuse("should have form \"LINE|FILL|SYMBOL_COLOR|BW_NN=style description\"", all);
  const std::string kind = all.substr(0, u1), mode = all.substr(u1 + 1, u2 - u1 - 1);
  const std::string number = all.substr(u2 + 1, eq - u2 - 1);
  Kind k;
  if (SameWord(kind, "LINE")) k = Kind::kLine;
  else if (SameWord(kind, "FILL")) k = Kind::kFill;
  else if (SameWord(kind, "SYMBOL")) k = Kind::kSymbol;
  else Refuse("Needs LINE|FILL|SYMBOL as first part of style", kind);
  bool colour;
  if (SameWord(mode, "COLOR")) colour = true;
  else if (SameWord(mode, "BW")) colour = false;
  else Refuse("Needs COLOR|BW as second part of style", mode);
  // Digits only, so signs and blanks are refused. Nine digits fit a 32-bit long, so strtol cannot
  // overflow; anything else becomes 0 and fails the range test.
  const bool digits = !number.empty() && number.size() <= 9 &&
                      number.find_first_not_of("0123456789") == std::string::npos;
  const long nn = digits ? std::strtol(number.c_str(), nullptr, 10) : 0;
  if (nn < 1 || nn > 30) Refuse("Needs Number>0 and <=30 as third part of style", number);
  const Fields fields = SplitFields(all.substr(eq + 1));
  switch (k) {
    case Kind::kLine: ApplyLine(static_cast<int>(nn), colour, fields); break;
    case Kind::kFill: ApplyFill(static_cast<int>(nn), colour, fields); break;
    case Kind::kSymbol: ApplySymbol(static_cast<int>(nn), colour, fields); break;
  }
  // The answer is 1 whenever the function returns; refusals leave through Refuse.
  return 1;
}

}  // namespace quob::graphics
