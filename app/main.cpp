// The main program.
#include "framework/application.h"
#include "runtime/error_report.h"

int main(int argc, char** argv) {
  quob::framework::EApplication application(argc > 0 ? argv[0] : nullptr);
  quob::runtime::OpenMessageFile();
  return 0;
}
