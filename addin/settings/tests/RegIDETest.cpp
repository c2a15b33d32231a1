// The host IDE's editor settings in both layouts, and the settings factory's host variants that
// choose between them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "SettingsTestSupport.h"
#include "addin/settings/TQRVD4RegIDE.h"
#include "addin/settings/TQRVRegFactory.h"
#include "addin/settings/TRegIDE.h"
#include "addin/settings/TRegIntl.h"
#include "addin/settings/TRegOptions.h"
#include "ota/ToolIntf.h"
#include "vcl/Graphics.h"
#include "win/Drives.h"
#include "win/Process.h"

namespace qrv {
namespace {

using win::HKEY_CURRENT_USER;

// The IDE as far as its settings go: it names its base registry key and offers nothing else.
class TIdeKeyOnly : public ota::TIToolServices {
 public:
  // The base key is fixed for the object's life; a test that needs another IDE version makes a new
  // object through UseIde.
  explicit TIdeKeyOnly(std::string baseKey) : baseKey_(std::move(baseKey)) {}
  bool CloseProject() override { return false; }
  bool OpenProject(const std::string&) override { return false; }
  bool SaveProject() override { return false; }
  bool CloseFile(const std::string&) override { return false; }
  bool SaveFile(const std::string&) override { return false; }
  bool OpenFile(const std::string&) override { return false; }
  bool ReloadFile(const std::string&) override { return false; }
  ota::HWND GetParentHandle() override { return nullptr; }
  std::string GetProjectName() override { return {}; }
  int GetUnitCount() override { return 0; }
  std::string GetUnitName(int) override { return {}; }
  int GetFormCount() override { return 0; }
  std::string GetFormName(int) override { return {}; }
  std::string GetCurrentFile() override { return {}; }
  bool IsFileOpen(const std::string&) override { return false; }
  ota::TIModuleInterface* GetModuleInterface(const std::string&) override { return nullptr; }
  ota::TIModuleInterface* GetFormModuleInterface(const std::string&) override { return nullptr; }
  ota::TIMainMenuIntf* GetMainMenu() override { return nullptr; }
  bool AddNotifier(ota::TIAddInNotifier*) override { return false; }
  bool RemoveNotifier(ota::TIAddInNotifier*) override { return false; }
  std::string GetBaseRegistryKey() override { return baseKey_; }

 private:
  std::string baseKey_;
};

class RegIDETest : public testing::SettingsTest {
 protected:
  // The globals get a plain pointer while ide_ keeps the ownership, so the object has to live as
  // long as settings are read in the test.
  void UseIde(const std::string& baseKey) {
    ide_ = std::make_unique<TIdeKeyOnly>(baseKey);
    QRVGlobals()->ToolServices = ide_.get();
  }
  void TearDown() override {
    // ide_ is destroyed with the fixture, after TearDown, so the pointer in the globals is cleared
    // first and cannot outlast the object.
    if (ide_) QRVGlobals()->ToolServices = nullptr;
    SettingsTest::TearDown();
  }

  // One element of the Delphi 4 layout, written as the IDE writes it.
  struct TD4Element {
    const char* name;
    // Places in the table of sixteen colours, not colour values; the reader translates them with
    // IndexToColor.
    int foreground, background;
    // Truth values are text in this layout, and tests pass them in different spellings on purpose.
    const char *defaultForeground, *defaultBackground, *bold, *italic, *underline;
  };
  // In this layout an element is a key with seven values, where the base layout has a single
  // comma-separated string per element.
  static void WriteD4Element(const std::string& base, const TD4Element& e) {
    const std::string key = base + "\\Editor\\Highlight\\" + e.name;
    WriteInteger(HKEY_CURRENT_USER, key, "Foreground Color", e.foreground);
    WriteInteger(HKEY_CURRENT_USER, key, "Background Color", e.background);
    WriteString(HKEY_CURRENT_USER, key, "Default Foreground", e.defaultForeground);
    WriteString(HKEY_CURRENT_USER, key, "Default Background", e.defaultBackground);
    WriteString(HKEY_CURRENT_USER, key, "Bold", e.bold);
    WriteString(HKEY_CURRENT_USER, key, "Italic", e.italic);
    WriteString(HKEY_CURRENT_USER, key, "Underline", e.underline);
  }

  std::unique_ptr<TIdeKeyOnly> ide_;
};

// The fields are foreground, background, style letters, default foreground and default background;
// two more follow that do not affect the result here. ParseHighlight works on the string alone, so
// no IDE or registry entry is needed.
TEST_F(RegIDETest, BaseLayoutHighlightStringsAreTakenApartFieldByField) {
  using vcl::fsBold, vcl::fsItalic, vcl::fsUnderline;
  struct Case {
    const char* highlight;
    vcl::TColor foreground, background;
    vcl::TFontStyles style;
  };
  // A default flag counts as set unless it is "0": the 7 in the fourth row discards colour 128. A
  // field counts only when a comma ends it, so "12,34,B" loses its B and, with no flags to read,
  // both of its colours.
  const Case cases[] = {
      // Bold text in colour 0 on the window's default background.
      {"0,0,B,0,1,0,0", 0, vcl::clWindow, {fsBold}},
      {"0,0,,1,1,0,0", vcl::clWindowText, vcl::clWindow, {}},
      {"255,65280,UIB,0,0,0,0", 255, 65280, {fsBold, fsItalic, fsUnderline}},
      {"128,8421504,I,7,0,0,0", vcl::clWindowText, 8421504, {fsItalic}},
      // A colour that is not a number is the default one.
      {"red,x,,0,0,0,0", vcl::clWindowText, vcl::clWindow, {}},
      // Field 5 that no comma ends counts as empty: the default background.
      {"12,34,,0,0", 12, vcl::clWindow, {}},
      {"12,34,B", vcl::clWindowText, vcl::clWindow, {}},
      {"", vcl::clWindowText, vcl::clWindow, {}},
      // Only the capital letters mark styles.
      {"0,0,biu,0,0,0,0", 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.highlight);
    const TRegIDE::THighlight h = TRegIDE::ParseHighlight(c.highlight);
    EXPECT_EQ(h.Foreground, c.foreground);
    EXPECT_EQ(h.Background, c.background);
    EXPECT_EQ(h.Style, c.style);
  }
}

// The getters set colour and style on the font passed in and return the background. The same font
// object is used throughout, so the empty style of the identifier also shows that bold and
// underline from the call before are removed.
TEST_F(RegIDETest, TheBaseLayoutIsReadFromTheIdesKeys) {
  const std::string base = "Software\\Borland\\Delphi\\3.0";
  UseIde(base);
  // The fifth field is 1, so the stored background 16777215 is passed over and the getter returns
  // clWindow, while the foreground 8388608 is used and reads as clNavy.
  WriteString(HKEY_CURRENT_USER, base + "\\Highlight", "Comment", "8388608,16777215,I,0,1,0,0");
  WriteString(HKEY_CURRENT_USER, base + "\\Highlight", "Identifier", "128,16777215,,0,0,0,0");
  // This layout writes the name with an underscore; the Delphi 4 layout has "Reserved word" with a
  // space.
  WriteString(HKEY_CURRENT_USER, base + "\\Highlight", "Reserved_word", "0,65535,BU,0,0,0,0");
  WriteString(HKEY_CURRENT_USER, base + "\\Editor", "FontName", "Lucida Console");
  // The size is text in this layout and must come back as the number 12; the Delphi 4 layout
  // stores an integer.
  WriteString(HKEY_CURRENT_USER, base + "\\Editor", "FontSize", "12");
  auto ide = QRVRegFactory()->CreateRegIDE();
  EXPECT_EQ(ide->ClassName(), "TRegIDE");
  vcl::TFont font;
  EXPECT_EQ(ide->GetCommentFont(font), vcl::clWindow);
  EXPECT_EQ(font.Color(), vcl::clNavy);
  EXPECT_EQ(font.Style(), vcl::TFontStyles{vcl::fsItalic});
  EXPECT_EQ(ide->GetReservedWordFont(font), vcl::clYellow);
  EXPECT_EQ(font.Color(), vcl::clBlack);
  EXPECT_EQ(font.Style(), (vcl::TFontStyles{vcl::fsBold, vcl::fsUnderline}));
  EXPECT_EQ(ide->GetIdentifierFont(font), vcl::clWhite);
  EXPECT_EQ(font.Style(), vcl::TFontStyles{});
  // The editor's own colours are those of the "Identifier" element: 128 is clMaroon and 16777215
  // clWhite.
  EXPECT_EQ(ide->GetEditorForeground(), vcl::clMaroon);
  EXPECT_EQ(ide->GetEditorBackground(), vcl::clWhite);
  EXPECT_EQ(ide->GetEditorFontName(), "Lucida Console");
  EXPECT_EQ(ide->GetEditorFontSize(), 12);
}

TEST_F(RegIDETest, MissingIdeSettingsGiveTheDefaults) {
  UseIde("Software\\Borland\\Delphi\\3.0");
  auto ide = QRVRegFactory()->CreateRegIDE();
  // The default string has both default flags set, so missing settings lead to the window's
  // colours and not to the two zeros in front, which would be black on black.
  EXPECT_EQ(ide->ReadHighlight("Comment"), "0,0,,1,1,0,0");
  EXPECT_EQ(ide->GetEditorFontName(), "Courier New");
  EXPECT_EQ(ide->GetEditorFontSize(), 10);
  EXPECT_EQ(ide->GetEditorForeground(), vcl::clWindowText);
  EXPECT_EQ(ide->GetReadOnlyWord(), "Read Only");

  // From here on QRVRegFactory() gives the Delphi 4 factory, although the base one has already
  // been used in this test. The defaults must be the same in both layouts.
  RegisterSingleton(&TQRVD4RegFactory::StaticClass(), &TQRVRegFactory::StaticClass());
  auto d4 = QRVRegFactory()->CreateRegIDE();
  EXPECT_EQ(d4->ReadHighlight("Comment"), "0,0,,1,1,0,0");
  EXPECT_EQ(d4->GetEditorFontName(), "Courier New");
  EXPECT_EQ(d4->GetEditorFontSize(), 10);
}

TEST_F(RegIDETest, TheTypeLibraryImporterIsBesideTheRunningProgram) {
  const std::string path = QRVRegFactory()->CreateRegIDE()->GetTLibImpPath();
  // "\TLibImp.exe" has 12 characters. The assertion ends the test on a shorter path, for which the
  // subtraction below would wrap round and substr would throw.
  ASSERT_GT(path.size(), 12u);
  EXPECT_EQ(path.substr(path.size() - 12), "\\TLibImp.exe");
  // The symbolic link /proc/self/exe leads to the running program on Linux; the Windows path is
  // turned into a host path so that the two folders can be compared.
  EXPECT_EQ(win::ToHostPath(path.substr(0, path.size() - 12)),
            std::filesystem::read_symlink("/proc/self/exe").parent_path());
}

TEST_F(RegIDETest, TheReadOnlyWordIsTheChosenIdeLanguages) {
  UseIde("Software\\Borland\\Delphi\\3.0");
  WriteString(HKEY_CURRENT_USER, Key("Intl\\IDE\\German"), "Read Only", "Nur Lesen");
  // Without this choice the language would be English and the word "Read Only", as in the test of
  // the defaults.
  QRVRegFactory()->CreateRegIntl()->SetIDELanguage("German");
  EXPECT_EQ(QRVRegFactory()->CreateRegIDE()->GetReadOnlyWord(), "Nur Lesen");
}

// The Delphi 4 reader only has to build a base layout string; the font getters then work the same
// for both. For Comment, index 4 becomes 8388608, 15 becomes 16777215, and the texts "False" and
// "True" become the flags 0 and 1.
TEST_F(RegIDETest, TheDelphi4LayoutBuildsTheSameHighlightStrings) {
  const std::string base = "Software\\Borland\\Delphi\\4.0";
  UseIde(base);
  WriteD4Element(base, {"Comment", 4, 15, "False", "True", "False", "True", "False"});
  WriteD4Element(base, {"Identifier", 1, 7, "FALSE", "false", "false", "false", "false"});
  // Truth values are read without regard to case, and "no" does not count as true: the font is
  // bold and underlined but not italic.
  WriteD4Element(base, {"Reserved word", 0, 11, "false", "false", "TRUE", "no", "true"});
  WriteString(HKEY_CURRENT_USER, base + "\\Editor\\Options", "Editor Font", "Lucida Console");
  WriteInteger(HKEY_CURRENT_USER, base + "\\Editor\\Options", "Font Size", 13);
  // The factory decides which reader is created, so it has to be registered before CreateRegIDE is
  // called.
  RegisterSingleton(&TQRVD4RegFactory::StaticClass(), &TQRVRegFactory::StaticClass());
  auto ide = QRVRegFactory()->CreateRegIDE();
  EXPECT_EQ(ide->ClassName(), "TQRVD4RegIDE");
  EXPECT_EQ(ide->ReadHighlight("Comment"), "8388608,16777215,I,0,1,0,0");
  EXPECT_EQ(ide->ReadHighlight("Identifier"), "128,12632256,,0,0,0,0");
  vcl::TFont font;
  EXPECT_EQ(ide->GetReservedWordFont(font), vcl::clYellow);
  EXPECT_EQ(font.Color(), vcl::clBlack);
  EXPECT_EQ(font.Style(), (vcl::TFontStyles{vcl::fsBold, vcl::fsUnderline}));
  EXPECT_EQ(ide->GetCommentFont(font), vcl::clWindow);
  EXPECT_EQ(font.Color(), vcl::clNavy);
  EXPECT_EQ(ide->GetEditorForeground(), vcl::clMaroon);
  EXPECT_EQ(ide->GetEditorBackground(), vcl::clSilver);
  EXPECT_EQ(ide->GetEditorFontName(), "Lucida Console");
  EXPECT_EQ(ide->GetEditorFontSize(), 13);
}

TEST_F(RegIDETest, TheSixteenStandardColoursAndNoOthers) {
  // The order matters, since the place in the array is the stored index: 7 is 12632256 and 8 is
  // 8421504, so the lighter grey comes first.
  const vcl::TColor expected[16] = {0,        128,      32768,    32896,   8388608, 8388736,
                                    8421376,  12632256, 8421504,  255,     65280,   65535,
                                    16711680, 16711935, 16776960, 16777215};
  for (int index = 0; index < 16; ++index)
    EXPECT_EQ(TQRVD4RegIDE::IndexToColor(index), expected[index]) << index;

  const std::string base = "Software\\Borland\\Delphi\\4.0";
  UseIde(base);
  // Both elements have their default flags set and must fail all the same: the index is translated
  // even where the default colour would replace it. One has the bad index as its foreground, the
  // other as its background.
  WriteD4Element(base, {"Comment", 16, 0, "True", "True", "False", "False", "False"});
  WriteD4Element(base, {"Identifier", 0, -1, "True", "True", "False", "False", "False"});
  RegisterSingleton(&TQRVD4RegFactory::StaticClass(), &TQRVRegFactory::StaticClass());
  auto ide = QRVRegFactory()->CreateRegIDE();
  for (const auto& [element, message] :
       {std::pair{"Comment", "Index is 16"}, std::pair{"Identifier", "Index is -1"}}) {
    try {
      ide->ReadHighlight(element);
      // Reached only when no exception was thrown. The failure is recorded without leaving the
      // loop, so the second element is still tried.
      ADD_FAILURE() << element << " was read";
    } catch (const rtl::Exception& e) {
      EXPECT_EQ(e.Message(), message);
    }
  }
}

// The factory registered for C++Builder 4 creates the Delphi 4 reader, and the ordinary classes
// for everything else checked here. Asking through the base class or through the class itself must
// give the same object.
TEST_F(RegIDETest, TheCppBuilder4FactoryIsTheDelphi4OneAndASingleton) {
  RegisterSingleton(&TQRVB4RegFactory::StaticClass(), &TQRVRegFactory::StaticClass());
  TQRVRegFactory* factory = QRVRegFactory();
  EXPECT_EQ(factory->ClassName(), "TQRVB4RegFactory");
  EXPECT_EQ(factory, TQRVB4RegFactory::_Instance());
  EXPECT_EQ(factory->CreateRegIDE()->ClassName(), "TQRVD4RegIDE");
  EXPECT_EQ(factory->CreateRegOptions()->ClassName(), "TRegOptions");
}

// The host IDE program writes its editor settings at its first start; what it writes in the
// Delphi 4 layout is what the Delphi 4 reader must understand.
TEST_F(RegIDETest, TheDelphi4LayoutIsReadAsTheHostIdeWritesIt) {
  // QRV_BIN_DIR says where the programs are; unset or empty, the folder of the running test is
  // taken.
  const char* binDir = std::getenv("QRV_BIN_DIR");
  const std::filesystem::path bin =
      binDir && *binDir ? std::filesystem::path(binDir)
                        : std::filesystem::read_symlink("/proc/self/exe").parent_path();
  const std::filesystem::path program = bin / "HostIDE.exe";
  ASSERT_TRUE(std::filesystem::exists(program)) << program << " is not built";
  const std::filesystem::path script = prefix_ / "start.macro";
  // The unnamed stream is closed at the end of this statement, so the script is complete on disk
  // before the IDE is started.
  std::ofstream(script) << "start\n";
  // A settings object made before the IDE ever ran sees what the IDE writes afterwards.
  UseIde("Software\\Borland\\Delphi\\4.0");
  RegisterSingleton(&TQRVD4RegFactory::StaticClass(), &TQRVRegFactory::StaticClass());
  // Created and used before the IDE runs, so the checks at the end hold only if the object reads
  // the registry again on each call instead of keeping what it found first.
  auto settings = QRVRegFactory()->CreateRegIDE();
  vcl::TFont font;
  settings->GetCommentFont(font);
  // The default colour shows that nothing is stored yet; otherwise the later values might not come
  // from the IDE started below.
  EXPECT_EQ(font.Color(), vcl::clWindowText);

  // Both paths are put in quotes because they may contain spaces, which would split them into
  // several arguments.
  auto ide = win::TProcess::Start("\"" + win::ToWindowsPath(program) + "\" -host D4 -macro \"" +
                                  win::ToWindowsPath(script) + "\"");
  // The IDE has to have ended, and without an error, before its settings are read; a run that
  // outlasts the limit or fails stops the test here rather than showing up as wrong colours.
  ASSERT_EQ(ide->Wait(60000), 0u);
  ASSERT_EQ(ide->ExitCode(), 0u);

  // Navy italic comments and bold reserved words on the default background, black identifiers
  // on white.
  EXPECT_EQ(settings->GetCommentFont(font), vcl::clWindow);
  EXPECT_EQ(font.Color(), vcl::clNavy);
  EXPECT_EQ(font.Style(), vcl::TFontStyles{vcl::fsItalic});
  EXPECT_EQ(settings->GetReservedWordFont(font), vcl::clWindow);
  EXPECT_EQ(font.Color(), vcl::clBlack);
  EXPECT_EQ(font.Style(), vcl::TFontStyles{vcl::fsBold});
  // Black and not clWindowText: the IDE stores the identifier's colours as explicit ones, unlike
  // the default background of the two elements above.
  EXPECT_EQ(settings->GetEditorForeground(), vcl::clBlack);
  EXPECT_EQ(settings->GetEditorBackground(), vcl::clWhite);
  EXPECT_EQ(settings->GetEditorFontName(), "Courier New");
  EXPECT_EQ(settings->GetEditorFontSize(), 10);
}

}  // namespace
}  // namespace qrv
