// The expression compiler: an operator-precedence parser with an operator stack
// and an operand stack that writes expression code into the shared buffer.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "interpreter/expression/expr_code.h"
#include "interpreter/expression/expression_lexer.h"
#include "interpreter/expression/expression_typing.h"

namespace quob::runtime {
class TextSource;
}
namespace quob::language {
class MATRIX;
}

namespace quob::interp {

inline constexpr int kCompilerStackDepth = 50;  //!< entries of each of the two stacks

//! Operand forms.
enum OperandForm : int {
  kFormUndefined = -1, kFormValue = 0, kFormAddress = 1, kFormFetched = 2, kFormAssigned = 3,
  kFormRefAddress = 4, kFormRefFetched = 5, kFormLiteral = 6, kFormMatrixLiteral = 7,
};

//! One entry of the operator stack.
struct OperatorEntry {
  int cls = -1;                 //!< class in the token class table (-1: none)
  std::int32_t token = 0;
  std::int64_t value = 0;       //!< symbol value, key or literal
  std::int64_t type = 0;        //!< symbol or expected type id
  double real = 0.0;            //!< a real literal
  char name[17] = "";
  int level = 0;                //!< operand index of the first operand
  std::int64_t mark = -1;       //!< a code position the entry remembers (inline block start)
  std::string text;             //!< a string literal's bytes
};

//! One entry of the operand stack.
struct OperandEntry {
  std::int64_t type = 0;
  int form = kFormValue;
  std::int64_t start = 0;       //!< first code word
  std::int64_t length = 0;      //!< code words
  char name[17] = "";           //!< an undefined name
  int linearity = 0;            //!< 0, 1, 2 or -1
  language::MATRIX* matrix = nullptr;
  std::int64_t access_at = -1;  //!< word of the element-access key that ends the code
  std::int64_t container = 0;   //!< the container type of an element
  std::int32_t key = 0;         //!< the operator key that made the value
};

//! Compiles expressions of the command language into expression code.
class ExpressionCompiler {
 public:
  ExpressionCompiler();
  //! Compiles one expression of the expected type (a type id or a parameter descriptor) in
  //! the context from the source (null: the source used last). True when the code is
  //! complete in SharedCodeBuffer(); false when the expression cannot be read (lexical
  //! error). Other failures are numbered errors that unwind.
  bool Compile(std::int64_t expected_type, int context, runtime::TextSource* source);
  //! The deferred "&" records of the last formula-definition compile: per record the word
  //! index of the placeholder record [4, 9999] in the main code, then a complete code.
  const std::vector<std::int64_t>& Deferred() const { return deferred_; }
  //! True when the last code depends on the current entry.
  bool UsesEntry() const { return uses_entry_; }
  //! The word of the last code that holds the address its assignment stores into (context
  //! 9: the caller patches it before each run, as for each entry of a series); -1 for none.
  std::int64_t DestinationWord() const { return destination_word_; }

 private:
  // Driving the parse (expression_compiler.cpp).
  void Start(std::int64_t expected_type);
  void Finish();
  int ReadFirst();
  bool AtTopLevel() const;
  bool Handle(std::int32_t token, TokenValue& value);
  std::int32_t Retoken(std::int32_t token, TokenValue& value);
  bool HandleOpenParen();
  void HandleBrace();
  void HandleBracket();
  void HandleAssignment(std::int32_t token);
  bool HandleCloser(std::int32_t token);
  void HandleComma();
  void Generic(std::int32_t token, const TokenValue& value);
  void Precedence(std::int32_t token, const TokenValue& value);
  void CheckAdjacency(std::int32_t token, const char* text);
  void PushOperator(std::int32_t token, const TokenValue* value);
  void PushOperator(std::int32_t token, std::int64_t value, std::int64_t type);
  void ReduceWhile(int incoming);
  bool PopMatchedOpener(std::int32_t closer);

  // Reductions (expression_compiler_reduce.cpp).
  void Reduce();
  void ReduceName(OperatorEntry& e);
  void ReduceReference(OperatorEntry& e);
  void ReduceLiteral(const OperatorEntry& e);
  void ReduceOperator(const OperatorEntry& e);
  void ReduceAssignment(const OperatorEntry& e);
  void ReduceStart(const OperatorEntry& e);
  void ReduceAddressStart(const OperatorEntry& e, std::int64_t base);
  void ReduceElementStart(const OperatorEntry& e);
  void ReduceAmpersand(const OperatorEntry& e);
  void CloseCall(const OperatorEntry& call, int level);
  void CloseSubscript(const OperatorEntry& name, int level);
  void CloseValueCall(const OperatorEntry& call, int level);
  void PushResultToken();
  void AppendToTop(std::int64_t word);
  void MatrixElement();
  void CloseMatrix();
  void OpenMatrix();

  // Operands and code.
  OperandEntry& PushOperand(std::int64_t type, int form, std::int64_t start);
  OperandEntry& Top();  // the operand on top; error 116 when there is none
  void PopOperandsTo(int level);
  void AddLeaf(std::int64_t start, std::int64_t length);
  void InsertWords(std::int64_t at, const std::int64_t* words, std::int64_t count, int owner);
  void EraseWords(std::int64_t at, std::int64_t count);
  void ApplyConversion(int operand, std::int64_t to);
  void MakeAddress(int operand);
  void DeclareUndefined(int operand, std::int64_t type);
  void WrapInline(int operand);
  [[noreturn]] void UndefinedName(const char* name);
  std::vector<MatchOperand> MatchList(int from) const;
  int CombineLinearity(int from, std::int32_t key) const;

  runtime::TextSource* source_ = nullptr;
  int context_ = 1;
  CodeBuffer& code_;
  std::vector<std::pair<std::int64_t, std::int64_t>> leaves_;
  std::vector<std::int64_t> deferred_;
  std::vector<std::size_t> deferred_marks_;  // offsets in deferred_ of placeholder indexes
  OperatorEntry ops_[kCompilerStackDepth];
  int op_top_ = -1;
  int base_start_ = 0;  // the outermost start token's index
  bool at_start_ = true;  // no token read yet
  OperandEntry operands_[kCompilerStackDepth];
  int operand_top_ = -1;
  bool formula_ = false, kind7_ = false, constraint_ = false, formula_definition_ = false;
  bool uses_entry_ = false, no_reuse_ = false, done_ = false;
  std::int64_t expected_ = 0;
  std::int64_t destination_word_ = -1;  // the patched target of a context-9 assignment
  std::string terminator_;       // text pushed back when the expression ends on a token
  // The open matrix literal.
  bool matrix_open_ = false;
  language::MATRIX* matrix_ = nullptr;
  std::int64_t matrix_row_ = 0, matrix_col_ = 0, matrix_cols_ = 0, matrix_elem_ = 0;
  std::int64_t matrix_type_so_far_ = 0;
  int matrix_level_ = 0;
  std::int64_t matrix_start_ = 0;
};

//! The compiler of the running interpreter (made at each reset).
ExpressionCompiler& GlobalExpressionCompiler();
//! Replaces the global compiler by a fresh one (interpreter reset, tests).
void ResetExpressionCompiler();
//! Compiles a text in context 1 silently; true when it compiles.
bool TryCompileExpression(std::int64_t expected_type, const char* text);

}  // namespace quob::interp
