// A native data file made by the main program for the data manager's Qt tests.
#pragma once
#include <cstdlib>
#include <string>

#include "platform/temporary_file.h"

namespace quob::datamanager {

//! A new folder holding data.quo (GDP, CPI, M1, quarterly 2000:1 to 2002:4); empty on failure.
inline std::string MakeNativeDataFolder(const std::string& name) {
  std::string folder;
  if (!platform::CreateTemporaryFolder(("quob_datamanager_" + name).c_str(), folder)) return {};
  const std::string command = "cd '" + folder + "'" +
                              " && printf 'calendar(q) 2000:1\\nallocate 2002:4\\nset gdp = 100 + t\\n"
                              "set cpi = t * 0.5\\nset m1 = t * t\\ndedit(new) data.quo\\ninclude gdp\\n"
                              "include cpi\\ninclude m1\\nsave\\n' > make.qpf && " QUOB_BIN_DIR "/quob -run make.qpf";
  return std::system(command.c_str()) == 0 ? folder : std::string();
}

inline void RemoveFolder(const std::string& folder) { std::system(("rm -rf '" + folder + "'").c_str()); }

}  // namespace quob::datamanager
