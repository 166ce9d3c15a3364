// Program entry of KELVOR and KELVOR16.
#include <cstdio>
#include <cstring>

#include "os2.h"
#include "resources/program_resources.h"
#include "shell/program_run.h"

int main(int argc, char* argv[]) {
  // One file is opened at start-up; a second name is refused rather than
  // left unopened without a word.
  if (argc > 2) {
    const char* slash = argv[0] != nullptr ? std::strrchr(argv[0], '/') : nullptr;
    const char* program = slash != nullptr ? slash + 1 : argv[0] != nullptr ? argv[0] : "kelvor";
    std::fprintf(stderr, "%s: only one FILE can be opened, \"%s\" is a second one (--help lists the options)\n",
                 program, argv[2]);
    return 2;
  }
  KvrBindResources(&kelvor::programResources);
  return kelvor::RunProgram(argc, argv);
}
