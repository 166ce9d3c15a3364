/*
 * Assigning DosOpen to an exactly typed pointer checks its declaration at compile time.
 */
#include <gtest/gtest.h>

#include "os2.h"

TEST(DosHeader, DeclaresTheStandardCalls) {
  APIRET (*open)(PCSZ, PHFILE, PULONG, ULONG, ULONG, ULONG, ULONG, PEAOP2) = DosOpen;
  EXPECT_NE(open, nullptr);
}
