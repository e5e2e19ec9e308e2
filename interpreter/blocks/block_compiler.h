// The block compiler: turns loops, conditions and procedures into compiled sections.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "interpreter/machine/builtin_frame.h"
#include "interpreter/blocks/compiled_code.h"
#include "language/symbol_table.h"

namespace quob::runtime {
class TextSource;
}

namespace quob::interp {

//! Block types.
enum BlockType : int {
  kBlockProcedure = 1, kBlockFunction = 2, kBlockBegin = 3, kBlockMenu = 4, kBlockDo = 5,
  kBlockDofor = 6, kBlockLoop = 7, kBlockWhile = 8, kBlockUntil = 9, kBlockIf = 10,
  kBlockElse = 11, kBlockChoice = 12, kBlockHandler = 99,
};

//! PushBlock flags.
inline constexpr int kBlockIsLoop = 1;
inline constexpr int kBlockIsExplicit = 2;

//! One open block.
struct BlockRecord {
  int type = 0;
  bool loop = false;       //!< a target of NEXT and BREAK
  bool explicit_end = false;  //!< closed only by END
  bool pending = true;     //!< its first statement is still to come
  bool implicit = false;   //!< the wrapper of a WHILE, UNTIL or IF typed at top level
  std::int64_t value = 0;  //!< loop-back position or branch operand
  std::int64_t data = 0;   //!< exit operand, exit, or the end chain of IF and ELSE
  std::int64_t start = 0;  //!< code count at the push
};

//! One section being compiled.
class CompilerStatus {
 public:
  CompilerStatus(CompilerStatus* outer, std::int64_t first_line);

  void Emit(std::int64_t word) { code.push_back(word); }  //!< appends a word to the code
  void EmitName(std::int64_t word) { names.push_back(word); }  //!< appends a word to the names area
  std::int64_t Size() const { return static_cast<std::int64_t>(code.size()); }  //!< code words
  std::int64_t& At(std::int64_t position) { return code[static_cast<std::size_t>(position)]; }  //!< a word
  //! Appends the expression code left in the shared buffer.
  void EmitExpression();
  //! Opens a block (flags kBlockIsLoop, kBlockIsExplicit).
  void PushBlock(int type, int flags, std::int64_t value, std::int64_t data);
  //! Closes the innermost block; completes the section when none is left.
  void PopBlock();
  //! END: closes the innermost block by its type (error 1001).
  void EndBlock();
  //! Defines a label at the current position (errors 1009, 1011).
  void DefineLabel(const char* name);
  //! Writes a jump to a label, defined or not (error 1011).
  void EmitJumpToLabel(const char* name);
  int Depth() const { return static_cast<int>(blocks.size()) - 1; }  //!< innermost, -1 none

  std::vector<std::int64_t> code;
  std::vector<std::int64_t> names;
  std::unique_ptr<language::EHashTable> locals = std::make_unique<language::EHashTable>(40);
  std::vector<BlockRecord> blocks;
  int kind = 0;                   //!< type of the first block pushed
  std::int64_t statements = 0;
  std::int64_t entry = -1;        //!< first record of the first statement that counts
  char pending_label[17] = "";
  bool has_pending_label = false;
  void* procedure_object = nullptr;  //!< the symbol's object receiving the section
  std::int64_t first_line = 0;
  std::int64_t mark_code = 0, mark_names = 0, mark_statements = 0, mark_lines = 0;
  const void* home = nullptr;  //!< the unit source the compiler began on (statements from another came from a file)
  int cleared_pending = -1;  //!< block whose first statement the current statement became (-1: none)
  std::vector<std::int64_t> lines;  //!< pairs {code position, relative line}
  CompilerStatus* outer = nullptr;
  char section_name[17] = "loop/block";
  std::int64_t parameter_count = 0;
  std::int64_t value_slot = -1;  //!< a function's value slot in the names area
  std::vector<std::pair<std::int64_t, std::string>> card_texts;  //!< supplementary lines by record
  bool listed = false;           //!< the compile listing of the last statement was printed

 private:
  struct Label {
    char name[17];
    std::int64_t position;
    int depth;
  };
  struct Reference {
    char name[17];
    std::int64_t operand;
    int depth;
    bool resolved;
  };
  void Complete();
  std::vector<Label> labels_;
  std::vector<Reference> references_;
};

//! The block instructions whose handlers read (and, while a block is compiled, compile)
//! the rest of their statement themselves: DECLARE, LOCAL, TYPE, DIMENSION, OVERLAY,
//! EXECUTE, and FIND, which opens a block of its own (type 99) for its objective.
inline constexpr int kBlockOwnTextInstructions[] = {24, 25, 26, 27, 28, 40, 43};
//! True for the instructions of kBlockOwnTextInstructions.
bool BlockInstructionReadsOwnText(int number);

//! The section being compiled, null at top level.
CompilerStatus* CurrentCompiler();
//! The FUNCTION type of the function of that name while its own body is being compiled
//! (so that it can call itself); 0 otherwise.
std::int64_t CompilingFunctionType(const char* name);

//! Statement step: when the current instruction starts a block, starts compiling and
//! returns true (the keyword is pushed back onto the source); error 1003 for a keyword
//! that cannot start one.
bool StartBlockCompiler(runtime::TextSource& source);
bool StartBlockCompiler();  //!< on the current source
//! Makes a compiler nested in the current one current (a procedure file read while a
//! block is compiled defines its procedure in it).
void BeginNestedCompiler(runtime::TextSource& source);

//! Mode-2 step: compiles statements while the interpreter is in mode 2.
void CompileLoop(runtime::TextSource& source);
void CompileLoop();  //!< on the current source

//! The source the current statement is read from: the one being compiled, else the
//! current source of the source stack.
runtime::TextSource& StatementSource();
//! Makes the source the statement source (null: back to the current source); returns
//! the previous one. The runner sets it to the text of the instruction record it runs.
runtime::TextSource* SetStatementSource(runtime::TextSource* source);

//! Forgets every compiler left behind when the interpreter is no longer compiling (a
//! statement that failed while compiling is rolled back by CompileLoop itself).
void DiscardCompilers();

//! Drops every block being compiled, whatever the mode (after an error while compiling).
void AbandonCompilers();

//! True when every parameter descriptor of the instruction says that its handler reads
//! the statement itself (the card kind), or it is one of kBlockOwnTextInstructions.
bool CompilesItself(int number);

//! Procedures and functions compiled since the last reset.
CompiledSection* StoreProcedureSection(std::unique_ptr<CompiledSection> section);

//! What runs a finished top-level block: the compiled-code runner installs it.
using CompiledBlockStarter = void (*)(std::unique_ptr<CompiledSection> section);
void SetCompiledBlockStarter(CompiledBlockStarter starter);
//! Frees every stored procedure section (interpreter reset).
void ResetProcedureSections();

//! The object of a procedure symbol: the section it runs (null before it is compiled).
struct ProcedureObject {
  CompiledSection* section = nullptr;
};

//! The object of a user FUNCTION symbol; its first field is what calls read.
struct FunctionObject {
  UserFunctionCode* code = nullptr;     //!< &call_code once the function is compiled
  UserFunctionCode call_code;
  std::vector<std::int64_t> formal_entries;
  CompiledSection* section = nullptr;
};

}  // namespace quob::interp
