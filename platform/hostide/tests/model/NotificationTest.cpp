// What the IDE tells add-in and module notifiers, in which order, with which codes.

#include <gtest/gtest.h>

#include "IdeFixture.h"

namespace hostide::testing {
namespace {

using ota::TIRef;
using Events = std::vector<std::string>;

// Drives the IDE through its tool services and compares the recorded "code name" strings with the
// expected ones, so both the set of messages and their order are fixed. Add-in messages land in
// the fixture's notifier, module messages in moduleEvents through notifiers that Attach hangs on
// files already open. The tests clear these lists between steps, so that a comparison covers just
// the calls since the last clearing. The IDE must close while moduleEvents still exists, because
// closing a module writes a last "0" entry into it.
class Notifications : public TIdeFixture {
 protected:
  // Members of this class are destroyed before the base destructor runs, so leaving the close to
  // ~TIdeFixture would let module notifiers write into a dead vector. The base's own reset then
  // finds a null pointer and does nothing.
  ~Notifications() override { ide.reset(); }  // module notifiers log into moduleEvents
  // Attaches a module notifier to an open file, as the add-in does on "file opened".
  void Attach(const std::string& file, const std::string& tag) {
    TIRef<ota::TIModuleInterface> module(Services()->GetModuleInterface(file));
    ASSERT_TRUE(module);
    // No pointer is kept: the notifier registers itself in its constructor and releases itself
    // when the module is deleted.
    new TRecordingModuleNotifier(module.get(), &moduleEvents, tag);
  }
  Events moduleEvents;
};

TEST_F(Notifications, ProjectAndFileLifecycle) {
  std::string p = kProject, main = kMain, tools = kTools;
  ASSERT_TRUE(Services()->OpenProject(kProject));
  // Code 3 comes before the project opens and 4 after it; for files the pair is 0 and 1, and 2
  // means closing.
  EXPECT_EQ(notifier->events, (Events{"3 " + p, "4 " + p}));
  notifier->events.clear();

  ASSERT_TRUE(Services()->OpenFile(kMain));
  ASSERT_TRUE(Services()->OpenFile(kTools));
  ASSERT_TRUE(Services()->OpenFile(kMain));  // already open: no news
  EXPECT_EQ(notifier->events, (Events{"0 " + main, "1 " + main, "0 " + tools, "1 " + tools}));
  Attach(kMain, "main");
  Attach(kTools, "tools");
  notifier->events.clear();

  ASSERT_TRUE(Services()->CloseFile(kTools));
  EXPECT_EQ(notifier->events, (Events{"2 " + tools}));
  EXPECT_EQ(moduleEvents, (Events{"tools 0"}));
  notifier->events.clear();
  moduleEvents.clear();

  // Closing the project closes its files: the add-in hears the project closing first.
  ASSERT_TRUE(Services()->CloseProject());
  // Tools.pas was closed above, so Main.pas is the one file still to be reported.
  EXPECT_EQ(notifier->events, (Events{"5 " + p, "2 " + main}));
  EXPECT_EQ(moduleEvents, (Events{"main 0"}));
}

TEST_F(Notifications, SavingTellsTheModuleBeforeAndAfter) {
  ASSERT_TRUE(Services()->OpenFile(kMain));
  Attach(kMain, "main");
  TIRef<ota::TIModuleInterface> module(Services()->GetModuleInterface(kMain));
  EXPECT_TRUE(module->Save(false));  // unchanged: nothing happens
  EXPECT_TRUE(moduleEvents.empty());
  // With true an unmodified buffer is written as well, so the codes before (6) and after (7) the
  // save arrive.
  EXPECT_TRUE(module->Save(true));
  EXPECT_EQ(moduleEvents, (Events{"main 6", "main 7"}));
}

TEST_F(Notifications, AddingAndRemovingProjectFiles) {
  ASSERT_TRUE(Services()->OpenProject(kProject));
  notifier->events.clear();
  ASSERT_TRUE(ide->AddToProject(kExtra));
  ASSERT_TRUE(ide->RemoveFromProject(kTools));
  EXPECT_EQ(notifier->events, (Events{"6 " + std::string(kExtra), "7 " + std::string(kTools)}));
  EXPECT_FALSE(ide->RemoveFromProject(kTools));
  EXPECT_FALSE(ide->RemoveFromProject(kProject));  // the project file is no unit to remove
  // The two refused removals sent no message: still one entry for the addition and one for the
  // removal.
  EXPECT_EQ(notifier->events.size(), 2u);
}

TEST_F(Notifications, ANotifierCanCancelOpening) {
  notifier->cancelCode = ota::fnFileOpening;
  EXPECT_FALSE(Services()->OpenFile(kMain));
  EXPECT_FALSE(Services()->IsFileOpen(kMain));
  // The cancel at code 0 ends the opening, so code 1 never follows.
  EXPECT_EQ(notifier->events, (Events{"0 " + std::string(kMain)}));
  notifier->cancelCode = ota::fnProjectOpening;
  EXPECT_FALSE(Services()->OpenProject(kProject));
  EXPECT_EQ(Services()->GetProjectName(), "");
}

// A notifier that removes itself (and another) while it is told.
class TLeavingNotifier : public ota::TIAddInNotifier {
 public:
  TLeavingNotifier(ota::TIToolServices* services, ota::TIAddInNotifier* other)
      : services_(services), other_(other) {}
  int calls = 0;
  void FileNotification(ota::TFileNotification, const std::string&, bool&) override {
    ++calls;
    // Both removals happen inside the IDE's own round of calls, so that round must cope with a
    // list that shrinks under it.
    services_->RemoveNotifier(this);
    services_->RemoveNotifier(other_);
  }
  void EventNotification(ota::TEventNotification, bool&) override {}

 private:
  ota::TIToolServices* services_;
  ota::TIAddInNotifier* other_;
};

TEST_F(Notifications, NotifiersMayLeaveWhileTheyAreTold) {
  // The fixture registered this notifier first; taking it out and adding it again puts it behind
  // the leaving one.
  Services()->RemoveNotifier(notifier);
  // This reference keeps the object alive after it has removed itself, so calls can still be read
  // below.
  TIRef<TLeavingNotifier> leaving(new TLeavingNotifier(Services(), notifier));
  ASSERT_TRUE(Services()->AddNotifier(leaving.get()));
  ASSERT_TRUE(Services()->AddNotifier(notifier));
  EXPECT_FALSE(Services()->AddNotifier(notifier));  // once only
  ASSERT_TRUE(Services()->OpenFile(kMain));
  // Opening a file sends codes 0 and 1, but the notifier was gone after the first.
  EXPECT_EQ(leaving->calls, 1);
  EXPECT_TRUE(notifier->events.empty());  // removed before its turn
}

TEST_F(Notifications, DesignerChangesAndSelection) {
  ASSERT_TRUE(Services()->OpenFile(kMain));
  Attach(kMain, "main");
  TModule* m = ide->FindModule(kMain);
  TIRef<ota::TIModuleInterface> module(Services()->GetModuleInterface(kMain));
  TIRef<ota::TIFormInterface> form(module->GetFormInterface());
  TIRef<ota::TIComponentInterface> component(form->GetFormComponent());

  ide->SelectForm(*m);
  // Top comes before left in the arguments, as the property values below show.
  ASSERT_TRUE(ide->MoveForm(*m, 120, 240));
  EXPECT_TRUE(form->FormModified());
  ota::TPropValue top, left;
  component->GetPropValueByName("Top", top);
  component->GetPropValueByName("Left", left);
  EXPECT_EQ(std::get<int32_t>(top), 120);
  EXPECT_EQ(std::get<int32_t>(left), 240);

  // Locked controls do not move; the form itself and its properties still change.
  ide->SetControlsLocked(true);
  EXPECT_FALSE(ide->MoveComponent(*m, "Button1", 50, 50));
  EXPECT_EQ(m->Form()->Find("Button1")->GetInt("Top"), 8);
  ASSERT_TRUE(ide->MoveForm(*m, 130, 240));
  ASSERT_TRUE(component->SetPropByName("Caption", std::string("Changed")));
  ide->SetControlsLocked(false);
  ASSERT_TRUE(ide->MoveComponent(*m, "Button1", 50, 60));
  // Selecting the form gives 5; two form moves, the caption and the unlocked button move give four
  // times 3. The refused move adds nothing.
  EXPECT_EQ(moduleEvents, (Events{"main 5", "main 3", "main 3", "main 3", "main 3"}));

  ASSERT_TRUE(module->Save(false));
  std::string saved = env.ReadFile(kMainForm);
  EXPECT_NE(saved.find("Top = 130"), std::string::npos);
  EXPECT_NE(saved.find("Caption = 'Changed'"), std::string::npos);
  // Four spaces mark a property of the nested button; the form's own Left is 240.
  EXPECT_NE(saved.find("    Left = 60"), std::string::npos);
  EXPECT_FALSE(form->FormModified());
}

TEST_F(Notifications, ModuleNotifiersHearTheirModuleGoWhenTheIdeCloses) {
  ASSERT_TRUE(Services()->OpenProject(kProject));
  ASSERT_TRUE(Services()->OpenFile(kMain));
  Attach(kMain, "main");
  ide.reset();
  EXPECT_EQ(moduleEvents, (Events{"main 0"}));
}

}  // namespace
}  // namespace hostide::testing
