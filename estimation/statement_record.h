// Instructions that read their own text keep it, inside a block being compiled, in an
// instruction record that the runner reads and dispatches again when the block runs.
#pragma once
#include <string>

namespace quob::runtime {
class TextSource;
}
namespace quob::interp {
class CompilerStatus;
}

namespace quob::estimation {

//! The rest of the statement (to the end of the line or an unquoted ";").
std::string ReadRestOfStatement(runtime::TextSource& source);
//! Appends the record {number, words, text} to the code being compiled.
void EmitStatementRecord(interp::CompilerStatus& compiler, int number, const std::string& text);
//! True when a block is being compiled (the handler is called to compile its statement).
bool CompilingBlock();

}  // namespace quob::estimation
