// Form and type-library conversion: the factory's choice per host, form files to text, and type
// libraries through the real importer TLibImp.exe.

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "addin/core/EQRVException.h"
#include "addin/core/Globals.h"
#include "addin/operations/TQRVConvertFactory.h"
#include "addin/settings/TQRVRegFactory.h"
#include "addin/settings/TRegIDE.h"
#include "addin/sourcesafe/tests/SourceSafeTestSupport.h"
#include "vcl/ObjectStreams.h"

namespace qrv {

// An IDE whose importer is the one installed at C:\IDE\Bin: a missing one, or a stand-in that
// outlasts the wait.
class TTestImporterRegIDE : public TRegIDE {
 public:
  // The path is fixed, so a test picks its case by what it puts there: nothing at all, or a script
  // of its own.
  std::string GetTLibImpPath() override { return "C:\\IDE\\Bin\\TLibImp.exe"; }
};

class TTestImporterRegFactory : public TQRVRegFactory {
  // The tests put this class in place of TQRVRegFactory with RegisterSingleton, and CreateRegIDE
  // then hands out the IDE above.
  QRV_DECLARE_SINGLETON(TTestImporterRegFactory)
 public:
  std::unique_ptr<TRegIDE> CreateRegIDE() override {
    return std::make_unique<TTestImporterRegIDE>();
  }

 protected:
  TTestImporterRegFactory() = default;
};
RTL_DEFINE_CLASS(TTestImporterRegFactory, TQRVRegFactory)

namespace {

// FormFilesBecomeTheirText compares the converted text with this string as a whole, so the
// indentation, quoting and CR LF line ends must stay just as the converter writes them.
constexpr const char* kForm =
    "object AboutBox: TAboutBox\r\n"
    "  Caption = 'About'\r\n"
    "  Font.Style = [fsBold]\r\n"
    "  object btnOK: TButton\r\n"
    "    ModalResult = 1\r\n"
    "  end\r\n"
    "end\r\n";

// A type library in the host IDE's file layout: one interface with one method.
std::string TypeLibrary(const std::string& name) {
  // The fields follow one another without padding or names, so their order here is the format. A
  // change to one of them shifts what the importer reads after it.
  std::string out = "QTLB";
  // Low byte first: 300 (0x012C) goes out as 2C 01. Values above 65535 do not fit and would lose
  // their upper bits.
  const auto u16 = [&](size_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
  };
  // The length goes before the characters and there is no terminator: "Area" becomes 04 00 and
  // four letters, and an empty string is just 00 00.
  const auto str = [&](const std::string& s) {
    u16(s.size());
    out += s;
  };
  u16(1);
  str(name);
  str("{6B29FC40-CA47-1067-B31D-00DD010662DA}");
  u16(1);
  u16(0);
  u16(1);
  str("IShape");
  str("{6B29FC41-CA47-1067-B31D-00DD010662DA}");
  u16(1);
  str("Area");
  str("");
  str("Double");
  return out;
}

class ConvertTest : public testing::SourceSafeTest {
 protected:
  // A missing file reads as "", the same as an empty one, so tests that care about the difference
  // use FileExists or Names.
  static std::string Read(const std::string& path) { return win::ReadFileText(path).value_or(""); }
  static void Write(const std::string& path, const std::string& text) {
    // A failed ASSERT leaves this helper but not the test that called it; the test goes on with
    // the failure recorded. ASSERT also needs a function returning void.
    ASSERT_TRUE(win::ForceDirectories(rtl::ExtractFileDir(path)));
    ASSERT_TRUE(win::WriteFileText(path, text));
  }
  // The names in a folder, sorted.
  static std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(win::ToHostPath(folder)))
      names.push_back(entry.path().filename().string());
    // directory_iterator gives no fixed order, so without the sort a comparison with more than one
    // name could fail at random.
    std::sort(names.begin(), names.end());
    return names;
  }
  // Returns "" when the action throws nothing, so comparing with a non-empty message also proves
  // that there was an error. Other exception types pass through and fail the test.
  static std::string ErrorOf(const std::function<void()>& action) {
    try {
      action();
    } catch (const EQRVException& e) {
      return e.Message();
    }
    return "";
  }
};

TEST_F(ConvertTest, TheFactoryPicksTheConverterByExtensionAndHost) {
  struct Case {
    void (*registerHost)();
    std::string source;
    std::string converter;
  };
  // Registers nothing, which leaves the default factory in charge once the registry has been
  // emptied.
  const auto d3 = [] {};
  const auto d4 = [] {
    RegisterSingleton(&TQRVD4ConvertFactory::StaticClass(), &TQRVConvertFactory::StaticClass());
  };
  const auto b4 = [] {
    RegisterSingleton(&TQRVB4ConvertFactory::StaticClass(), &TQRVConvertFactory::StaticClass());
  };
  const Case cases[] = {
      {d3, "C:\\Work\\Main.dfm", "TQRVDfmConvert"},
      {d3, "C:\\Work\\Main.DfM", "TQRVDfmConvert"},
      {d3, "C:\\Work\\Shapes.tlb", "TQRVTlbConvert"},
      {d4, "C:\\Work\\Shapes.TLB", "TQRVD4TlbConvert"},
      {b4, "C:\\Work\\Shapes.tlb", "TQRVD4TlbConvert"},
      {b4, "C:\\Work\\Main.dfm", "TQRVDfmConvert"},
  };
  for (const Case& c : cases) {
    // Clears the registration of the case before; otherwise a d4 or b4 factory could still be in
    // place for the next one. The factory is fetched again after registering for the same reason.
    DestroySingletonRegistry();
    c.registerHost();
    std::unique_ptr<TQRVConvert> converter = QRVConvertFactory()->CreateConverter(c.source);
    EXPECT_EQ(converter->ClassName(), c.converter) << c.source;
    EXPECT_FALSE(converter->IsBinary());
  }
  // The last name has no dot: a file called "dfm" must not count as one with that extension.
  for (const char* source : {"C:\\Work\\Sample.res", "C:\\Work\\Main.pas", "C:\\Work\\dfm"})
    EXPECT_EQ(ErrorOf([&] { QRVConvertFactory()->CreateConverter(source); }),
              std::string("No converter exists for ") + source);
}

TEST_F(ConvertTest, FormFilesBecomeTheirText) {
  Write("C:\\Work\\About.DfM", vcl::ObjectTextToResource(kForm));
  // The old target has over 400 characters and the form's text 132, so a converter that overwrote
  // without truncating would leave a visible tail.
  Write("C:\\Temp\\About.txt",
        "an older conversion that is longer than the form's text\r\n" + std::string(400, 'x'));
  QRVConvertFactory()->CreateConverter("C:\\Work\\About.DfM")->Convert("C:\\Temp\\About.txt");
  EXPECT_EQ(Read("C:\\Temp\\About.txt"), kForm);

  // A form file that is text already is copied.
  Write("C:\\Work\\Text.dfm", kForm);
  QRVConvertFactory()->CreateConverter("C:\\Work\\Text.dfm")->Convert("C:\\Temp\\Text.txt");
  EXPECT_EQ(Read("C:\\Temp\\Text.txt"), kForm);

  // A form file that is neither, or broken, or missing, is an error that names it.
  const std::string binary = vcl::ObjectTextToResource(kForm);
  Write("C:\\Work\\Cut.dfm", binary.substr(0, binary.size() - 3));
  // rfind(text, 0) can match at position 0 alone, so this tests how the message starts and leaves
  // its ending open.
  EXPECT_EQ(ErrorOf([] {
              QRVConvertFactory()->CreateConverter("C:\\Work\\Cut.dfm")->Convert("C:\\Temp\\C.txt");
            }).rfind("C:\\Work\\Cut.dfm: Invalid form resource", 0),
            0u);
  EXPECT_EQ(
      ErrorOf([] {
        QRVConvertFactory()->CreateConverter("C:\\Work\\None.dfm")->Convert("C:\\Temp\\N.txt");
      }).rfind("Cannot open file C:\\Work\\None.dfm. ", 0),
      0u);
  EXPECT_FALSE(win::FileExists("C:\\Temp\\C.txt"));
}

TEST_F(ConvertTest, Delphi3ImportsPascalAndLeavesNothingBehind) {
  Write("C:\\Types\\Shapes.tlb", TypeLibrary("ShapesLib"));
  // The second target's folder has blanks in its name.
  for (const std::string folder : {"C:\\Temp\\Out", "C:\\Temp\\With Blanks"}) {
    SCOPED_TRACE(folder);
    const std::string target = folder + "\\Shapes.txt";
    Write(target, "an older conversion");
    QRVConvertFactory()->CreateConverter("C:\\Types\\Shapes.tlb")->Convert(target);
    const std::string unit = Read(target);
    // The unit is called Shapes_TLB although the library inside is ShapesLib, so the name expected
    // here goes with the file's name.
    EXPECT_EQ(unit.rfind("unit Shapes_TLB;", 0), 0u) << unit;
    EXPECT_NE(unit.find("function Area: Double; safecall;"), std::string::npos);
    // The importer's own output must be gone by now, with just the requested target left in the
    // folder.
    EXPECT_EQ(Names(folder), std::vector<std::string>{"Shapes.txt"});
  }
  EXPECT_EQ(Names("C:\\Types"), std::vector<std::string>{"Shapes.tlb"});
}

TEST_F(ConvertTest, NewerHostsImportTheInterfaceDefinition) {
  Write("C:\\Types\\Shapes.tlb", TypeLibrary("ShapesLib"));
  for (auto* factory :
       {&TQRVD4ConvertFactory::StaticClass(), &TQRVB4ConvertFactory::StaticClass()}) {
    SCOPED_TRACE(factory->name);
    // Removes the factory of the previous round before the next one is registered for the same
    // base class.
    DestroySingletonRegistry();
    RegisterSingleton(factory, &TQRVConvertFactory::StaticClass());
    // A folder per factory keeps the check of its contents free of the other round's files.
    const std::string folder = std::string("C:\\Temp\\") + factory->name;
    const std::string target = folder + "\\Shapes.txt";
    Write(target, "an older conversion");
    QRVConvertFactory()->CreateConverter("C:\\Types\\Shapes.tlb")->Convert(target);
    const std::string idl = Read(target);
    EXPECT_NE(idl.find("library ShapesLib"), std::string::npos) << idl;
    EXPECT_NE(idl.find("interface IShape"), std::string::npos) << idl;
    EXPECT_EQ(idl.find("unit "), std::string::npos);
    EXPECT_EQ(Names(folder), std::vector<std::string>{"Shapes.txt"});
  }
}

TEST_F(ConvertTest, WhenTheImporterMakesNothingThereIsNoTarget) {
  // The data stops after one byte of the first two-byte number, so the importer has nothing it can
  // turn into a unit or a definition.
  Write("C:\\Types\\Broken.tlb", "QTLB\x01");
  for (bool newer : {false, true}) {
    DestroySingletonRegistry();
    if (newer)
      RegisterSingleton(&TQRVD4ConvertFactory::StaticClass(), &TQRVConvertFactory::StaticClass());
    Write("C:\\Temp\\Broken.txt", "an older conversion");
    QRVConvertFactory()->CreateConverter("C:\\Types\\Broken.tlb")->Convert("C:\\Temp\\Broken.txt");
    // The old conversion must go as well: a stale Broken.txt would pass for the result of this
    // run. Convert reports no error here, as an exception would fail the test.
    EXPECT_EQ(Names("C:\\Temp"), std::vector<std::string>{}) << newer;
  }
}

TEST_F(ConvertTest, AnImporterThatCannotRunIsAnError) {
  // No test file is written to the importer's path here, which is why the expected message ends
  // with the system's text for a file not found.
  RegisterSingleton(&TTestImporterRegFactory::StaticClass(), &TQRVRegFactory::StaticClass());
  Write("C:\\Types\\Shapes.tlb", TypeLibrary("ShapesLib"));
  EXPECT_EQ(ErrorOf([] {
              QRVConvertFactory()
                  ->CreateConverter("C:\\Types\\Shapes.tlb")
                  ->Convert("C:\\Temp\\Shapes.txt");
            }),
            "Can not run 'TLibImp.exe' - " + win::SysErrorMessage(win::ERROR_FILE_NOT_FOUND));
}

// The importer here waits for a sign from the test before it writes its unit: the conversion must
// give up waiting at the time-out and leave it running, so that it still finishes.
TEST_F(ConvertTest, TheWaitEndsAtTheTimeOutAndTheImporterRunsOn) {
  RegisterSingleton(&TTestImporterRegFactory::StaticClass(), &TQRVRegFactory::StaticClass());
  // The script looks for "go" in its own folder and leaves "done" there, so both can be reached
  // through C:\IDE\Bin. It writes no unit at all.
  Write("C:\\IDE\\Bin\\TLibImp.exe",
        "#!/bin/sh\n"
        "dir=$(dirname \"$0\")\n"
        "while [ ! -e \"$dir/go\" ]; do sleep 0.05; done\n"
        "echo finished > \"$dir/done\"\n");
  // A newly written file need not be executable, and without this bit the script could not be
  // started.
  std::filesystem::permissions(win::ToHostPath("C:\\IDE\\Bin\\TLibImp.exe"),
                               std::filesystem::perms::owner_exec,
                               std::filesystem::perm_options::add);
  Write("C:\\Types\\Shapes.tlb", TypeLibrary("ShapesLib"));
  // Must be set before Convert. "go" is not created until Convert has returned, so a conversion
  // that waited for the importer's end would hang here.
  QRVGlobals()->ProcessTimeout = 200;
  QRVConvertFactory()->CreateConverter("C:\\Types\\Shapes.tlb")->Convert("C:\\Temp\\Shapes.txt");
  EXPECT_FALSE(win::FileExists("C:\\Temp\\Shapes.txt"));

  Write("C:\\IDE\\Bin\\go", "");
  // Polls up to 400 times at 25 ms, about 10 seconds at most, and stops as soon as the script has
  // finished.
  for (int i = 0; i < 400 && !win::FileExists("C:\\IDE\\Bin\\done"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  // "done" can appear only if the script outlived the conversion that started it; had it been
  // ended at the time-out, the file would be missing.
  EXPECT_TRUE(win::FileExists("C:\\IDE\\Bin\\done"));
}

}  // namespace
}  // namespace qrv
