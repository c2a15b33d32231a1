// Type libraries and the importer program TLibImp.exe, run as the add-in runs it.

#include <gtest/gtest.h>

#include "../common/TempEnvironment.h"
#include "hostide/TypeLibrary.h"
#include "win/Drives.h"
#include "win/Files.h"
#include "win/Process.h"

namespace hostide::testing {
namespace {

// Writes a small type library to bytes, reads it back and turns it into Pascal and IDL source,
// first through the class and then through the importer program as a separate process. The sample
// built here serves both: one interface with a method that returns a value and one that takes and
// returns nothing. The process tests judge the importer by its exit code and by which files it
// leaves behind.
TTypeLibrary SampleLibrary() {
  TTypeLibrary lib;
  lib.Name = "Calc";
  lib.Guid = "{9A1B2C3D-0000-4000-8000-000000000001}";
  lib.MajorVersion = 1;
  lib.MinorVersion = 2;
  lib.Interfaces.push_back({"ICalc",
                            "{9A1B2C3D-0000-4000-8000-000000000002}",
                            {{"Add", "A, B: Integer", "Integer"}, {"Clear", "", ""}}});
  return lib;
}

TEST(TypeLibrary, WrittenLibrariesReadBackAndBrokenOnesAreRefused) {
  TTypeLibrary lib = SampleLibrary();
  std::string bytes = lib.Write();
  TTypeLibrary back = TTypeLibrary::Read(bytes);
  EXPECT_EQ(back.Name, "Calc");
  EXPECT_EQ(back.MinorVersion, 2);
  ASSERT_EQ(back.Interfaces.size(), 1u);
  EXPECT_EQ(back.Interfaces[0].Methods[0].Params, "A, B: Integer");
  // Cuts at the very start, near it and one byte before the end must all be noticed.
  for (size_t cut : {size_t{0}, size_t{3}, size_t{7}, bytes.size() - 1})
    EXPECT_THROW(TTypeLibrary::Read(bytes.substr(0, cut)), ETypeLibraryError) << cut;
  // Reading must use up the data exactly; one byte too many is an error as well.
  EXPECT_THROW(TTypeLibrary::Read(bytes + "x"), ETypeLibraryError);
  EXPECT_THROW(TTypeLibrary::Read("MSFT\x02\x00"), ETypeLibraryError);
}

TEST(TypeLibrary, SourcesOfTheImport) {
  TTypeLibrary lib = SampleLibrary();
  std::string pas = lib.PascalUnit("Calc_TLB");
  EXPECT_EQ(pas.substr(0, 15), "unit Calc_TLB;\r");
  EXPECT_NE(pas.find("function Add(A, B: Integer): Integer; safecall;"), std::string::npos);
  // An empty result type makes a procedure, and empty parameters leave out the parentheses.
  EXPECT_NE(pas.find("procedure Clear; safecall;"), std::string::npos);
  std::string idl = lib.Idl();
  EXPECT_NE(idl.find("uuid(9A1B2C3D-0000-4000-8000-000000000001)"), std::string::npos);
  // The result becomes a last out parameter, since the IDL method itself returns an HRESULT.
  EXPECT_NE(idl.find("HRESULT Add(A, B: Integer; [out, retval] Integer);"), std::string::npos);
}

class Importer : public ::testing::Test {
 protected:
  Importer() {
    env.WriteFile("C:\\Lib\\Calc.tlb", SampleLibrary().Write());
    win::ForceDirectories("C:\\Temp");
  }
  int Run(const std::string& arguments) {
    std::string program = win::ToWindowsPath(BinDir() / "TLibImp.exe");
    win::TStartupInfo startup;
    startup.showWindow = win::SW_HIDE;
    auto process = win::TProcess::Create("\"" + program + "\" " + arguments, startup);
    // The negative values keep a failed start (-1) and a run over 20 seconds (-2) apart from the
    // exit codes 0 and 1 expected below.
    if (!process) return -1;
    if (process->Wait(20000) != win::WAIT_OBJECT_0) return -2;
    return static_cast<int>(process->ExitCode());
  }
  TTempEnvironment env;
};

TEST_F(Importer, PascalUnitIntoTheOutputFolder) {
  // What the add-in runs on a Delphi 3 host.
  ASSERT_TRUE(win::ForceDirectories("C:\\Temp\\QRVTLB"));
  ASSERT_EQ(Run(" -DC:\\Temp\\QRVTLB C:\\Lib\\Calc.tlb"), 0);
  EXPECT_NE(env.ReadFile("C:\\Temp\\QRVTLB\\Calc_TLB.pas").find("ICalc = interface"),
            std::string::npos);
  EXPECT_TRUE(win::FileExists("C:\\Temp\\QRVTLB\\Calc_TLB.dcr"));
  // Without further options the importer writes the Pascal unit and its resource file, but no IDL.
  EXPECT_FALSE(win::FileExists("C:\\Temp\\QRVTLB\\Calc.idl"));
}

TEST_F(Importer, InterfaceDefinitionNamedByTheFileOption) {
  // What the add-in runs on a Delphi 4 or C++Builder 4 host.
  ASSERT_EQ(Run(" -C- -I+ -P- -DC:\\Temp -FCalc.txt C:\\Lib\\Calc.tlb"), 0);
  // The option names Calc.txt, yet the file written is Calc.idl. -I+ asks for it, and -P-
  // suppresses the Pascal unit.
  EXPECT_NE(env.ReadFile("C:\\Temp\\Calc.idl").find("library Calc"), std::string::npos);
  EXPECT_FALSE(win::FileExists("C:\\Temp\\Calc_TLB.pas"));
}

TEST_F(Importer, BadInputEndsWithAnError) {
  env.WriteFile("C:\\Lib\\Broken.tlb", "QTLB\x01");
  EXPECT_EQ(Run("-DC:\\Temp C:\\Lib\\Broken.tlb"), 1);
  EXPECT_EQ(Run("-DC:\\Temp C:\\Lib\\Missing.tlb"), 1);
  // The library is the good one, so the unknown option alone causes the failure.
  EXPECT_EQ(Run("-X C:\\Lib\\Calc.tlb"), 1);
  EXPECT_FALSE(win::FileExists("C:\\Temp\\Broken_TLB.pas"));
}

}  // namespace
}  // namespace hostide::testing
