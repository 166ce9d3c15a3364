/*
 * Registers a ProgramWindow with GoogleTest, which owns it and sets it up before the first test.
 */
#include "program_support/program_harness.h"

namespace {
const auto* const programWindow = ::testing::AddGlobalTestEnvironment(new harness::ProgramWindow);
}
