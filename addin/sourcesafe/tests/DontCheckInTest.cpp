// The never-check-in masks: read once from "DontCheckIn", matched with the class library's mask
// rules against a bare name (check-in) or a full path (add).

#include <gtest/gtest.h>

#include <string>

#include "addin/core/tests/CoreTestSupport.h"
#include "addin/settings/TQRVRegFactory.h"
#include "addin/settings/TRegOptions.h"
#include "addin/sourcesafe/TQRVDontCheckIn.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "rtl/Masks.h"
#include "rtl/StringList.h"

namespace qrv {
namespace {

class DontCheckInTest : public testing::CoreTest {
 protected:
  static void SetMasks(const std::string& text) {
    rtl::TStringList masks;
    masks.SetText(text);
    QRVRegFactory()->CreateRegOptions()->WriteDontCheckIn(masks);
  }
};

TEST_F(DontCheckInTest, MasksKeepFilesOutByTheWholeString) {
  struct Case {
    const char* masks;
    const char* name;
    bool allowed;
  };
  const Case cases[] = {
      {"", "Main.pas", true},
      {"", "C:\\Work\\App\\vss.qrv", true},
      // Two masks on two lines: both kinds go, by bare name and by full path.
      {"*.res\r\n*.dsk\r\n", "App.res", false},
      {"*.res\r\n*.dsk\r\n", "C:\\Work\\App\\App.dsk", false},
      {"*.res\r\n*.dsk\r\n", "App.dpr", true},
      {"*.res\r\n*.dsk\r\n", "App.res.bak", true},
      // The installer's masks: "vss.qrv" keeps the bare name out of check-in, yet the full path
      // that the add operation passes does not match it; "*.scc" matches both.
      {"vss.qrv\r\n*.scc\r\n", "vss.qrv", false},
      {"vss.qrv\r\n*.scc\r\n", "VSS.QRV", false},
      {"vss.qrv\r\n*.scc\r\n", "C:\\Work\\App\\vss.qrv", true},
      {"vss.qrv\r\n*.scc\r\n", "mssccprj.scc", false},
      {"vss.qrv\r\n*.scc\r\n", "C:\\Work\\App\\mssccprj.scc", false},
      // "?" one character, sets with ranges and negation.
      {"Unit?.pas", "Unit1.pas", false},
      {"Unit?.pas", "Unit12.pas", true},
      {"*.~[a-z]*", "Main.~pas", false},
      {"*.~[!a-z]*", "Main.~pas", true},
      {"*.~[!a-z]*", "Main.~1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.masks) + " / " + c.name);
    SetMasks(c.masks);
    EXPECT_EQ(QRVFactory()->CreateDontCheckIn()->IsAllowed(c.name), c.allowed);
  }
}

TEST_F(DontCheckInTest, TheMasksAreReadOnceWhenMade) {
  SetMasks("*.res");
  auto dontCheckIn = QRVFactory()->CreateDontCheckIn();
  SetMasks("");
  EXPECT_FALSE(dontCheckIn->IsAllowed("App.res"));
  EXPECT_TRUE(QRVFactory()->CreateDontCheckIn()->IsAllowed("App.res"));
}

TEST_F(DontCheckInTest, AMalformedMaskIsNamedInTheError) {
  SetMasks("*.res\r\n[a-\r\n");
  auto dontCheckIn = QRVFactory()->CreateDontCheckIn();
  EXPECT_FALSE(dontCheckIn->IsAllowed("App.res"));  // the good mask before it still decides
  try {
    dontCheckIn->IsAllowed("App.dpr");
    ADD_FAILURE() << "no error";
  } catch (const rtl::EMaskException& e) {
    EXPECT_NE(e.Message().find("[a-"), std::string::npos) << e.Message();
  }
}

}  // namespace
}  // namespace qrv
