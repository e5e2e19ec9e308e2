// The operator overload rows, searched in order by the overload resolution.
#include "interpreter/expression/operator_table.h"

#include "language/type_table.h"

namespace quob::interp {
namespace {

// Keeps the operator overloads as constant rows of plain type ids and builds a FUNCTION type from
// a row on request. Rows are searched in order, so the order of rows that share a token is part of
// the table's meaning. The short constants are type ids written as numbers; OperatorSignature
// passes them straight to the type table, so they must stay in step with its numbering. The
// display names form a separate list that is linked to the rows by token alone.
constexpr std::int32_t I = 1, R = 2, C = 3, L = 4, S = 5, EQ = 6, MOD = 7, PS = 8;
constexpr std::int32_t MR = 37, MC = 38, MANY = 238, LANY = 398, VANY = 400, ANY = 34;
constexpr std::int32_t PANY = 76, FN = 72;

// Keys run upward from 467, so the first 120 rows sit at index key - 467; the last row repeats key
// 545 and breaks that rule. Operand order matters: token 656 lists R with C as key 495 and C with
// R as key 496, while token 658 has just the C, C row for C. A row dropped without lowering
// kOperatorRowCount still compiles and leaves a zero-filled row at the end.
constexpr OperatorRow kRows[kOperatorRowCount] = {
    // +
    {658, 467, I, I, I}, {658, 468, R, R, R}, {658, 469, C, C, C}, {658, 470, S, S, I},
    {658, 471, S, S, S}, {658, 472, MR, MR, MR}, {658, 473, MC, MC, MC}, {658, 474, PS, PS, PS},
    {658, 475, MOD, MOD, MOD}, {658, 476, EQ, EQ, EQ}, {658, 477, MR, MR, R}, {658, 478, MR, R, MR},
    {658, 479, LANY, LANY, LANY}, {658, 480, LANY, LANY, ANY}, {658, 481, LANY, LANY, VANY},
    // -
    {659, 482, I, I, I}, {659, 483, R, R, R}, {659, 484, C, C, C}, {659, 485, MR, MR, MR},
    {659, 486, MC, MC, MC}, {659, 487, EQ, EQ, EQ}, {659, 488, MR, MR, R}, {659, 489, MR, R, MR},
    {659, 490, LANY, LANY, LANY}, {659, 491, LANY, LANY, ANY}, {659, 492, LANY, LANY, VANY},
    // *
    {656, 493, I, I, I}, {656, 494, R, R, R}, {656, 495, C, R, C}, {656, 496, C, C, R},
    {656, 497, C, C, C}, {656, 498, MR, R, MR}, {656, 499, MR, MR, R}, {656, 500, MR, MR, MR},
    {656, 501, MC, C, MC}, {656, 502, MC, MC, C}, {656, 503, MC, MC, MC}, {656, 504, EQ, R, EQ},
    {656, 505, EQ, EQ, R},
    // /
    {657, 506, I, I, I}, {657, 507, R, R, R}, {657, 508, C, C, C}, {657, 509, MR, MR, R},
    {657, 510, MC, MC, C},
    // concatenations
    {683, 511, MR, MR, MR}, {684, 512, MR, MR, MR}, {685, 513, MR, MR, MR},
    {683, 514, MOD, EQ, EQ}, {683, 515, MOD, MOD, EQ},
    // assignments: target, value
    {672, 516, FN, FN, FN}, {672, 517, I, I, I}, {672, 518, R, R, R}, {672, 519, C, C, C},
    {672, 520, L, L, L}, {672, 521, S, S, S}, {672, 522, MANY, MANY, MANY}, {672, 523, EQ, EQ, EQ},
    {672, 524, MOD, MOD, MOD}, {672, 525, PS, PS, PS}, {672, 526, LANY, LANY, LANY},
    {672, 527, LANY, LANY, VANY}, {672, 528, VANY, VANY, LANY}, {672, 529, PANY, PANY, PANY},
    // compound assignments
    {679, 530, I, I, I}, {679, 531, R, R, R}, {679, 532, C, C, C},
    {680, 533, I, I, I}, {680, 534, R, R, R}, {680, 535, C, C, C},
    {681, 536, I, I, I}, {681, 537, R, R, R}, {681, 538, C, C, C},
    {682, 539, I, I, I}, {682, 540, R, R, R}, {682, 541, C, C, C},
    // unary minus, lag
    {660, 542, I, I, -1}, {660, 543, R, R, -1}, {660, 544, C, C, -1}, {703, 545, I, I, -1},
    // comparisons
    {666, 546, I, I, I}, {666, 547, R, R, R}, {666, 548, I, C, C}, {666, 549, I, S, S},
    {666, 550, R, MANY, R},
    {655, 551, I, I, I}, {655, 552, R, R, R}, {655, 553, C, C, C}, {655, 554, MR, MR, I},
    {670, 555, I, I, I}, {670, 556, R, R, R}, {670, 557, I, S, S}, {670, 558, R, MANY, R},
    {668, 559, I, I, I}, {668, 560, R, R, R}, {668, 561, I, S, S},
    {667, 562, I, I, I}, {667, 563, R, R, R}, {667, 564, I, C, C}, {667, 565, I, S, S},
    {671, 566, I, I, I}, {671, 567, R, R, R}, {671, 568, I, S, S}, {671, 569, R, MANY, R},
    {669, 570, I, I, I}, {669, 571, R, R, R}, {669, 572, I, S, S},
    // logic
    {662, 573, I, I, I}, {662, 574, R, R, R}, {665, 575, I, I, -1}, {665, 576, R, R, -1},
    {663, 577, I, I, I}, {663, 578, R, R, R}, {664, 579, I, I, I}, {664, 580, R, R, R},
    // element-wise
    {676, 581, MR, MR, MR}, {677, 582, MR, MR, MR}, {678, 583, MR, MR, R},
    // dates
    {701, 584, I, I, I, I}, {700, 585, I, I, I}, {702, 586, I, I, I},
    {703, 545, I, I, -1},
};

// Binary and unary minus are separate tokens, 659 and 660, that share the text "-"; their arity
// tells them apart. Some tokens in the rows, such as 683 and 701, have no entry here.
constexpr OperatorName kNames[kOperatorNameCount] = {
    {658, 2, "+"}, {659, 2, "-"}, {656, 2, "*"}, {657, 2, "/"}, {672, 2, "="}, {660, 1, "-"},
    {666, 2, "== or .EQ."}, {655, 2, "** or ^"}, {670, 2, ">= or .GE."}, {668, 2, "> or .GT."},
    {667, 2, "<> or .NE."}, {671, 2, "<= or .LE."}, {669, 2, "< or .LT."}, {662, 2, ".AND."},
    {665, 1, ".NOT."}, {663, 2, ".OR."}, {664, 2, ".XOR."}, {676, 2, ".*"}, {677, 2, "./"},
    {678, 2, ".^"}, {679, 2, "+="}, {680, 2, "-="}, {681, 2, "*="}, {682, 2, "/="},
};

}  // namespace

std::span<const OperatorRow> OperatorTable() { return kRows; }

std::span<const OperatorName> OperatorNames() { return kNames; }

const char* OperatorDisplayName(std::int32_t token) {
  // A linear scan in which the first match wins. Token 683 matches nothing and yields "?", so the
  // caller gets printable text and not a null pointer.
  for (const OperatorName& n : kNames)
    if (n.token == token) return n.name;
  return "?";
}

// The argument chain is built from the last argument to the first, because each list cell needs
// the id of what follows it.
std::int64_t OperatorSignature(const OperatorRow& row) {
  language::TypeTable& types = language::GetTypeTable();
  // Start with the last argument as a bare id, without a list cell of its own. For a unary row
  // this is -1 until the else branch below replaces it with arg0.
  std::int64_t args = row.arg2 >= 0 ? row.arg2 : row.arg1;
  if (row.arg2 >= 0) args = types.Intern(language::kCatArgumentList, row.arg1, args);
  // Row 584 with three operands becomes list(1, list(1, 1)), and row 467 with two becomes list(1,
  // 1).
  if (row.arg1 >= 0) args = types.Intern(language::kCatArgumentList, row.arg0, args);
  else args = row.arg0;
  return types.Intern(language::kCatFunction, row.result, args);
}

}  // namespace quob::interp
