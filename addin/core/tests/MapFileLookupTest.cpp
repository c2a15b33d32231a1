// The look-up of fault addresses in a linker map: its answers are those of the descending text
// search (MapSearchReference.h) for every address of a small map built to hold the awkward cases,
// and it stops where the user cancels.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "addin/core/TQRVMapFile.h"
#include "addin/core/tests/MapSearchReference.h"

namespace qrv {
namespace {

// Two units; a public whose name holds 8 hex digits in a row; an address listed in two units (the
// first listing counts); an empty "()" after a unit's file name, which the file-name rule skips.
const std::string kMap =
    "\r\n Start         Length     Name                   Class\r\n"
    " 0001:00000000 00000400H .text                   CODE\r\n"
    "\r\n\r\nDetailed map of segments\r\n\r\n"
    " 0001:00000010 00000200 C=CODE     S=.text    G=(none)   M=Alpha    ACBP=A9\r\n"
    "\r\n\r\n  Address         Publics by Value\r\n\r\n"
    " 0001:00000010       Alpha::Start()\r\n"
    " 0001:00000040       Alpha::TableABCDEF12()\r\n"
    " 0001:00000200       Beta::Run(int)\r\n"
    "\r\n\r\nLine numbers for Alpha(Alpha.cpp) segment .text\r\n\r\n"
    "    10 0001:00000010    11 0001:00000018    12 0001:00000020    14 0001:00000040\r\n"
    "    99 0001:00000208\r\n"
    "\r\n\r\nLine numbers for Beta(Beta.cpp) segment ()\r\n\r\n"
    "   200 0001:00000200   201 0001:00000208   202 0001:00000210\r\n";

TEST(MapFileLookup, AnswersAsTheDescendingTextSearchForEveryAddress) {
  TQRVMapFile map(kMap);
  for (std::uint32_t address = 0; address < 0x300; ++address) {
    SCOPED_TRACE(address);
    reference::TFound expected = reference::Search(kMap, address);
    TQRVMapFile::TLocation found = map.Lookup(address);
    EXPECT_EQ(found.UnitAndLine, expected.UnitAndLine);
    EXPECT_EQ(found.FunctionName, expected.FunctionName);
  }
}

TEST(MapFileLookup, NamesUnitLineAndFunction) {
  struct TCase {
    std::uint32_t address;
    const char* unitAndLine;
    const char* function;
  };
  const TCase cases[] = {
      {0x0F, "", ""},  // below the first symbol
      {0x10, "Unit: Alpha.cpp Line: 10", "Alpha::Start()"},
      {0x1C, "Unit: Alpha.cpp Line: 11", "Alpha::Start()"},
      {0x20C, "Unit: Alpha.cpp Line: 99", "Beta::Run(int)"},  // the first listing of 0x208
      {0x214, "Unit: Beta.cpp Line: 202", "Beta::Run(int)"},  // "()" is passed over
      {0xFFFFFFFF, "Unit: Beta.cpp Line: 202", ")"},          // "...ABCDEF12()" wins up there
  };
  TQRVMapFile map(kMap);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.address);
    TQRVMapFile::TLocation found = map.Lookup(c.address);
    EXPECT_EQ(found.UnitAndLine, c.unitAndLine);
    EXPECT_EQ(found.FunctionName, c.function);
  }
}

TEST(MapFileLookup, MissingSectionsLeaveTheirFieldEmpty) {
  const std::string publicsOnly = kMap.substr(0, kMap.find("\r\n\r\nLine numbers"));
  TQRVMapFile::TLocation found = TQRVMapFile(publicsOnly).Lookup(0x44);
  EXPECT_EQ(found.UnitAndLine, "");
  EXPECT_EQ(found.FunctionName, "Alpha::TableABCDEF12()");
  found = TQRVMapFile("not a map").Lookup(0x44);
  EXPECT_EQ(found.UnitAndLine, "");
  EXPECT_EQ(found.FunctionName, "");
}

// Cancelling keeps what was found before; a later look-up indexes what was left and finds all.
TEST(MapFileLookup, CancelEndsTheLookupAndKeepsWhatWasFound) {
  TQRVMapFile map(kMap);
  int asked = 0;
  EXPECT_EQ(map.Lookup(0x1C, [&] { return ++asked < 1; }).UnitAndLine, "");
  TQRVMapFile::TLocation found = map.Lookup(0x1C, [&] { return ++asked < 3; });
  EXPECT_EQ(found.UnitAndLine, "Unit: Alpha.cpp Line: 11");
  EXPECT_EQ(found.FunctionName, "");
  found = map.Lookup(0x1C, [] { return true; });
  EXPECT_EQ(found.FunctionName, "Alpha::Start()");
}

// A section larger than the indexing's chunk is asked about on the way, and a cancelled index is
// not kept half-built.
TEST(MapFileLookup, CancelInsideALargeSectionDropsTheHalfIndex) {
  std::string big = kMap;
  big.append(3 << 20, ' ').append("\r\n  7777 0001:00000300\r\n");
  TQRVMapFile map(big);
  int asked = 0;
  EXPECT_EQ(map.Lookup(0x300, [&] { return ++asked < 2; }).UnitAndLine, "");
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(map.Lookup(0x300).UnitAndLine, "Unit: Beta.cpp Line: 7777");
}

}  // namespace
}  // namespace qrv
