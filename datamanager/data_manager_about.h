// The data manager's About box: the description "VelmorAbout" with the data manager's
// lines, run as a plain dialog whose items the code leaves as the description has them.
#pragma once

namespace quob::datamanager {

inline constexpr const char* kAboutDescription = "VelmorAbout";
inline constexpr int kAboutItems = 22;

//! Registers the box's layout under its name.
void RegisterDataManagerAbout();
//! Runs the box modally.
void ShowDataManagerAbout();

}  // namespace quob::datamanager
