// The host variants: registry keys, project kinds and the editor settings written at first start.

#include <gtest/gtest.h>

#include "../common/TempEnvironment.h"
#include "hostide/EditorDefaults.h"
#include "hostide/Ide.h"
#include "win/Registry.h"

namespace hostide::testing {
namespace {

// The marker tells a key that does not exist from a value that is merely empty. Callers pass the
// key without its leading backslash, which is added here.
std::string ReadString(const std::string& key, const std::string& name) {
  win::TRegistry reg;
  if (!reg.OpenKeyReadOnly("\\" + key)) return "<no key>";
  return reg.ReadString(name);
}

// -1 stands for a missing key; the values expected in these tests are all positive.
int ReadInteger(const std::string& key, const std::string& name) {
  win::TRegistry reg;
  if (!reg.OpenKeyReadOnly("\\" + key)) return -1;
  return reg.ReadInteger(name);
}

TEST(HostVariant, KeysAndNames) {
  struct {
    const char* id;
    const char* base;
    const char* loader;
    const char* projectExt;
  } cases[] = {
      {"D3", "Software\\Borland\\Delphi\\3.0", "QRVD3.dll", ".dpr"},
      {"D4", "Software\\Borland\\Delphi\\4.0", "QRVD4.dll", ".dpr"},
      {"B4", "Software\\Borland\\C++Builder\\4.0", "QRVB4.dll", ".bpr"},
  };
  for (const auto& c : cases) {
    const THostVariant* v = FindHostVariant(c.id);
    ASSERT_NE(v, nullptr) << c.id;
    EXPECT_EQ(v->BaseRegistryKey(), c.base);
    EXPECT_EQ(v->VersionControlKey(), std::string(c.base) + "\\Version Control");
    EXPECT_EQ(v->LoaderName(), c.loader);
    EXPECT_EQ(v->ProjectExt, c.projectExt);
  }
  // A variant is found by its full name or by its id in either case. Equal pointers mean that both
  // lookups return the same object, not two equal copies.
  EXPECT_EQ(FindHostVariant("C++Builder 4"), FindHostVariant("b4"));
  EXPECT_EQ(FindHostVariant("Delphi 5"), nullptr);
}

TEST(HostVariant, Delphi3WritesTheCommaSeparatedLayout) {
  TTempEnvironment env;
  WriteEditorDefaults(*FindHostVariant("D3"));
  const std::string base = "Software\\Borland\\Delphi\\3.0";
  EXPECT_EQ(ReadString(base + "\\Highlight", "Reserved_word"), "0,16777215,B,0,1,0,0");
  EXPECT_EQ(ReadString(base + "\\Highlight", "Comment"), "8388608,16777215,I,0,1,0,0");
  EXPECT_EQ(ReadString(base + "\\Highlight", "Identifier"), "0,16777215,,0,0,0,0");
  EXPECT_EQ(ReadString(base + "\\Editor", "FontName"), "Courier New");
  EXPECT_EQ(ReadString(base + "\\Editor", "FontSize"), "10");
  // The key of the other layout must not appear, so that a host finds settings in its own layout
  // only.
  EXPECT_EQ(ReadString(base + "\\Editor\\Options", "Editor Font"), "<no key>");
}

TEST(HostVariant, Delphi4AndBuilder4WriteTheKeyPerElementLayout) {
  for (const char* id : {"D4", "B4"}) {
    // Created inside the loop, so each host starts with empty hives.
    TTempEnvironment env;
    const THostVariant& v = *FindHostVariant(id);
    WriteEditorDefaults(v);
    const std::string h = v.BaseRegistryKey() + "\\Editor\\Highlight\\";
    // Here each element has a key of its own, named with a space, and its styles are the texts
    // "True" and "False". Colours and font size are integers, whereas Delphi 3 stores the font
    // size as text.
    EXPECT_EQ(ReadString(h + "Reserved word", "Bold"), "True") << id;
    EXPECT_EQ(ReadString(h + "Comment", "Italic"), "True");
    EXPECT_EQ(ReadInteger(h + "Comment", "Foreground Color"), 4);
    EXPECT_EQ(ReadInteger(h + "Identifier", "Background Color"), 15);
    EXPECT_EQ(ReadString(h + "Identifier", "Default Background"), "False");
    EXPECT_EQ(ReadString(h + "Identifier", "Underline"), "False");
    EXPECT_EQ(ReadString(v.BaseRegistryKey() + "\\Editor\\Options", "Editor Font"), "Courier New");
    EXPECT_EQ(ReadInteger(v.BaseRegistryKey() + "\\Editor\\Options", "Font Size"), 10);
    EXPECT_EQ(ReadString(v.BaseRegistryKey() + "\\Highlight", "Comment"), "<no key>");
  }
}

TEST(HostVariant, TheUsersOwnSettingsSurviveTheNextStart) {
  TTempEnvironment env;
  const THostVariant& v = *FindHostVariant("D4");
  {
    // The inner block ends the registry object before the IDE starts. Only the size is stored, so
    // the key exists but is incomplete.
    win::TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\" + v.BaseRegistryKey() + "\\Editor\\Options", true));
    reg.WriteInteger("Font Size", 14);
  }
  TIde ide(v);
  ide.Start();  // no version control registered: the IDE runs without
  EXPECT_EQ(ide.VcsClient(), nullptr);
  EXPECT_EQ(ReadInteger(v.BaseRegistryKey() + "\\Editor\\Options", "Font Size"), 14);
  // Defaults are filled in value by value: an existing key keeps its 14 and still gets the missing
  // font name.
  EXPECT_EQ(ReadString(v.BaseRegistryKey() + "\\Editor\\Options", "Editor Font"), "Courier New");
}

TEST(HostVariant, BuilderProjects) {
  TTempEnvironment env;
  env.WriteFile("C:\\Calc\\Calc.bpr", "USEFORM(\"Main.cpp\", MainForm);\r\n");
  env.WriteFile("C:\\Calc\\Main.cpp", "#include \"Main.h\"\r\n");
  env.WriteFile("C:\\Calc\\Main.dfm", "object MainForm: TMainForm\r\n  Top = 5\r\nend\r\n");
  // Declared after env, so the IDE is destroyed first, while its environment still exists.
  TIde ide(*FindHostVariant("B4"));
  auto* services = ide.ToolServices();
  ASSERT_TRUE(services->OpenProject("C:\\Calc\\Calc.bpr"));
  // The project file names one form, yet two units are counted. Units and forms are numbered
  // separately: Main.cpp is unit 1, its form file is form 0.
  ASSERT_EQ(services->GetUnitCount(), 2);
  EXPECT_EQ(services->GetUnitName(1), "C:\\Calc\\Main.cpp");
  EXPECT_EQ(services->GetFormName(0), "C:\\Calc\\Main.dfm");
  ASSERT_TRUE(services->OpenFile("C:\\Calc\\Main.cpp"));
  // Each TIRef holds the reference that the getter returned. They are destroyed in reverse order,
  // so the form is let go before its module.
  ota::TIRef<ota::TIModuleInterface> module(services->GetModuleInterface("C:\\Calc\\Main.cpp"));
  ota::TIRef<ota::TIFormInterface> form(module->GetFormInterface());
  ASSERT_TRUE(form);
  EXPECT_EQ(form->FileName(), "C:\\Calc\\Main.dfm");
}

}  // namespace
}  // namespace hostide::testing
