// The token class table, the adjacency table and the start tokens of the
// expression compiler.
#include "interpreter/expression/expression_compiler_tables.h"

#include <array>
#include <cstdio>

namespace quob::interp {
namespace {

// Answers questions about a token from constant tables: its priorities and kind, whether it may
// follow the token before it, and how a message should show it. ClassIndexOf turns a token into an
// index, ClassOf turns that index into one of the rows below, and the kind in the row is what
// Adjacency takes as a row or column number. The tables are tied by position, so moving a class
// row or renumbering a kind means changing the others too. The one piece of mutable state is the
// flag behind TrialCompile.
constexpr TokenClass kClasses[] = {
    {50, 49, 4}, {50, 49, 4}, {0, 49, 0}, {50, 0, 1}, {24, 36, 2}, {23, 22, 2}, {21, 20, 2},
    {35, 36, 3}, {15, 14, 2}, {13, 12, 2}, {17, 16, 3}, {19, 18, 2}, {11, 10, 2}, {0, 49, 0},
    {50, 0, 7},  {0, 49, 0}, {50, 0, 1}, {1, 49, 3},  {38, 39, 3}, {50, 49, 4}, {26, 27, 2},
    {24, 25, 2}, {2, 48, 5}, {50, 49, 6}, {50, 49, 7}, {50, 0, 8},
};

struct TokenClassRow {
  std::int32_t token;
  int cls;
};

// Token 656 has class 5, so ClassOf gives {23, 22, 2}, with the incoming priority below the stack
// priority; token 655 has class 4 and {24, 36, 2}, the other way round. Tokens here must lie
// within 600 to 800, since kByToken is filled at index token minus 600.
constexpr TokenClassRow kTokenClasses[] = {
    {624, 0}, {626, 0}, {627, 0}, {628, 0}, {629, 0}, {630, 0}, {631, 0}, {633, 0}, {634, 0},
    {635, 0}, {636, 0}, {712, 0}, {715, 0}, {640, 1}, {641, 2}, {643, 2}, {645, 2}, {651, 2},
    {704, 2}, {706, 2}, {642, 3}, {644, 3}, {646, 3}, {705, 3}, {707, 3}, {655, 4}, {678, 4},
    {656, 5}, {657, 5}, {676, 5}, {677, 5}, {658, 6}, {659, 6}, {660, 7}, {661, 7}, {675, 7},
    {662, 8}, {663, 9}, {664, 9}, {665, 10}, {666, 11}, {667, 11}, {668, 11}, {669, 11},
    {670, 11}, {671, 11}, {683, 12}, {684, 12}, {685, 12}, {621, 13}, {622, 14}, {647, 15},
    {648, 16}, {688, 17}, {690, 17}, {691, 17}, {692, 17}, {693, 17}, {694, 17}, {695, 17},
    {696, 17}, {697, 17}, {698, 17}, {703, 17}, {720, 17}, {722, 17}, {689, 18}, {637, 19},
    {638, 19}, {639, 19}, {710, 19}, {711, 19}, {713, 19}, {716, 19}, {700, 20}, {701, 20},
    {702, 21}, {672, 22}, {679, 22}, {680, 22}, {681, 22}, {682, 22}, {625, 23}, {723, 24},
    {632, 25}, {721, 25},
};

// The row is the kind of the previous token, the column that of the next. An operand after an
// operand is kAdjacency[4][4] = 2, error 117; a binary operator after an opener is
// kAdjacency[0][2] = 1, error 116.
constexpr int kAdjacency[9][9] = {
    {0, 1, 1, 0, 0, 1, 0, 1, 0}, {2, 0, 0, 2, 2, 0, 2, 0, 0}, {0, 1, 1, 0, 0, 1, 0, 1, 0},
    {0, 1, 1, 0, 0, 1, 0, 1, 0}, {2, 0, 0, 2, 2, 0, 2, 0, 0}, {0, 1, 1, 0, 0, 1, 0, 1, 0},
    {3, 0, 3, 3, 3, 0, 3, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 1, 0, 0, 0},
};

// The position is the descriptor kind, and the tokens are not in numeric order: kind 7 gives 697,
// kind 8 gives 688.
constexpr std::int32_t kStartTokens[12] = {690, 691, 692, 693, 694, 695, 696, 697, 688, 720, 698, 722};

// A token of no class (a procedure name, say) behaves as an operand that must stand alone.
constexpr TokenClass kNoClass = {50, 49, 4};

struct TokenTextRow {
  std::int32_t token;
  const char* text;
};
constexpr TokenTextRow kTexts[] = {
    {621, "the start"}, {622, "the end"}, {632, "("}, {641, "("}, {642, ")"}, {643, "("},
    {644, ")"}, {645, "{"}, {646, "}"}, {648, ","}, {649, "["}, {650, "]"}, {651, "("},
    {655, "**"}, {656, "*"}, {657, "/"}, {658, "+"}, {659, "-"}, {660, "-"}, {661, "+"},
    {662, ".AND."}, {663, ".OR."}, {664, ".XOR."}, {665, ".NOT."}, {666, "=="}, {667, "<>"},
    {668, ">"}, {669, "<"}, {670, ">="}, {671, "<="}, {672, "="}, {673, "<<"}, {674, "->"},
    {675, "&"}, {676, ".*"}, {677, "./"}, {678, ".^"}, {679, "+="}, {680, "-="}, {681, "*="},
    {682, "/="}, {683, "~"}, {684, "~~"}, {685, "~\\"}, {700, ":"}, {701, ":"}, {702, "//"},
    {704, "||"}, {705, "||"}, {706, "|"}, {707, "|"},
};

}  // namespace

int ClassIndexOf(std::int32_t token) {
  // Asked for every token read: the rows laid out by token number once, at compile time.
  constexpr std::int32_t kFirst = 600, kLast = 800;
  static constexpr auto kByToken = [] {
    std::array<std::int8_t, kLast - kFirst + 1> table{};
    // Minus one marks a token without a class; a zero would pass for class 0.
    table.fill(-1);
    for (const TokenClassRow& r : kTokenClasses) table[static_cast<std::size_t>(r.token - kFirst)] = static_cast<std::int8_t>(r.cls);
    return table;
  }();
  if (token >= kFirst && token <= kLast) return kByToken[static_cast<std::size_t>(token - kFirst)];
  for (const TokenClassRow& r : kTokenClasses)
    if (r.token == token) return r.cls;
  return -1;
}

const TokenClass& ClassOf(std::int32_t token) {
  const int cls = ClassIndexOf(token);
  return cls < 0 ? kNoClass : kClasses[cls];
}

int Adjacency(int previous, int next) { return kAdjacency[previous][next]; }

std::int32_t StartTokenOfKind(std::int64_t kind) {
  // A kind outside 0 to 11 gets 690, the start token of kind 0.
  return kind >= 0 && kind < 12 ? kStartTokens[kind] : kStartTokens[0];
}

std::string TokenText(std::int32_t token, const TokenValue& value) {
  // The lexer stores the matched spelling of an operator in name, so this test comes first: token
  // 667 read as .NE. is shown as .NE. and not as the text in kTexts.
  if (value.name[0] != '\0') return value.name;
  switch (token) {
    case kTokString: return "\"" + value.text + "\"";
    case kTokInteger: return std::to_string(value.value);
    case kTokReal: {
      char text[40];
      std::snprintf(text, sizeof text, "%g", value.real);
      return text;
    }
    default: break;
  }
  for (const TokenTextRow& r : kTexts)
    if (r.token == token) return r.text;
  return std::to_string(token);
}

const char* ClosingText(std::int32_t token) {
  switch (token) {
    case kTokOpen: case kTokCallOpen: case kTokSubscriptOpen: case kTokClose: return ")";
    case kTokBraceOpen: case kTokBraceClose: return "}";
    case kTokMatrixOpen: case kTokMatrixClose: return "||";
    case kTokRowOpen: case kTokRowClose: return "|";
    case kTokComma: return ",";
    default: return "the end";
  }
}

// Three openers share one closing parenthesis. A closer without a case here, such as
// kTokMatrixClose, gives false whatever the opener.
bool ClosesOpener(std::int32_t closer, std::int32_t opener) {
  switch (closer) {
    case kTokClose: return opener == kTokOpen || opener == kTokCallOpen || opener == kTokSubscriptOpen;
    case kTokBraceClose: return opener == kTokBraceOpen;
    case kTokEnd: return opener == kTokStart;
    default: return false;
  }
}

bool& TrialCompile() {
  // One flag for the whole program; callers read and set it through the returned reference.
  static bool trial = false;
  return trial;
}

}  // namespace quob::interp
