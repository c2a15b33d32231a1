// End to end: the SourceSafe explorer opened from the SourceSafe menu stays open beside the IDE,
// which goes on working; opened again from another project the one window moves there; and it
// goes with the IDE when the IDE closes.

#include "addin/start/tests/HostIdeFixture.h"

#include "rtl/Strings.h"

namespace qrv::e2e {
namespace {

class ExplorerInIdeTest : public HostIdeTest, public ::testing::WithParamInterface<THost> {
 protected:
  // A second IDE project, C:\Work\Reports\Reports.dpr, tied to the demo's $/Reports.
  static void TieReportsProject() {
    std::optional<std::string> sample = win::ReadFileText("C:\\Work\\Sample\\vss.qrv");
    ASSERT_TRUE(sample);
    std::string settings =
        rtl::StringReplace(*sample, "Sample.dpr", "Reports.dpr", rtl::rfReplaceAll);
    settings = rtl::StringReplace(settings, "$/Sample", "$/Reports", rtl::rfReplaceAll);
    ASSERT_TRUE(win::ForceDirectories("C:\\Work\\Reports"));
    ASSERT_TRUE(win::WriteFileText("C:\\Work\\Reports\\vss.qrv", settings));
    ASSERT_TRUE(win::WriteFileText("C:\\Work\\Reports\\Reports.dpr",
                                   "program Reports;\r\n\r\nbegin\r\nend.\r\n"));
  }
};

// The explorer opens on the project's SourceSafe project (Explore Project, Ctrl+O in it, offers
// that path); the editor works while it is open; from the second project the same window shows
// $/Reports; and when the IDE exits the explorer is freed, its placement stored.
TEST_P(ExplorerInIdeTest, StaysOpenBesideTheIdeMovesToAnotherProjectAndClosesWithIt) {
  LayOutDemo(GetParam());
  SwitchOffTips();
  TieReportsProject();
  EXPECT_EQ(Play("start\n"
                 "open-project C:\\Work\\Sample\\Sample.dpr\n"
                 "click-menu \"S&ourceSafe|Project E&xplorer...\"\n"
                 "expect-window \"Project Explorer\" visible\n"
                 "dialog TFrmExploreProj\n"
                 "  expect-control FrmExploreProj cboxProjectName text /Sample\n"
                 "  result Cancel\n"
                 "end\n"
                 "keys Ctrl+O\n"
                 "open-file C:\\Work\\Sample\\Main.pas\n"
                 "activate-editor C:\\Work\\Sample\\Main.pas\n"
                 "expect-editor C:\\Work\\Sample\\Main.pas readonly yes\n"
                 "expect-window \"Project Explorer\" visible\n"
                 "open-project C:\\Work\\Reports\\Reports.dpr\n"
                 "click-menu \"S&ourceSafe|Project E&xplorer...\"\n"
                 "dialog TFrmExploreProj\n"
                 "  expect-control FrmExploreProj cboxProjectName text /Reports\n"
                 "  result Cancel\n"
                 "end\n"
                 "keys Ctrl+O\n"
                 "exit\n"),
            0);
  win::TRegistry registry;
  registry.SetRootKey(win::HKEY_CURRENT_USER);
  ASSERT_TRUE(registry.OpenKey("\\" + AddInKey() + "\\Window\\TFrmExplorer", false));
  EXPECT_TRUE(registry.ValueExists("ProjectsWidth"));
}

INSTANTIATE_TEST_SUITE_P(Hosts, ExplorerInIdeTest, ::testing::Values(kD3), HostName);

}  // namespace
}  // namespace qrv::e2e
