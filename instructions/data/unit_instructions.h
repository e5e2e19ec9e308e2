// OPEN, REWIND and ENV: binding units to files and the settings line.
#pragma once
#include <cstdint>

namespace quob::datainstr {

//! The settings that ENV writes and other instructions read (process-wide).
struct EnvironmentSettings {
  std::int16_t output_width = 135;   //!< columns of listings, 80 to 135
  std::int16_t show_graphs = 1;      //!< show finished graph windows (on by default)
  std::int16_t print_graphs = 0;     //!< print each finished graph
  char graph_save_pattern[512] = {}; //!< graph auto-save file pattern
  std::int32_t graph_save_format = 0;  //!< graph auto-save file-type code (0 none)
};

//! The one settings record.
EnvironmentSettings& Environment();
//! Back to the start values (interpreter reset, tests).
void ResetEnvironment();

//! Reads a settings line of key=value items (the text of ENV).
void ParseEnvironmentLine(const char* text);

//! Handlers of ENV, OPEN and REWIND.
void InstrENV();
void InstrOPE();
void InstrREW();

}  // namespace quob::datainstr
