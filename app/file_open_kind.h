// The kind of window a file opens in, by its type.
#pragma once
#include <string>

namespace quob::app {

//! The kind a file opens in: a file whose extension names a window kind of its own
//! (project 6, report 7, native data 101, graph 201 and 214) opens as that whatever kind
//! was asked for; else the kind asked for, or the extension's kind when that is 0.
int OpeningKind(const std::string& path, int kind);

//! True when the file's first bytes hold a zero byte: no text window opens it, since
//! saving it again as text would rewrite its bytes.
bool LooksBinary(const std::string& path);

}  // namespace quob::app
