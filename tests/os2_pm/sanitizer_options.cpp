// Fontconfig keeps a few allocations of Qt's font database until exit; they
// are not this layer's, so the leak check is off for this test program.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
