// What the preferences dialog shows and edits: one field per control of its five pages.
#pragma once
#include <string>

namespace quob::app {

inline constexpr int kFredKeyItem = 46;  //!< the "FRED Key" field: a secret, shown masked

struct PreferenceValues {
  // "Interface"
  bool new_window = false;   //!< NEWWIND
  bool new_output = false;   //!< NEWOUTPUT
  bool series_window = false;  //!< SERIES
  bool buffer_output = false;  //!< BUFFEROUT
  bool accessible = false;   //!< ACCESSIBLE
  bool light_mode = false;   //!< LIGHTMODE
  int display_size = 11;     //!< DISPLAYSIZE, 6 to 20
  // "Editor"
  std::string edit_face;     //!< EDITFACE
  int edit_size = 10;        //!< EDITSIZE, 4 to 127
  int indent = 3;            //!< INDENT, from 1
  int comment_width = 80;    //!< COMMENTWIDTH, 20 to 200
  bool line_numbers = false;      //!< LINENUMBERS
  bool colorize_in = false;       //!< COLORIZEIN
  bool line_numbers_out = false;  //!< LINENUMBERSOUT
  bool colorize_out = false;      //!< COLORIZEOUT
  // "Directories"
  std::string path;              //!< PATH
  std::string directories_text;  //!< the SEARCH list, one folder a line
  std::string procedure_library; //!< PROC
  std::string pliv;              //!< PLIV
  std::string batch_extension;   //!< BATCH as typed, a leading "." allowed
  // "Graphics"
  bool qgfz_format = true;       //!< QGFFORMAT 214 when ticked, 201 when clear
  bool one_graph = false;        //!< ONEGRAPH
  // "Data Sources"
  std::string fred_key;          //!< FRED: never shown in clear, never logged
  std::string haver;             //!< HAVER
  std::string crsp;              //!< CRSP
  std::string citibase;          //!< CITIBASE
};

}  // namespace quob::app
