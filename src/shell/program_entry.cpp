// Program entry of KELVOR and KELVOR16.
#include "os2.h"
#include "resources/program_resources.h"
#include "shell/program_run.h"

int main(int argc, char* argv[]) {
  KvrBindResources(&kelvor::programResources);
  return kelvor::RunProgram(argc, argv);
}
