// What find in files reaches of the program windows.
#pragma once

namespace quob::app {

//! Gives find in files the program windows' find history.
void InstallFindInFilesHooks();

}  // namespace quob::app
