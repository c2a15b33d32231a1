/*
 * Keeps the list of open modules, at most one project and the add-in notifiers, and carries out
 * opening, saving, closing and form edits on them. Opening or closing first sends a notification
 * that can cancel it, then changes the list and tells the shell. Module listeners hear of saves,
 * form changes and deletion through Notify. Failures leave their reason in lastError_ and return
 * false or null. Names are made full before they are compared, so differently written paths find
 * the same module.
 */
#include "hostide/Ide.h"

#include <algorithm>
#include <ranges>

#include "hostide/EditorDefaults.h"
#include "hostide/ToolServices.h"
#include "hostide/VersionControl.h"
#include "rtl/Paths.h"
#include "rtl/Strings.h"
#include "win/Drives.h"
#include "win/Files.h"

namespace hostide {

namespace {

// The full path, with the letter case of the names on disk where they exist.
std::string FullName(const std::string& fileName) {
  // An empty name stays empty, so that OpenFile can refuse it instead of getting the current
  // directory.
  if (fileName.empty()) return {};
  std::string full = rtl::ExpandFileName(fileName, win::GetCurrentDir());
  try {
    return win::ToWindowsPath(win::ToHostPath(full));
  } catch (const rtl::Exception&) {
    return full;  // an unmapped drive: the name as given
  }
}

}  // namespace

// Without a shell the built-in default one is used, so shell_ is never null. The tool services get
// this object's address, which the destructor takes back.
TIde::TIde(const THostVariant& variant, TIdeShell* shell)
    : variant_(variant),
      shell_(shell ? shell : &defaultShell_),
      toolServices_(new TToolServices(this)),
      vcs_(std::make_unique<TVersionControl>()) {}

TIde::~TIde() {
  // The add-in still hears the project and its files close, then it is released.
  CloseAll();
  ReleaseVersionControl();
  // Others may still hold references to the tool services, so they are cut off from this object
  // before its own reference is dropped.
  toolServices_->Detach();
  toolServices_->Release();
}

void TIde::SetShell(TIdeShell* shell) { shell_ = shell ? shell : &defaultShell_; }

ota::TIToolServices* TIde::ToolServices() { return toolServices_; }

// Returns false so that callers can report and leave in one statement; those that return a pointer
// add ", nullptr".
bool TIde::Fail(std::string message) {
  lastError_ = std::move(message);
  return false;
}

void TIde::Start() {
  WriteEditorDefaults();
  // A failed load is only recorded; the IDE then runs without a version-control client.
  if (!vcs_->Load(variant_.VersionControlKey(), toolServices_)) lastError_ = vcs_->LastError();
}

void TIde::WriteEditorDefaults() { hostide::WriteEditorDefaults(variant_); }

// ---- modules

std::shared_ptr<TModule> TIde::LoadModule(const std::string& fileName, bool projectModule) {
  // Builds a module without listing it or notifying anyone, so ReloadFile can use it for a
  // temporary copy.
  auto text = win::ReadFileText(fileName);
  if (!text) {
    Fail("Cannot open file " + fileName + ". " + win::SysErrorMessage(win::GetLastError()));
    return nullptr;
  }
  auto module = std::make_shared<TModule>(fileName, projectModule);
  module->Buffer().Load(*text);
  module->Buffer().SetReadOnly(win::FileIsReadOnly(fileName));
  // Only a unit looks for a form beside it, under the same base name. A missing form file is no
  // error, and an unreadable one leaves just a message in lastError_.
  if (!projectModule && rtl::SameText(rtl::ExtractFileExt(fileName), variant_.UnitExt)) {
    std::string formFile = rtl::ChangeFileExt(fileName, variant_.FormExt);
    if (auto formText = win::ReadFileText(formFile)) {
      try {
        bool binary = false;
        module->SetForm(formFile, TFormObject::ReadFile(*formText, &binary));
        module->SetFormBinary(binary);
      } catch (const EFormFileError& e) {
        Fail(formFile + ": " + e.Message());  // the unit opens without its form
      }
    }
  }
  return module;
}

// The plain pointer does not keep the module alive; code that may close it should hold the result
// of SharedModule.
TModule* TIde::FindModule(const std::string& fileName) { return SharedModule(fileName).get(); }

std::shared_ptr<TModule> TIde::SharedModule(const std::string& fileName) {
  std::string full = FullName(fileName);
  for (auto& m : modules_)
    if (rtl::SameFileName(m->FileName(), full)) return m;
  return nullptr;
}

TModule* TIde::FindFormModule(const std::string& formName) {
  for (auto& m : modules_)
    if (m->Form() && rtl::SameText(m->Form()->Name, formName)) return m.get();
  return nullptr;
}

// Looks through the open forms first, then reads the project's form files from disk until one has
// the class. The unit list is copied because OpenFile calls the shell and the notifiers, and a new
// request from them could replace the cached list. Form files that are missing or unreadable are
// passed over.
TModule* TIde::FindModuleOfFormClass(const std::string& className) {
  for (auto& m : modules_)
    if (m->Form() && rtl::SameText(m->Form()->ClassName, className)) return m.get();
  // An ancestor that is not open yet is opened from the project.
  for (const TProjectUnit& unit : std::vector<TProjectUnit>(ProjectUnits())) {
    std::string formFile = unit.FormFile(variant_.FormExt);
    if (formFile.empty()) continue;
    auto text = win::ReadFileText(formFile);
    if (!text) continue;
    try {
      if (rtl::SameText(TFormObject::ReadFile(*text)->ClassName, className))
        return OpenFile(unit.FileName);
    } catch (const EFormFileError&) {
    }
  }
  return nullptr;
}

std::vector<TModule*> TIde::Modules() {
  std::vector<TModule*> result;
  for (auto& m : modules_) result.push_back(m.get());
  return result;
}

TModule* TIde::OpenFile(const std::string& fileName) {
  std::string full = FullName(fileName);
  if (full.empty()) return Fail("No file name"), nullptr;
  // A file already open is only made current and shown again; no notification is sent.
  if (auto existing = SharedModule(full)) {
    SetCurrentFile(existing->FileName());
    shell_->ShowSource(*existing);
    return existing.get();
  }
  if (!win::FileExists(full)) return Fail("File " + full + " not found"), nullptr;
  // Asked before anything is read, so a cancelled opening leaves no trace but the message.
  if (!FileNotification(ota::fnFileOpening, full)) return Fail("Opening was cancelled"), nullptr;
  auto module = LoadModule(full, false);
  if (!module) return nullptr;
  // Listed and made current before the shell and notifiers are called, so that they can already
  // find the module.
  modules_.push_back(module);
  currentFile_ = full;
  shell_->ModuleOpened(*module);
  // The opening is complete, so a cancel answer is ignored here.
  FileNotification(ota::fnFileOpened, full);
  return module.get();
}

// Taken by value, so the module lives on after its removal from the list. The shell and the
// module's listeners are told while it is still listed.
void TIde::DestroyModule(std::shared_ptr<TModule> module) {
  shell_->ModuleClosing(*module);
  module->Notify(ota::ncModuleDeleted);
  std::erase(modules_, module);
  if (rtl::SameFileName(currentFile_, module->FileName())) {
    currentFile_.clear();
    // The file opened last among those left becomes current, never the project source. With
    // project, A and B open, closing B makes A current; closing A as well leaves no current file.
    for (auto it = modules_.rbegin(); it != modules_.rend(); ++it)
      if (!(*it)->IsProjectModule()) {
        currentFile_ = (*it)->FileName();
        break;
      }
  }
}

bool TIde::CloseFile(const std::string& fileName) {
  auto module = SharedModule(fileName);
  if (!module) return Fail(FullName(fileName) + " is not open");
  // The project source cannot close alone: the request closes the project with all its files.
  if (module->IsProjectModule()) return CloseProject();
  if (!FileNotification(ota::fnFileClosing, module->FileName()))
    return Fail("Closing was cancelled");
  DestroyModule(module);
  return true;
}

// Writes the source and the form separately, each only if modified or forced. If the form fails,
// the source is already on disk and its flag cleared, so the next attempt writes just the form.
// The after-save event comes only when both went well.
bool TIde::SaveModule(TModule& module, bool force) {
  if (!force && !module.Modified()) return true;
  // Sent before the text is fetched, so a change made by a listener is still saved.
  module.Notify(ota::ncBeforeSave);
  if (force || module.Buffer().Modified()) {
    if (!win::WriteFileText(module.FileName(), module.Buffer().Text()))
      return Fail("Cannot save " + module.FileName() + ". " +
                  win::SysErrorMessage(win::GetLastError()));
    module.Buffer().SetModified(false);
  }
  if (module.Form() && (force || module.FormModified())) {
    std::string content;
    try {
      // Converted in full before the file is written, so a form that cannot be converted leaves
      // the old file untouched.
      content = module.Form()->FileContent(module.FormBinary());
    } catch (const EFormFileError& e) {
      return Fail("Cannot save " + module.FormFileName() + ". " + e.Message());
    }
    if (!win::WriteFileText(module.FormFileName(), content))
      return Fail("Cannot save " + module.FormFileName() + ". " +
                  win::SysErrorMessage(win::GetLastError()));
    module.SetFormModified(false);
  }
  module.Notify(ota::ncAfterSave);
  return true;
}

bool TIde::SaveFile(const std::string& fileName) {
  TModule* module = FindModule(fileName);
  if (!module) return Fail(FullName(fileName) + " is not open");
  return SaveModule(*module, false);
}

// Reads a fresh copy first, so a failed read leaves the open module as it was. The contents are
// then moved into the existing module, which keeps its identity for whoever holds it. Unsaved
// changes are replaced.
bool TIde::ReloadFile(const std::string& fileName) {
  auto module = SharedModule(fileName);
  if (!module) return Fail(FullName(fileName) + " is not open");
  auto fresh = LoadModule(module->FileName(), module->IsProjectModule());
  if (!fresh) return false;
  // Load puts the cursor at the start, so it is kept here and set again below; SetCursor clamps it
  // if the text got shorter.
  ota::TCharPos cursor = module->Buffer().Cursor();
  module->Buffer().SetReadOnly(false);
  module->Buffer().Load(fresh->Buffer().Text());
  module->Buffer().SetReadOnly(fresh->Buffer().ReadOnly());
  module->Buffer().SetCursor(cursor);
  std::string formFile = fresh->FormFileName();
  module->SetForm(formFile, fresh->TakeForm());
  module->SetFormBinary(fresh->FormBinary());
  shell_->ModuleReloaded(*module);
  return true;
}

void TIde::SetCurrentFile(const std::string& fileName) {
  auto module = SharedModule(fileName);
  // A name that is not open clears the current file.
  currentFile_ = module ? module->FileName() : std::string();
}

// ---- projects

std::string TIde::ProjectName() const { return project_ ? project_->FileName() : std::string(); }

// Parses the project source only when the project, its name or its text has changed since the last
// call. The text comes from the buffer, so unsaved edits count. The returned reference is to the
// cache, so its contents change when a later call parses again.
const std::vector<TProjectUnit>& TIde::ProjectUnits() const {
  TUnitsCache& cache = unitsCache_;
  if (!project_) {
    cache = {};
    return cache.Units;
  }
  std::string text = project_->Buffer().Text();
  if (cache.Project == project_.get() && cache.FileName == project_->FileName() &&
      cache.Text == text)
    return cache.Units;
  // The project's own source is always the first unit, with no form; RemoveFromProject relies on
  // that.
  std::vector<TProjectUnit> units{
      {rtl::ChangeFileExt(rtl::ExtractFileName(project_->FileName()), ""),
       project_->FileName(),
       {}}};
  // Unit names are made full here, so callers can compare them directly with other full names.
  for (auto& unit : ParseProjectUnits(text, variant_.ProjectSyntax, project_->FileName())) {
    unit.FileName = FullName(unit.FileName);
    units.push_back(std::move(unit));
  }
  cache = {project_.get(), project_->FileName(), std::move(text), std::move(units)};
  return cache.Units;
}

std::vector<std::string> TIde::ProjectForms() const {
  std::vector<std::string> forms;
  for (const auto& unit : ProjectUnits())
    if (std::string f = unit.FormFile(variant_.FormExt); !f.empty()) forms.push_back(f);
  return forms;
}

bool TIde::OpenProject(const std::string& fileName) {
  std::string full = FullName(fileName);
  if (!variant_.ProjectGroupExt.empty() &&
      rtl::SameText(rtl::ExtractFileExt(full), variant_.ProjectGroupExt))
    return OpenFile(full) != nullptr;  // a project group is shown as its text
  // Checked while the old project is still open, so a wrong name does not close it. If the opening
  // is cancelled or the read fails further down, the old project is already gone.
  if (!win::FileExists(full)) return Fail("Project " + full + " not found");
  if (project_ && !CloseProject()) return false;
  if (!FileNotification(ota::fnProjectOpening, full)) return Fail("Opening was cancelled");
  auto module = LoadModule(full, true);
  if (!module) return false;
  // Set before the notifications, so that a notifier asking for the project name gets the new one.
  project_ = module;
  modules_.push_back(module);
  FileNotification(ota::fnProjectOpened, full);
  ProjectChange();
  return true;
}

bool TIde::CloseProject() {
  if (!project_) return Fail("No project is open");
  // The one point where closing can be cancelled; the answers to the file notifications below are
  // ignored.
  if (!FileNotification(ota::fnProjectClosing, project_->FileName()))
    return Fail("Closing was cancelled");
  // Every file goes with the project, the project source last.
  for (auto copy = modules_; auto& m : std::views::reverse(copy)) {
    if (m == project_) continue;
    FileNotification(ota::fnFileClosing, m->FileName());
    DestroyModule(m);
  }
  // Cleared first, so that callbacks during DestroyModule already see no project; the local
  // pointer keeps the module alive meanwhile.
  auto project = std::exchange(project_, nullptr);
  DestroyModule(project);
  ProjectChange();
  return true;
}

bool TIde::SaveProject() {
  if (!project_) return Fail("No project is open");
  bool ok = true;
  // The call stands before "&& ok", so the remaining modules are saved even after one has failed.
  for (auto& m : modules_) ok = SaveModule(*m, false) && ok;
  return ok;
}

// Changes the project source in its buffer only; SaveProject writes it to disk. The form's name is
// read from the form file beside the unit and stays empty if there is none or it cannot be read.
bool TIde::AddToProject(const std::string& fileName) {
  if (!project_) return Fail("No project is open");
  std::string full = FullName(fileName);
  if (!win::FileExists(full)) return Fail("File " + full + " not found");
  for (const auto& unit : ProjectUnits())
    if (rtl::SameFileName(unit.FileName, full)) return Fail(full + " is already in the project");
  std::string formName;
  if (auto formText = win::ReadFileText(rtl::ChangeFileExt(full, variant_.FormExt))) {
    try {
      formName = TFormObject::ReadFile(*formText)->Name;
    } catch (const EFormFileError&) {
    }
  }
  std::string source = AddProjectUnit(project_->Buffer().Text(), variant_.ProjectSyntax,
                                      project_->FileName(), full, formName);
  // ReplaceText refuses only a read-only buffer, so the message can name that reason.
  if (!project_->Buffer().ReplaceText(source)) return Fail(project_->FileName() + " is read-only");
  FileNotification(ota::fnAddedToProject, full);
  return true;
}

bool TIde::RemoveFromProject(const std::string& fileName) {
  if (!project_) return Fail("No project is open");
  std::string full = FullName(fileName);
  // A copy, so the found entry is still there for the notification after the source has changed.
  auto units = ProjectUnits();
  // Skips the first unit, the project itself, which cannot be removed. With a project open the
  // list has at least that one entry.
  auto it = std::find_if(units.begin() + 1, units.end(), [&](const TProjectUnit& u) {
    return rtl::SameFileName(u.FileName, full);
  });
  if (it == units.end()) return Fail(full + " is not in the project");
  std::string source = RemoveProjectUnit(project_->Buffer().Text(), variant_.ProjectSyntax,
                                         project_->FileName(), it->FileName);
  if (!project_->Buffer().ReplaceText(source)) return Fail(project_->FileName() + " is read-only");
  FileNotification(ota::fnRemovedFromProject, it->FileName);
  return true;
}

// Tells the shell first, then the version-control client if one is loaded.
void TIde::ProjectChange() {
  shell_->ProjectChanged();
  if (auto* client = VcsClient()) client->ProjectChange();
}

// ---- designer

void TIde::SetControlsLocked(bool locked) {
  if (controlsLocked_ == locked) return;
  controlsLocked_ = locked;
  shell_->ControlsLockChanged();
}

// The flag is set before anyone is told, so a listener that asks sees the form as modified.
void TIde::FormModified(TModule& module) {
  module.SetFormModified(true);
  shell_->FormChanged(module);
  module.Notify(ota::ncFormModified);
}

// Does not look at the controls lock, which holds only for the components on the form.
bool TIde::MoveForm(TModule& module, int top, int left) {
  if (!module.Form()) return Fail(module.FileName() + " has no form");
  module.Form()->SetInt("Top", top);
  module.Form()->SetInt("Left", left);
  FormModified(module);
  return true;
}

bool TIde::MoveComponent(TModule& module, const std::string& name, int top, int left) {
  if (!module.Form()) return Fail(module.FileName() + " has no form");
  TFormObject* obj = module.Form()->Find(name);
  if (!obj) return Fail("No component " + name);
  // Tested before the lock, so naming the form itself moves it even while the controls are locked.
  if (obj == module.Form()) return MoveForm(module, top, left);
  if (controlsLocked_) return Fail("The controls are locked");
  obj->SetInt("Top", top);
  obj->SetInt("Left", left);
  FormModified(module);
  return true;
}

// The value is stored as it stands in a form file, so a string must come with its quotes. A
// property not there yet is added; an empty name or value is refused.
bool TIde::SetFormProperty(TModule& module, const std::string& component, const std::string& name,
                           const std::string& value) {
  if (!module.Form()) return Fail(module.FileName() + " has no form");
  TFormObject* obj = module.Form()->Find(component);
  if (!obj) return Fail("No component " + component);
  if (name.empty() || value.empty()) return Fail("No property value");
  obj->SetValue(name, value);
  FormModified(module);
  return true;
}

void TIde::SelectForm(TModule& module) {
  if (module.Form()) module.Notify(ota::ncFormSelected);
}

// ---- add-in notifiers

bool TIde::AddNotifier(ota::TIAddInNotifier* notifier) {
  // Refuses null and a notifier already in the list. The plain pointer is kept without taking a
  // reference, so a notifier has to be removed before it is destroyed.
  if (!notifier || std::find(notifiers_.begin(), notifiers_.end(), notifier) != notifiers_.end())
    return false;
  notifiers_.push_back(notifier);
  return true;
}

bool TIde::RemoveNotifier(ota::TIAddInNotifier* notifier) {
  auto it = std::find(notifiers_.begin(), notifiers_.end(), notifier);
  if (it == notifiers_.end()) return false;
  notifiers_.erase(it);
  return true;
}

// Asks every notifier still registered, even after one has cancelled, and returns false if at
// least one did.
bool TIde::FileNotification(ota::TFileNotification code, const std::string& fileName) {
  bool cancel = false;
  auto copy = notifiers_;
  for (auto* n : copy) {
    // The loop runs over a copy, so one removed by an earlier notifier must be skipped, as its
    // pointer may no longer be good. One added meanwhile waits for the next notification.
    if (std::find(notifiers_.begin(), notifiers_.end(), n) == notifiers_.end()) continue;
    // Each notifier gets its own flag, so a later one cannot take back an earlier cancel.
    bool c = false;
    n->FileNotification(code, fileName, c);
    cancel = cancel || c;
  }
  return !cancel;
}

// ---- version control

ota::TIVCSClient* TIde::VcsClient() { return vcs_->Client(); }

// Without a client the name is empty and the verb count below is 0, so callers need no test of
// their own.
std::string TIde::VcsMenuName() {
  auto* client = VcsClient();
  return client ? client->GetMenuName() : std::string();
}

int TIde::VcsVerbCount() {
  auto* client = VcsClient();
  return client ? client->GetVerbCount() : 0;
}

void TIde::ReleaseVersionControl() { vcs_->Release(); }

void TIde::ReleaseVcsClient() { vcs_->ReleaseClient(); }

// The project goes first and takes its files along; the loop then closes what is left, last opened
// first. Answers to these file notifications are ignored, and each pass removes one module, so the
// loop ends.
void TIde::CloseAll() {
  if (project_) CloseProject();
  while (!modules_.empty()) {
    auto module = modules_.back();
    FileNotification(ota::fnFileClosing, module->FileName());
    DestroyModule(module);
  }
}

}  // namespace hostide
