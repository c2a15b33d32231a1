// The IDE as an add-in sees it: projects, modules, editors, forms and components through the
// tool interface.

#include <gtest/gtest.h>

#include "IdeFixture.h"
#include "ota/EditIntf.h"

namespace hostide::testing {
namespace {

using ota::TIRef;

// Works the IDE from outside, asking the tool services for modules and the modules for editors,
// forms and components, and compares the answers with the files on the test drive. Names are
// passed in differing case to show that lookup ignores it, while the answers carry the stored
// spelling. Interfaces may be held longer than the module they belong to; after a close they
// answer with empty results. The helper here collects an editor's whole text through a reader,
// piece by piece.
std::string ReadEditor(ota::TIModuleInterface* module) {
  TIRef<ota::TIEditorInterface> editor(module->GetEditorInterface());
  TIRef<ota::TIEditReader> reader(editor->CreateReader());
  std::string text;
  char buffer[16385];
  int pos = 0;
  for (;;) {
    int n = reader->GetText(pos, buffer, sizeof buffer);
    text.append(buffer, n);
    pos += n;
    // A piece shorter than the buffer is the last. If the text length is an exact multiple of
    // 16385, one more read returns 0 and appends nothing.
    if (n < static_cast<int>(sizeof buffer)) return text;
  }
}

class ToolServices : public TIdeFixture {};

TEST_F(ToolServices, ProjectUnitsAndFormsAreFullPaths) {
  // With no project open the queries answer with an empty name and a count of 0.
  EXPECT_EQ(Services()->GetProjectName(), "");
  EXPECT_EQ(Services()->GetUnitCount(), 0);
  ASSERT_TRUE(Services()->OpenProject("c:\\work\\app\\app.dpr"));
  EXPECT_EQ(Services()->GetProjectName(), kProject);  // the name as stored on disk
  // The project file itself is number 0, followed by its three units in order.
  ASSERT_EQ(Services()->GetUnitCount(), 4);
  EXPECT_EQ(Services()->GetUnitName(0), kProject);
  EXPECT_EQ(Services()->GetUnitName(1), kMain);
  EXPECT_EQ(Services()->GetUnitName(2), kChild);
  EXPECT_EQ(Services()->GetUnitName(3), kTools);
  // An index past the end gives an empty name, not an error.
  EXPECT_EQ(Services()->GetUnitName(4), "");
  // Tools.pas has no form, so the form numbers do not run parallel to the unit numbers.
  ASSERT_EQ(Services()->GetFormCount(), 2);
  EXPECT_EQ(Services()->GetFormName(0), kMainForm);
  EXPECT_EQ(Services()->GetFormName(1), kChildForm);
  EXPECT_TRUE(Services()->IsFileOpen(kProject));
  TIRef<ota::TIModuleInterface> project(Services()->GetModuleInterface(kProject));
  ASSERT_TRUE(project);
  EXPECT_TRUE(project->IsProjectModule());
  EXPECT_EQ(project->GetFormInterface(), nullptr);

  ASSERT_TRUE(Services()->CloseProject());
  EXPECT_EQ(Services()->GetProjectName(), "");
  EXPECT_FALSE(Services()->IsFileOpen(kProject));
  EXPECT_FALSE(project->IsProjectModule());  // the interface outlives its module
  // Nothing is left to close, which counts as failure.
  EXPECT_FALSE(Services()->CloseProject());
}

TEST_F(ToolServices, ModulesEditorsAndForms) {
  ASSERT_TRUE(Services()->OpenProject(kProject));
  // Opening a project opens the project file but not its units.
  EXPECT_FALSE(Services()->IsFileOpen(kMain));
  // Asking for a module does not open its file; a file that is not open gives null.
  EXPECT_EQ(Services()->GetModuleInterface(kMain), nullptr);
  ASSERT_TRUE(Services()->OpenFile(kMain));
  EXPECT_EQ(Services()->GetCurrentFile(), kMain);
  TIRef<ota::TIModuleInterface> module(Services()->GetModuleInterface("C:\\WORK\\APP\\MAIN.PAS"));
  ASSERT_TRUE(module);
  EXPECT_FALSE(module->IsProjectModule());
  EXPECT_EQ(ReadEditor(module.get()), env.ReadFile(kMain));

  TIRef<ota::TIFormInterface> form(module->GetFormInterface());
  ASSERT_TRUE(form);
  EXPECT_EQ(form->FileName(), kMainForm);
  TIRef<ota::TIComponentInterface> component(form->GetFormComponent());
  ASSERT_TRUE(component);
  EXPECT_EQ(component->GetComponentType(), "TMainForm");
  ota::TPropValue top, left, caption, missing;
  ASSERT_TRUE(component->GetPropValueByName("Top", top));
  ASSERT_TRUE(component->GetPropValueByName("Left", left));
  ASSERT_TRUE(component->GetPropValueByName("Caption", caption));
  // The return value tells a property that was not found from one that was read.
  EXPECT_FALSE(component->GetPropValueByName("Color", missing));
  EXPECT_EQ(std::get<int32_t>(top), 100);
  EXPECT_EQ(std::get<int32_t>(left), 200);
  EXPECT_EQ(std::get<std::string>(caption), "Main");
  EXPECT_EQ(component->GetComponentCount(), 1);
  TIRef<ota::TIComponentInterface> button(component->GetComponent(0));
  EXPECT_EQ(button->GetComponentName(), "Button1");
  EXPECT_EQ(module->GetAncestorModule(), nullptr);  // inherits from the library's TForm

  // A unit without form has none; the form of an inherited unit knows its ancestor's module.
  ASSERT_TRUE(Services()->OpenFile(kTools));
  TIRef<ota::TIModuleInterface> tools(Services()->GetModuleInterface(kTools));
  EXPECT_EQ(tools->GetFormInterface(), nullptr);
  ASSERT_TRUE(Services()->OpenFile(kChild));
  TIRef<ota::TIModuleInterface> child(Services()->GetModuleInterface(kChild));
  // Main.pas is already open here, so the ancestor can be found among the open modules.
  TIRef<ota::TIModuleInterface> ancestor(child->GetAncestorModule());
  ASSERT_TRUE(ancestor);
  TIRef<ota::TIFormInterface> ancestorForm(ancestor->GetFormInterface());
  EXPECT_EQ(ancestorForm->FileName(), kMainForm);
  // The form is looked up by its own name, not by a file name, again without regard to case.
  TIRef<ota::TIModuleInterface> byForm(Services()->GetFormModuleInterface("childform"));
  ASSERT_TRUE(byForm);
  TIRef<ota::TIFormInterface> childForm(byForm->GetFormInterface());
  EXPECT_EQ(childForm->FileName(), kChildForm);
}

TEST_F(ToolServices, AncestorModuleIsOpenedFromTheProject) {
  ASSERT_TRUE(Services()->OpenProject(kProject));
  ASSERT_TRUE(Services()->OpenFile(kChild));
  // Must be checked before the ancestor is asked for, since that request is what opens Main.pas.
  EXPECT_FALSE(Services()->IsFileOpen(kMain));
  TIRef<ota::TIModuleInterface> child(Services()->GetModuleInterface(kChild));
  TIRef<ota::TIModuleInterface> ancestor(child->GetAncestorModule());
  ASSERT_TRUE(ancestor);
  EXPECT_TRUE(Services()->IsFileOpen(kMain));
}

TEST_F(ToolServices, EditorBlockThroughTheInterface) {
  ASSERT_TRUE(Services()->OpenFile(kMain));
  TIRef<ota::TIModuleInterface> module(Services()->GetModuleInterface(kMain));
  TIRef<ota::TIEditorInterface> editor(module->GetEditorInterface());
  EXPECT_EQ(editor->FileName(), kMain);
  EXPECT_EQ(editor->LinesInBuffer(), 11);
  EXPECT_FALSE(editor->GetBlockVisible());
  // What the add-in does around a check-out: save the block, hide it, put it back.
  editor->SetBlockStart({2, 6});
  editor->SetBlockAfter({11, 6});
  editor->SetBlockType(ota::btNonInclusive);
  editor->SetBlockVisible(true);
  EXPECT_EQ(ide->FindModule(kMain)->Buffer().BlockText(), "TMainForm");
  // The ends and the type are read while the block is still shown, so that hiding it cannot affect
  // what is put back.
  ota::TCharPos start = editor->GetBlockStart(), after = editor->GetBlockAfter();
  ota::TBlockType type = editor->GetBlockType();
  editor->SetBlockVisible(false);
  editor->SetBlockType(type);
  editor->SetBlockStart(start);
  editor->SetBlockAfter(after);
  editor->SetBlockVisible(true);
  EXPECT_EQ(ide->FindModule(kMain)->Buffer().BlockText(), "TMainForm");
  EXPECT_EQ(editor->GetBlockStart(), (ota::TCharPos{2, 6}));
}

TEST_F(ToolServices, ReadOnlyFileOpensReadOnlyAndFollowsTheDiskOnReload) {
  // Set before the file is opened, because the buffer takes its read-only state from the disk at
  // that time.
  env.SetReadOnly(kMain, true);
  ASSERT_TRUE(Services()->OpenFile(kMain));
  TIRef<ota::TIModuleInterface> module(Services()->GetModuleInterface(kMain));
  TIRef<ota::TIEditorInterface> editor(module->GetEditorInterface());
  EXPECT_TRUE(editor->IsReadOnly());
  TModule* m = ide->FindModule(kMain);
  EXPECT_FALSE(m->Buffer().InsertText("x"));
  // The refused insertion leaves the buffer unmodified, which is why the unforced save below
  // succeeds without writing.
  EXPECT_FALSE(editor->BufferModified());
  EXPECT_TRUE(module->Save(false));  // nothing to save
  EXPECT_FALSE(module->Save(true));  // the file refuses
  // The failed forced save has left the file's content in place.
  EXPECT_EQ(env.ReadFile(kMain).substr(0, 9), "unit Main");

  // A check-out makes the file writable and changes it; the IDE takes it up again.
  env.SetReadOnly(kMain, false);
  env.WriteFile(kMain, "unit Main; { checked out }\r\nend.\r\n");
  ASSERT_TRUE(Services()->ReloadFile(kMain));
  // The editor interface was fetched before the reload and still serves the same module, now with
  // the new state and text.
  EXPECT_FALSE(editor->IsReadOnly());
  EXPECT_EQ(ReadEditor(module.get()), "unit Main; { checked out }\r\nend.\r\n");
  EXPECT_TRUE(m->Buffer().InsertText("x"));
  EXPECT_TRUE(editor->BufferModified());
  EXPECT_FALSE(Services()->ReloadFile(kTools));  // not open
}

TEST_F(ToolServices, SaveWritesTheBufferAndCloseLeavesInterfacesEmpty) {
  ASSERT_TRUE(Services()->OpenFile(kTools));
  TModule* m = ide->FindModule(kTools);
  m->Buffer().SetCursor({0, 1});
  ASSERT_TRUE(m->Buffer().InsertText("// saved\r\n"));
  ASSERT_TRUE(Services()->SaveFile(kTools));
  // "// saved" has 8 characters, and the line end brings it to 10.
  EXPECT_EQ(env.ReadFile(kTools).substr(0, 10), "// saved\r\n");
  EXPECT_FALSE(m->Buffer().Modified());

  // All three interfaces are taken while the file is open, to see what each answers once it is
  // closed.
  TIRef<ota::TIModuleInterface> module(Services()->GetModuleInterface(kTools));
  TIRef<ota::TIEditorInterface> editor(module->GetEditorInterface());
  TIRef<ota::TIEditReader> reader(editor->CreateReader());
  ASSERT_TRUE(Services()->CloseFile(kTools));
  EXPECT_FALSE(Services()->IsFileOpen(kTools));
  EXPECT_EQ(Services()->GetCurrentFile(), "");
  char c;
  // The reader gives no characters instead of old text, so a reading loop such as ReadEditor ends
  // at once.
  EXPECT_EQ(reader->GetText(0, &c, 1), 0);
  EXPECT_EQ(editor->LinesInBuffer(), 0);
  EXPECT_EQ(module->GetEditorInterface(), nullptr);
  EXPECT_FALSE(module->Save(true));
  EXPECT_FALSE(Services()->CloseFile(kTools));
  EXPECT_FALSE(Services()->SaveFile(kTools));
}

TEST_F(ToolServices, MissingFilesAndProjectsFailWithAReason) {
  EXPECT_FALSE(Services()->OpenFile("C:\\Work\\App\\Nothing.pas"));
  EXPECT_NE(ide->LastError().find("Nothing.pas"), std::string::npos);
  EXPECT_FALSE(Services()->OpenProject("C:\\Work\\None.dpr"));
  EXPECT_EQ(Services()->GetProjectName(), "");
  // A missing file is noticed before the opening message goes out, so add-ins hear nothing of the
  // attempt.
  EXPECT_TRUE(notifier->events.empty());
}

TEST_F(ToolServices, ProjectGroupOpensAsAFile) {
  const std::string group = "C:\\Work\\All.bpg";
  env.WriteFile(group, "PROJECTS = App.exe\r\n");
  // A second IDE of another host version works on the same test drive, beside the fixture's own.
  TIde delphi4(*FindHostVariant("D4"));
  ASSERT_TRUE(delphi4.ToolServices()->OpenProject(group));
  // The call succeeds, yet the group does not become the current project: it is just an open file.
  EXPECT_EQ(delphi4.ToolServices()->GetProjectName(), "");
  EXPECT_TRUE(delphi4.ToolServices()->IsFileOpen(group));
}

TEST_F(ToolServices, SaveProjectWritesTheProjectSource) {
  ASSERT_TRUE(Services()->OpenProject(kProject));
  ASSERT_TRUE(ide->AddToProject(kExtra));
  EXPECT_EQ(Services()->GetUnitCount(), 5);
  // The four entries from before keep their numbers and the new unit gets the next one.
  EXPECT_EQ(Services()->GetUnitName(4), kExtra);
  ASSERT_TRUE(Services()->SaveProject());
  // The unit lies in the project's own folder, so its relative path is the bare file name.
  EXPECT_NE(env.ReadFile(kProject).find("Extra in 'Extra.pas'"), std::string::npos);
  EXPECT_FALSE(ide->AddToProject(kExtra));  // once only
}

TEST_F(ToolServices, BaseRegistryKeyAndParentOfEachHost) {
  EXPECT_EQ(Services()->GetBaseRegistryKey(), "Software\\Borland\\Delphi\\3.0");
  // Hosts are found by short name or full name, and "b4" below shows that case does not matter.
  EXPECT_EQ(TIde(*FindHostVariant("Delphi 4")).ToolServices()->GetBaseRegistryKey(),
            "Software\\Borland\\Delphi\\4.0");
  EXPECT_EQ(TIde(*FindHostVariant("b4")).ToolServices()->GetBaseRegistryKey(),
            "Software\\Borland\\C++Builder\\4.0");
  // Without windows there is no main window and no main menu.
  EXPECT_EQ(Services()->GetParentHandle(), nullptr);
  EXPECT_EQ(Services()->GetMainMenu(), nullptr);
}

}  // namespace
}  // namespace hostide::testing
