// Every control of every dialog template lies inside its dialog: none is cut
// at an edge, whatever the font makes of the dialog units.
#include <gtest/gtest.h>

#include "os2.h"
#include "resources/program_resources.h"

namespace {

TEST(DialogTemplates, EveryControlLiesInsideItsDialog) {
  const KVRRESOURCES& resources = kelvor::programResources;
  ASSERT_GT(resources.cDialogs, 0u);
  for (ULONG index = 0; index < resources.cDialogs; ++index) {
    const KVRDLGTEMPLATE& dialog = *resources.ppDialogs[index];
    for (ULONG n = 0; n < dialog.cControls; ++n) {
      const KVRCONTROL& control = dialog.pControls[n];
      SCOPED_TRACE(testing::Message() << "template " << dialog.id << " \"" << dialog.pszTitle << "\", control "
                                      << control.id << " \"" << (control.pszText ? control.pszText : "") << "\"");
      EXPECT_GE(control.x, 0);
      EXPECT_GE(control.y, 0);
      EXPECT_LE(control.x + control.cx, dialog.cx);
      EXPECT_LE(control.y + control.cy, dialog.cy);
    }
  }
}

}  // namespace
