/*
 * A field has no value until it is reported; a later report replaces the earlier one, even from
 * another thread, and a null name changes nothing.
 */
#include <gtest/gtest.h>

#include <thread>

#include "os2.h"
#include "os2/automation/reported_values.h"

namespace {

TEST(ReportedValues, TheLastReportOfAFieldCounts) {
  EXPECT_FALSE(os2::automation::ReportedValue("test-field"));
  KvrAutomationReport("test-field", 4);
  std::thread([] { KvrAutomationReport("test-field", -7); }).join();
  KvrAutomationReport(nullptr, 9);  // ignored
  EXPECT_EQ(os2::automation::ReportedValue("test-field"), -7);
  EXPECT_FALSE(os2::automation::ReportedValue("other-field"));
}

}  // namespace
