/*
 * Builds the menus, speed bar and palette in the constructor and hands the user's clicks on to
 * TIde. Menu actions that change files or settings run through Command, which reports a failure
 * and then lets AskVerbs rebuild the version-control items. UpdateState and RememberClosedFile
 * pull the caption, the lock mark and the Reopen submenu back in line with the IDE. The menu
 * closures hold the window and read ide_ at click time, so both must outlive the menu items.
 */
#include "MainWindow.h"

#include "vcl/Interaction.h"  // Dialogs.h needs it first

#include <algorithm>

#include "ComponentGlyphs.h"
#include "hostide/Ide.h"
#include "rtl/Paths.h"
#include "rtl/Strings.h"
#include "vcl/Buttons.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Menus.h"
#include "vcl/PageControl.h"

namespace hostide {

RTL_DEFINE_CLASS(TAppBuilder, vcl::TForm)

TAppBuilder::TAppBuilder(vcl::TComponent* AOwner, TIde* ide) : vcl::TForm(AOwner), ide_(ide) {
  SetName("AppBuilder");
  // A strip across the top of the screen, as the original's main window.
  SetBounds(0, 0, 800, 84);
  mainMenu_ = new vcl::TMainMenu(this);
  mainMenu_->SetName("MainMenu1");
  SetMenu(mainMenu_);

  const THostVariant& v = ide_->Variant();
  // Filters are pairs of description and pattern split by bars; the first pair, the unit type of
  // the variant's language, is the one selected at the start.
  std::string unitFilter = v.ProjectSyntax == TProjectSyntax::Delphi
                               ? "Delphi unit (*.pas)|*.pas|Any file (*.*)|*.*"
                               : "C++ source (*.cpp)|*.cpp|Any file (*.*)|*.*";
  openFileDialog_ = new vcl::TOpenDialog(this);
  openFileDialog_->SetName("OpenFileDialog");
  openFileDialog_->SetTitle("Open");
  openFileDialog_->SetFilter(unitFilter);
  openProjectDialog_ = new vcl::TOpenDialog(this);
  openProjectDialog_->SetName("OpenProjectDialog");
  openProjectDialog_->SetTitle("Open Project");
  // ProjectExt carries its own dot: ".dpr" gives "Project (*.dpr)|*.dpr".
  std::string projectFilter = "Project (*" + v.ProjectExt + ")|*" + v.ProjectExt;
  // A variant without project groups has an empty extension here, and adding it anyway would give
  // a bare "*" pattern that matches every file.
  if (!v.ProjectGroupExt.empty())
    projectFilter += "|Project group (*" + v.ProjectGroupExt + ")|*" + v.ProjectGroupExt;
  openProjectDialog_->SetFilter(projectFilter);

  vcl::TMenuItem* bar = mainMenu_->Items();
  // Put on the top-level items, whose click fires as their submenu opens, so the verbs are fresh
  // before the user picks one.
  auto askVerbs = [this](vcl::TObject*) { AskVerbs(); };
  fileMenu_ = AddItem(bar, "FileMenu", "&File", askVerbs);
  AddItem(fileMenu_, "FileOpenItem", "&Open...", [this](vcl::TObject*) {
    Command([this] {
      // The IDE's dialogs start in the open project's folder.
      if (std::string project = ide_->ProjectName(); !project.empty())
        openFileDialog_->SetInitialDir(rtl::ExtractFileDir(project));
      // Cancelling counts as success, or Command could show an error box for a dialog the user
      // merely dismissed.
      if (!openFileDialog_->Execute()) return true;
      return ide_->OpenFile(openFileDialog_->FileName()) != nullptr;
    });
  });
  AddItem(fileMenu_, "FileOpenProjectItem", "Open &Project...", [this](vcl::TObject*) {
    Command([this] {
      if (!openProjectDialog_->Execute()) return true;
      return ide_->OpenProject(openProjectDialog_->FileName());
    });
  });
  // Has no click of its own: RebuildReopenMenu fills it with one child per closed file, and those
  // do the work.
  reopenItem_ = AddItem(fileMenu_, "FileClosedFilesItem", "&Reopen", nullptr);
  AddItem(fileMenu_, "FileSep1", "-", nullptr);
  AddItem(fileMenu_, "FileSaveItem", "&Save", [this](vcl::TObject*) {
    Command([this] {
      std::string file = ide_->CurrentFile();
      // With no current file there is nothing to save, which is reported as success and so stays
      // silent. Close and Remove from Project follow the same rule.
      return file.empty() || ide_->SaveFile(file);
    });
  });
  AddItem(fileMenu_, "FileSaveAllItem", "Save A&ll",
          [this](vcl::TObject*) { Command([this] { return ide_->SaveProject(); }); });
  AddItem(fileMenu_, "FileCloseItem", "&Close", [this](vcl::TObject*) {
    Command([this] {
      std::string file = ide_->CurrentFile();
      return file.empty() || ide_->CloseFile(file);
    });
  });
  AddItem(fileMenu_, "FileCloseAllItem", "Close A&ll", [this](vcl::TObject*) {
    Command([this] { return ide_->ProjectName().empty() || ide_->CloseProject(); });
  });
  AddItem(fileMenu_, "FileSep2", "-", nullptr);
  // Skips Command and ends in DoClose, which decides whether the application terminates.
  AddItem(fileMenu_, "FileExitItem", "E&xit", [this](vcl::TObject*) { Close(); });

  vcl::TMenuItem* edit = AddItem(bar, "EditMenu", "&Edit", askVerbs);
  lockItem_ = AddItem(edit, "EditLockControlsItem", "Loc&k Controls", [this](vcl::TObject*) {
    Command([this] {
      // Flips only the IDE's setting. The check mark on the item is set by UpdateState, from what
      // the IDE then reports.
      ide_->SetControlsLocked(!ide_->ControlsLocked());
      return true;
    });
  });

  vcl::TMenuItem* project = AddItem(bar, "ProjectMenu", "&Project", askVerbs);
  AddItem(project, "ProjectAddItem", "&Add to Project...", [this](vcl::TObject*) {
    Command([this] {
      // The IDE's dialogs start in the open project's folder.
      if (std::string project = ide_->ProjectName(); !project.empty())
        openFileDialog_->SetInitialDir(rtl::ExtractFileDir(project));
      if (!openFileDialog_->Execute()) return true;
      return ide_->AddToProject(openFileDialog_->FileName());
    });
  });
  AddItem(project, "ProjectRemoveItem", "&Remove from Project", [this](vcl::TObject*) {
    Command([this] {
      std::string file = ide_->CurrentFile();
      return file.empty() || ide_->RemoveFromProject(file);
    });
  });

  helpMenu_ = AddItem(bar, "HelpMenu", "&Help", askVerbs);
  AddItem(helpMenu_, "HelpAboutItem", "&About...", [this](vcl::TObject*) {
    vcl::Application()->MessageBox(ide_->Variant().Name + " (host IDE stand-in)", "About",
                                   vcl::MB_OK | vcl::MB_ICONINFORMATION);
  });
  // Needs reopenItem_ to exist. The list of closed files is still empty, so this first call just
  // disables Reopen.
  RebuildReopenMenu();
  BuildSpeedBar();
  BuildPalette();
  // Comes after the Edit menu is built because it writes to lockItem_.
  UpdateState();
}

void TAppBuilder::BuildSpeedBar() {
  speedBar_ = new vcl::TPanel(this);
  speedBar_->SetName("SpeedBar");
  speedBar_->SetParent(this);
  speedBar_->SetAlign(vcl::alLeft);
  speedBar_->SetWidth(166);
  speedBar_->SetCaption("");
  speedBar_->SetBevelOuter(vcl::bvNone);
  struct TButtonSpec {
    const char* name;
    const char* hint;
    TSpeedCommand command;
  };
  // The order of the entries is the order on screen: the first six form the upper row, the rest
  // the lower one.
  static const TButtonSpec kButtons[] = {
      {"OpenButton", "Open", TSpeedCommand::Open},
      {"SaveButton", "Save", TSpeedCommand::Save},
      {"SaveAllButton", "Save All", TSpeedCommand::SaveAll},
      {"OpenProjectButton", "Open Project", TSpeedCommand::OpenProject},
      {"AddFileButton", "Add file to project", TSpeedCommand::AddFile},
      {"RemoveFileButton", "Remove file from project", TSpeedCommand::RemoveFile},
      {"ToggleFormButton", "Toggle Form/Unit", TSpeedCommand::ToggleForm},
      {"RunButton", "Run", TSpeedCommand::Run},
      {"PauseButton", "Pause", TSpeedCommand::Pause},
      {"TraceIntoButton", "Trace into", TSpeedCommand::TraceInto},
      {"StepOverButton", "Step over", TSpeedCommand::StepOver},
  };
  int index = 0;
  for (const auto& spec : kButtons) {
    auto* button = new vcl::TSpeedButton(this);
    button->SetName(spec.name);
    button->SetHint(spec.hint);
    button->SetParent(speedBar_);
    // Index 7 gives row 1, column 1, so the button sits at x = 4 + 26 = 30, y = 4 + 27 = 31. The
    // upper row ends at 4 + 5 * 26 + 25 = 159, inside the bar's width of 166; a seventh column
    // would not fit.
    int row = index < 6 ? 0 : 1, column = index < 6 ? index : index - 6;
    button->SetBounds(4 + column * 26, 4 + row * 27, 25, 25);
    auto glyph = SpeedGlyph(spec.command);
    button->SetGlyph(glyph.get());
    ++index;
  }
}

void TAppBuilder::BuildPalette() {
  palette_ = new vcl::TPageControl(this);
  palette_->SetName("TabControl");
  palette_->SetParent(this);
  palette_->SetAlign(vcl::alClient);
  struct TPage {
    const char* caption;
    std::vector<const char*> components;
  };
  // Any variant other than "D3" takes the longer page list.
  const bool delphi4 = ide_->Variant().Id != "D3";
  std::vector<TPage> pages = {
      {"Standard",
       {"TMainMenu", "TPopupMenu", "TLabel", "TEdit", "TMemo", "TButton", "TCheckBox",
        "TRadioButton", "TListBox", "TComboBox", "TScrollBar", "TGroupBox", "TRadioGroup",
        "TPanel"}},
      {"Additional",
       {"TBitBtn", "TSpeedButton", "TMaskEdit", "TStringGrid", "TImage", "TShape", "TBevel",
        "TScrollBox", "TSplitter"}},
      {"Win32",
       {"TTabControl", "TPageControl", "TImageList", "TRichEdit", "TTrackBar", "TProgressBar",
        "TUpDown", "THotKey", "TTreeView", "TListView", "THeaderControl", "TStatusBar",
        "TToolBar"}},
      {"System", {"TTimer", "TPaintBox", "TMediaPlayer", "TOleContainer", "TDdeClientConv"}},
      {"Internet", {}},
      {"Data Access", {"TDataSource", "TTable", "TQuery", "TDatabase", "TSession"}},
      {"Data Controls", {"TDBGrid", "TDBNavigator", "TDBText", "TDBEdit"}},
      {"Decision Cube", {}},
      {"QReport", {}},
      {"Dialogs",
       {"TOpenDialog", "TSaveDialog", "TFontDialog", "TColorDialog", "TPrintDialog",
        "TFindDialog"}},
      {"Win 3.1", {}},
      {"Samples", {}},
      {"ActiveX", {}},
  };
  // Index 8 is QReport's place in the list above, so Midas lands between Decision Cube and
  // QReport. Adding or removing a page before that point calls for a new index.
  if (delphi4) pages.insert(pages.begin() + 8, TPage{"Midas", {}});
  for (const auto& page : pages) {
    auto* sheet = new vcl::TTabSheet(this);
    sheet->SetCaption(page.caption);
    sheet->SetPageControl(palette_);
    // The selection arrow first, then a button per component.
    int x = 4;
    for (const char* component : page.components) {
      auto* button = new vcl::TSpeedButton(this);
      // Drops the leading T of the class name: "TButton" shows the hint "Button".
      button->SetHint(std::string(component).substr(1));
      button->SetFlat(true);
      button->SetParent(sheet);
      // The extra 30 leaves room for the arrow at 4 to 32: the first component starts at 34, the
      // second at 62.
      button->SetBounds(x + 30, 2, 28, 28);
      auto glyph = ComponentGlyph(component);
      button->SetGlyph(glyph.get());
      x += 28;
    }
    auto* arrow = new vcl::TSpeedButton(this);
    arrow->SetParent(sheet);
    arrow->SetBounds(4, 2, 28, 28);
    auto pointer = ComponentGlyph("");
    arrow->SetGlyph(pointer.get());
    arrow->SetDown(true);
    arrow->SetGroupIndex(1);
  }
  palette_->SetActivePageIndex(0);
}

// The window owns the new item, while parent only shows it. A caption of "-" makes a separator,
// and an empty click leaves the item without an action. The returned item can serve as the parent
// of further items.
vcl::TMenuItem* TAppBuilder::AddItem(vcl::TMenuItem* parent, const char* name, const char* caption,
                                     vcl::TNotifyEvent click) {
  auto* item = new vcl::TMenuItem(this);
  item->SetName(name);
  item->SetCaption(caption);
  item->OnClick = std::move(click);
  parent->Add(item);
  return item;
}

// An action returns true when it succeeded or had nothing to do. False opens an error box only if
// the IDE also has an error text; otherwise the failure passes silently. The verbs are asked for
// in both cases, after the action, since it may have changed the state they depend on.
void TAppBuilder::Command(const std::function<bool()>& action) {
  if (!action() && !ide_->LastError().empty())
    vcl::Application()->MessageBox(ide_->LastError(), ide_->Variant().Name,
                                   vcl::MB_OK | vcl::MB_ICONERROR);
  AskVerbs();
}

// Does nothing while the client gives no menu name, and nothing once the item exists, so repeated
// calls never add a second menu.
void TAppBuilder::CreateVcsMenu() {
  std::string name = ide_->VcsMenuName();
  if (name.empty() || vcsItem_) return;
  // Owned by the application, as the original IDE's item: add-ins look for it among the
  // application's components by its caption.
  vcsItem_ = new vcl::TMenuItem(vcl::Application());
  vcsItem_->SetName("VersionControlMenu");
  vcsItem_->SetCaption(name);
  vcsItem_->OnClick = [this](vcl::TObject*) { AskVerbs(); };
  // Inserting at the Help menu's own index pushes Help one place right and puts the new menu just
  // before it.
  mainMenu_->Items()->Insert(helpMenu_->MenuIndex(), vcsItem_);
}

void TAppBuilder::AskVerbs() {
  // Asked before the test for the menu item, so the client gets the call even when there is no
  // menu to fill.
  int count = ide_->VcsVerbCount();
  if (!vcsItem_) return;
  // The item may have been renamed and filled by the add-in; only the verb items are ours.
  for (auto* item : verbItems_)
    if (vcsItem_->IndexOf(item) >= 0) delete item;
  // Verb items still found in the menu were deleted above; pointers to items that had already left
  // it are just dropped, as they may no longer be valid.
  verbItems_.clear();
  ota::TIVCSClient* client = ide_->VcsClient();
  // Without a client the loop is skipped and the menu keeps no verb items.
  for (int i = 0; client && i < count; ++i) {
    auto* item = new vcl::TMenuItem(this);
    item->SetCaption(client->GetVerb(i));
    uint16_t state = client->GetVerbState(i);
    item->SetEnabled(state & ota::vsEnabled);
    item->SetChecked(state & ota::vsChecked);
    // Keeps the verb's index, not the client, which is fetched anew on the click. If it is gone by
    // then, the click only refreshes the menu.
    item->OnClick = [this, i](vcl::TObject*) {
      if (auto* c = ide_->VcsClient()) c->ExecuteVerb(i);
      AskVerbs();
    };
    vcsItem_->Add(item);
    // Recorded so that the next refresh removes these items and leaves those an add-in put there.
    verbItems_.push_back(item);
  }
}

// For a project "C:\work\App.dpr" the caption is the variant's name followed by " - App"; without
// a project it is the name alone. The Reopen submenu is not touched here but in
// RememberClosedFile.
void TAppBuilder::UpdateState() {
  std::string project = ide_->ProjectName();
  SetCaption(
      ide_->Variant().Name +
      (project.empty() ? "" : " - " + rtl::ChangeFileExt(rtl::ExtractFileName(project), "")));
  lockItem_->SetChecked(ide_->ControlsLocked());
}

// Keeps the most recently closed file first and each file once. Closing a file again moves it to
// the front, and a ninth distinct file pushes out the oldest.
void TAppBuilder::RememberClosedFile(const std::string& fileName) {
  std::erase_if(closedFiles_, [&](const std::string& f) { return rtl::SameFileName(f, fileName); });
  closedFiles_.insert(closedFiles_.begin(), fileName);
  if (closedFiles_.size() > 8) closedFiles_.resize(8);
  RebuildReopenMenu();
}

// Rebuilds the submenu from scratch. The loop relies on a deleted item leaving its parent, which
// brings Count down to zero.
void TAppBuilder::RebuildReopenMenu() {
  while (reopenItem_->Count() > 0) delete reopenItem_->Items(0);
  for (const auto& file : closedFiles_) {
    auto* item = new vcl::TMenuItem(this);
    item->SetCaption(file);
    // Holds its own copy of the name, as closedFiles_ may be reordered or cut before the click.
    item->OnClick = [this, file](vcl::TObject*) {
      Command([this, file] { return ide_->OpenFile(file) != nullptr; });
    };
    reopenItem_->Add(item);
  }
  reopenItem_->SetEnabled(!closedFiles_.empty());
}

void TAppBuilder::DoClose(vcl::TCloseAction& Action) {
  // The inherited call runs first because the form's close handler can change Action there; caNone
  // means the close was refused. Any other outcome, even hiding, ends the whole application.
  vcl::TForm::DoClose(Action);
  if (Action != vcl::caNone) vcl::Application()->Terminate();
}

}  // namespace hostide
