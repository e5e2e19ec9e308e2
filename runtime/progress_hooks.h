// Progress box calls of long operations, reached through hooks that the framework fills.
#pragma once
#include <cstdint>

namespace quob::runtime {

//! The framework's progress box; every hook does nothing until the framework installs its own.
struct ProgressHooks {
  void (*begin)(int kind) = nullptr;                 //!< opens (or nests) the progress box
  void (*begin_text)(const char* text) = nullptr;    //!< opens the box with a label (INFOBOX)
  void (*text)(const char* text) = nullptr;          //!< relabels the box
  void (*range)(double start, double end) = nullptr;  //!< range of the current level
  void (*step)(double value) = nullptr;              //!< moves the bar
  void (*end)() = nullptr;                           //!< leaves one level
  void (*close)() = nullptr;                         //!< closes the box whatever the level
  void (*marquee_on)() = nullptr;                    //!< the bar becomes endless
  void (*marquee_off)() = nullptr;                   //!< the endless bar stops
};

ProgressHooks& GetProgressHooks();
//! Restores the no-op hooks and clears the display switch (tests).
void ResetProgressHooks();

//! Process-wide switch: when set, long sorts show the progress box.
std::int16_t& ProgressDisplaySwitch();

void ProgressBegin(int kind);
void ProgressBegin(const char* text);
void ProgressText(const char* text);
void ProgressRange(double start, double end);
void ProgressStep(double value);
void ProgressEnd();
void ProgressClose();
void ProgressMarqueeOn();
void ProgressMarqueeOff();

}  // namespace quob::runtime
