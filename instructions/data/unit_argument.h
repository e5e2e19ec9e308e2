// The unit argument of the data instructions and the text of label and string values.
#pragma once
#include <cstdint>

namespace quob::runtime {
class UNIT;
}

namespace quob::datainstr {

//! A unit name from a 16-byte label (trailing blanks removed) into a 17-byte buffer.
void LabelToName(const char* label, char name[17]);

//! The unit named by option k when given (a label), else the default name: found or
//! created, its alias target answered.
runtime::UNIT* UnitArgument(int option, const char* default_name);

//! The unit name chosen by option k or the default, into a 17-byte buffer.
void UnitArgumentName(int option, const char* default_name, char name[17]);

//! Text of parameter k when it is a STRING or a LABEL (blank-trimmed); null otherwise.
const char* TextParameter(int k, char buffer[17]);

}  // namespace quob::datainstr
