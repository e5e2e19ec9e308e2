// What find in files reaches of the program windows.
#pragma once

namespace quob::app {

class QUOBAppl;

//! Gives find in files the program windows' find history.
void InstallFindInFilesHooks();
//! Opens find-in-files results through the application's window opener: a program window
//! at the result's line and column, first in the recent files. Null takes the opener away.
void InstallFindHitOpener(QUOBAppl* application);

}  // namespace quob::app
