// Program entry of KELVOR and KELVOR16.
#include "os2.h"

int main(int argc, char* argv[]) {
  (void)argc;
  (void)argv;
  return 0;
}
