// End to end in the Delphi hosts: the form designer's lock and warnings with the add-in loaded.

#include "addin/start/tests/HostIdeFixture.h"

namespace qrv::e2e {
namespace {

class DesignerLockTest : public HostIdeTest, public ::testing::WithParamInterface<THost> {};

// In the Delphi hosts (the demo's sample forms are Pascal units, which C++Builder opens without
// their form): the designer of a checked-in form is locked by the add-in; moving the form warns
// only when "WarningOnFormMove" is on, changing a property always (with "WarningOnFormChange" on).
TEST_P(DesignerLockTest, CheckedInFormsAreLockedAndChangesWarned) {
  LayOutDemo(GetParam());
  SwitchOffTips();
  WriteBool(AddInKey() + "\\Options", "WarningOnFormMove", false);
  EXPECT_EQ(Play("start\n"
                 "open-project C:\\Work\\Sample\\Sample.dpr\n"
                 "open-file C:\\Work\\Sample\\Main.pas\n"
                 "expect-menu \"&Edit|Loc&k Controls\" checked no\n"
                 "show-designer C:\\Work\\Sample\\Main.pas\n"
                 "expect-menu \"&Edit|Loc&k Controls\" checked yes\n"
                 "move-form C:\\Work\\Sample\\Main.pas 120 140\n"
                 "message \"Please check out the form before doing any changes\" OK\n"
                 "set-property C:\\Work\\Sample\\Main.pas MainForm Caption Changed\n"
                 "exit\n"),
            0);
}

INSTANTIATE_TEST_SUITE_P(Hosts, DesignerLockTest, ::testing::Values(kD3, kD4), HostName);

}  // namespace
}  // namespace qrv::e2e
