// Token codes of the expression lexer and compiler.
#pragma once
#include <cstdint>

namespace quob::interp {

//! Token codes (names found in the symbol tables carry their symbol kind 624-629, 709-718).
enum Token : std::int32_t {
  // Numbers that the lexer returns and that the class, text and operator tables hold. Those tables
  // spell them as plain numbers, such as 667 for kTokNe, so a value changed here must be changed
  // there too. Name tokens are the symbol kinds passed on unchanged, so the two numberings must
  // agree.
  kTokLexError = 620, kTokStart = 621, kTokEnd = 622, kTokSkip = 623,
  kTokVariable = 624, kTokUndefined = 625, kTokSlotResult = 626, kTokSlotParameter = 627,
  kTokLocal = 628, kTokLocalOption = 629, kTokReal = 630, kTokInteger = 631,
  kTokCallMarker = 632, kTokReference = 633, kTokExplicitRef = 634, kTokAtEntry = 635,
  kTokResult = 636, kTokArrayName = 637, kTokHashName = 638, kTokListName = 639,
  kTokString = 640, kTokOpen = 641, kTokClose = 642, kTokCallOpen = 643, kTokCallClose = 644,
  kTokBraceOpen = 645, kTokBraceClose = 646, kTokOpen647 = 647, kTokComma = 648,
  kTokBracketOpen = 649, kTokBracketClose = 650, kTokSubscriptOpen = 651,
  kTokBar = 653, kTokDoubleBar = 654, kTokPower = 655, kTokTimes = 656, kTokDivide = 657,
  // The lexer's operator table yields 658 and 659 for plus and minus; the unary codes 660 and 661
  // do not occur in it.
  kTokPlus = 658, kTokMinus = 659, kTokUnaryMinus = 660, kTokUnaryPlus = 661,
  kTokAnd = 662, kTokOr = 663, kTokXor = 664, kTokNot = 665, kTokEq = 666, kTokNe = 667,
  kTokGt = 668, kTokLt = 669, kTokGe = 670, kTokLe = 671, kTokAssign = 672, kTokShift = 673,
  kTokArrow = 674, kTokAmpersand = 675, kTokDotTimes = 676, kTokDotDivide = 677,
  kTokDotPower = 678, kTokPlusAssign = 679, kTokMinusAssign = 680, kTokTimesAssign = 681,
  kTokDivideAssign = 682, kTokConcat = 683, kTokConcat2 = 684, kTokConcat3 = 685,
  kTokElementStart = 688, kTokTypeCast = 689, kTokValueStart = 690, kTokStart691 = 691,
  kTokAddressStart = 692, kTokStart693 = 693, kTokFormulaStart = 694, kTokElementRefStart = 695,
  kTokStringStart = 696, kTokKind7Start = 697, kTokConstraintStart = 698,
  kTokDateColon = 700, kTokDate3 = 701, kTokPanelDate = 702, kTokLagStart = 703,
  // Opening and closing bars have codes of their own, with classes 2 and 3. The lexer's table
  // yields 653 and 654 for bars, which have no class.
  kTokMatrixOpen = 704, kTokMatrixClose = 705, kTokRowOpen = 706, kTokRowClose = 707,
  kTokProcedure = 709, kTokBuiltin = 710, kTokBuiltinCall = 711, kTokUserFunction = 712,
  kTokFunctionOption = 715, kTokValueCall = 716, kTokLazyStart = 720, kTokCallMarker2 = 721,
  kTokSequenceStart = 722, kTokElementDone = 723,
};

}  // namespace quob::interp
