// Running a program item of a project: its text read through the project device, the
// files it opens looked up among the items, its output into the project's output item.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "app/editor/editor.h"
#include "runtime/thread_manager.h"

namespace quob::projects {

class QUOBProjectDocument;

//! How a prepared run reaches the interpreter thread; the default runs it at once on the
//! calling thread (tests, headless use). The desktop hands it to its interpreter thread.
using ProjectRunStarter = std::function<void(std::function<void()> run)>;
void SetProjectRunStarter(ProjectRunStarter starter);

//! The project whose run is going, or null.
std::atomic<QUOBProjectDocument*>& RunningProjectSource();

//! Runs the first selected program or source item: its output item (the name with the
//! BATCH extension) is reused and emptied, or added. An output name equal to the program's
//! is refused (message 1870) and nothing is emptied. False when nothing was started.
bool RunProjectProgram(QUOBProjectDocument& project);

//! Runs a program's bytes with INPUT on the project's device and OUTPUT into the editor;
//! 0 when it ran to its end, 1 when it ended on an error (interpreter thread).
int RunProjectUnit(QUOBProjectDocument& project, const std::string& program_name, std::shared_ptr<editor::IEditor> output);

//! The stop of a running project: the stop flag of the thread the run is on, which the
//! interpreter turns into error 1 at its next check.
void StopProjectRun(runtime::EThread* interpreter_thread);

}  // namespace quob::projects
