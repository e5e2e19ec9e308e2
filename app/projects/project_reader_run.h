// A project's program run in interactive mode on the interpreter thread: the reader of the
// program windows takes the run between lines, the program item is pushed as a nested
// source (as a SOURCE file is), OUTPUT points at the output item while it is read, and
// everything is put back when the source goes (its end, an error or a Stop).
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "app/editor/editor.h"

namespace quob::projects {

class QUOBProjectDocument;

//! Whether runs go to the reader: the interactive loop runs on the interpreter's thread.
bool ReaderTakesProjectRuns();

//! Hands the run to the reader (user-interface thread); finished is called on the
//! interpreter thread when the run is over, with false when the reader could not take it
//! (it was in the middle of a statement or a block). False when a run is waiting already.
bool StartProjectRunOnReader(QUOBProjectDocument& project, const std::string& program_name,
                             std::shared_ptr<editor::IEditor> output, std::function<void(bool ran)> finished);

//! Installs the reader's work (the window device's hook); RemoveReaderProjectRuns takes it
//! out again and finishes a run still waiting for the reader.
void InstallReaderProjectRuns();
void RemoveReaderProjectRuns();

}  // namespace quob::projects
