// The values typed into the query dialog of a running QUERY instruction, read for its
// variables one after another and checked against its VERIFY formula.
#pragma once

namespace quob::interp {

//! Reads one value per variable of the running QUERY from the typed text (blanks or commas
//! between; a LABEL or STRING takes plain text, any other an expression of its type; an
//! array is skipped with warning 1214), stores each, then checks VERIFY (ERRORS, or
//! "Illegal Value", in the alert box when it is 0). *accepted is true when every variable
//! got a value and VERIFY holds. Errors in the text are shown in the alert box, never raised.
void QueryParseValues(bool* accepted, const char* text);

}  // namespace quob::interp
