/*
 * Lets the user name a SourceSafe project by typing, by completion or from a list, and leaves the
 * choice in ProjectPath. Paths are kept without the leading "$", which is put back for database
 * lookups. A changed text runs ValidatePath, whose verdict lives in the OK button's enabled state;
 * DropDown reads it there to choose between subprojects and recent projects. Keys start a timer
 * that leads to AutoComplete. The recent list is read in RestorePlacement, extended in OkClick and
 * written in SavePlacement.
 */
#include "addin/viewers/TFrmExploreProj.h"

#include "addin/sourcesafe/QRVPaths.h"
#include "rtl/Exception.h"
#include "rtl/Strings.h"

namespace qrv {

RTL_DEFINE_CLASS(TFrmExploreProj, TQRVForm)

namespace {

constexpr int kMargin = 8;
constexpr int kComboWidth = 260;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;

// Characters, as the edit field's caret counts them.
int CharCount(const std::string& Text) {
  int count = 0;
  // Counts the bytes that begin a UTF-8 character and passes over continuation bytes (10xxxxxx):
  // "Zoë" has 4 bytes and counts 3.
  for (char c : Text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

}  // namespace

TFrmExploreProj::TFrmExploreProj(vcl::TComponent* AOwner,
                                 ssapi::ComPtr<ssapi::IVSSDatabase> Database)
    : TQRVForm(AOwner),
      database_(std::move(Database)),
      recentProjects_(std::make_unique<rtl::TStringList>()) {
  SetName("FrmExploreProj");
  SetCaption("Explore Project");
  SetBorderStyle(vcl::bsDialog);
  SetBorderIcons({vcl::biSystemMenu});
  SetPosition(vcl::poScreenCenter);
  // Three margins: left of the combo box, between it and the buttons, and right of them, so 260 +
  // 75 + 24 = 359.
  SetClientWidth(kComboWidth + kButtonWidth + 3 * kMargin);

  lblProjectName = new vcl::TLabel(this);
  lblProjectName->SetName("lblProjectName");
  lblProjectName->SetParent(this);
  lblProjectName->SetCaption("&Project name:");
  lblProjectName->SetBounds(kMargin, kMargin, kComboWidth, 13);

  cboxProjectName = new vcl::TComboBox(this);
  cboxProjectName->SetName("cboxProjectName");
  cboxProjectName->SetParent(this);
  cboxProjectName->SetBounds(kMargin, kMargin + 16, kComboWidth, 21);
  cboxProjectName->SetDropDownCount(12);
  cboxProjectName->OnChange = [this](rtl::TObject*) { ValidatePath(); };
  cboxProjectName->OnDropDown = [this](rtl::TObject*) { DropDown(); };
  cboxProjectName->OnKeyDown = [this](rtl::TObject*, vcl::WORD& Key, vcl::TShiftState) {
    ProjectNameKeyDown(Key);
  };
  lblProjectName->SetFocusControl(cboxProjectName);

  const int buttonLeft = kComboWidth + 2 * kMargin;
  btnOK = new vcl::TButton(this);
  btnOK->SetName("btnOK");
  btnOK->SetParent(this);
  btnOK->SetCaption("OK");
  btnOK->SetBounds(buttonLeft, kMargin, kButtonWidth, kButtonHeight);
  btnOK->SetDefault(true);
  // Stays disabled until ValidatePath finds a project under the typed path.
  btnOK->SetEnabled(false);
  btnOK->OnClick = [this](rtl::TObject*) { OkClick(); };

  btnCancel = new vcl::TButton(this);
  btnCancel->SetName("btnCancel");
  btnCancel->SetParent(this);
  btnCancel->SetCaption("Cancel");
  btnCancel->SetBounds(buttonLeft, kMargin + kButtonHeight + 6, kButtonWidth, kButtonHeight);
  btnCancel->SetCancel(true);
  // Cancel closes the dialog by its modal result alone; OK has none here, because OkClick must
  // store the path before it sets mrOk.
  btnCancel->SetModalResult(vcl::mrCancel);
  SetClientHeight(kMargin + 2 * kButtonHeight + 6 + kMargin);

  timAutoComplete = new vcl::TTimer(this);
  timAutoComplete->SetName("timAutoComplete");
  timAutoComplete->SetEnabled(false);
  timAutoComplete->SetInterval(AutoCompleteDelayMs);
  timAutoComplete->OnTimer = [this](rtl::TObject*) { TimerFired(); };

  SetActiveControl(cboxProjectName);
  AfterConstruction();
}

TFrmExploreProj::~TFrmExploreProj() = default;

void TFrmExploreProj::RestorePlacement() {
  TQRVForm::RestorePlacement();
  recentProjects_->SetCommaText(WindowSettings->ReadFormString(*this, OpenedProjectsValueName, ""));
  LoadRecentProjects();
}

// OkClick appends new projects at the end, so deleting from index 0 drops the ones added longest
// ago.
void TFrmExploreProj::SavePlacement() {
  while (recentProjects_->Count() > MaxRecentProjects) recentProjects_->Delete(0);
  WindowSettings->WriteFormString(*this, OpenedProjectsValueName, recentProjects_->CommaText());
  TQRVForm::SavePlacement();
}

void TFrmExploreProj::SetEntries(const rtl::TStrings& Entries) {
  // Emptying the list empties the edit field too: the typed text stays what it was.
  const std::string text = cboxProjectName->Text();
  const int selStart = cboxProjectName->SelStart();
  const int selLength = cboxProjectName->SelLength();
  cboxProjectName->Items()->Assign(Entries);
  if (cboxProjectName->Text() != text) {
    // The text goes in first, since setting it resets the caret and selection restored after it.
    cboxProjectName->SetText(text);
    cboxProjectName->SetSelStart(selStart);
    cboxProjectName->SetSelLength(selLength);
  }
}

void TFrmExploreProj::LoadRecentProjects() { SetEntries(*recentProjects_); }

void TFrmExploreProj::SetPath(const std::string& Path) {
  ProjectPath = StripDollar(Path);
  cboxProjectName->SetText(ProjectPath);
  // Called outright, so the OK button is right whether or not setting the text raises OnChange.
  ValidatePath();
}

void TFrmExploreProj::ValidatePath() {
  // Stays false when the lookup throws, which turns OK off; a path that names a file is refused by
  // the type test.
  bool project = false;
  const std::string path = StripDollar(cboxProjectName->Text());
  try {
    // An empty text would name the root by accident; the root is "/".
    project =
        !path.empty() && database_->VSSItem("$" + path, false)->Type() == ssapi::VSSITEM_PROJECT;
  } catch (const rtl::Exception&) {
    // No such item, or a text SourceSafe cannot read as a path: nothing to explore.
  }
  btnOK->SetEnabled(project);
}

void TFrmExploreProj::DropDown() {
  if (btnOK->Enabled())
    ListSubprojects();
  else
    LoadRecentProjects();
}

void TFrmExploreProj::ListSubprojects() {
  rtl::TStringList entries;
  try {
    // Passing false leaves deleted items out of both the lookup and the listing.
    ssapi::ComPtr<ssapi::IVSSItems> children =
        database_->VSSItem("$" + StripDollar(cboxProjectName->Text()), false)->Items(false);
    const int count = children->Count();
    // SourceSafe collections count from 1, so the last index is count itself.
    for (int i = 1; i <= count; ++i) {
      ssapi::ComPtr<ssapi::IVSSItem> child = children->Item(i);
      if (child->Type() == ssapi::VSSITEM_PROJECT) entries.Add(StripDollar(child->Spec()));
    }
  } catch (const rtl::Exception&) {
    LoadRecentProjects();
    return;
  }
  // The combo box is filled after the whole loop has succeeded; a failure halfway shows the recent
  // projects, not a partial list.
  SetEntries(entries);
}

void TFrmExploreProj::ProjectNameKeyDown(vcl::WORD Key) {
  // Switching the timer off and on restarts its interval, so completion waits for a pause after
  // the last key. Backspace and Delete leave it off; otherwise the letters just removed would be
  // filled in again.
  timAutoComplete->SetEnabled(false);
  if (Key != vcl::VK_BACK && Key != vcl::VK_DELETE) timAutoComplete->SetEnabled(true);
}

void TFrmExploreProj::TimerFired() {
  try {
    AutoComplete();
  } catch (...) {
    // The timer would go on firing at each interval, so it is stopped on this path too before the
    // exception travels on.
    timAutoComplete->SetEnabled(false);
    throw;
  }
  timAutoComplete->SetEnabled(false);
}

void TFrmExploreProj::AutoComplete() {
  const std::string text = cboxProjectName->Text();
  const int caret = cboxProjectName->SelStart();
  // Completes only with the caret behind the last character. After a completion the caret stands
  // before the selected tail, so a second run without new typing ends here.
  if (caret != CharCount(text)) return;
  const std::string folder = ExtractVSSFolder(text);
  const std::string partial = rtl::AnsiUpperCase(ExtractVSSName(text));
  std::string match;
  try {
    ssapi::ComPtr<ssapi::IVSSItems> children =
        database_->VSSItem("$" + StripDollar(folder), false)->Items(false);
    const int count = children->Count();
    for (int i = 1; i <= count && match.empty(); ++i) {
      ssapi::ComPtr<ssapi::IVSSItem> child = children->Item(i);
      if (child->Type() != ssapi::VSSITEM_PROJECT) continue;
      const std::string name = child->Name();
      // Tests for a prefix without regard to case, and the first matching project wins. An empty
      // partial name matches the first project in the folder.
      if (rtl::AnsiUpperCase(name).rfind(partial, 0) == 0) match = name;
    }
  } catch (const rtl::Exception&) {
    return;  // nothing to complete from
  }
  if (match.empty()) return;
  // The typed part takes the database's spelling and the added part is selected, so the next
  // character typed replaces it. With folder "/Tools/", typed "ed" and match "Editor", the text
  // becomes "/Tools/Editor", the caret stays at 9 and the 13 - 9 = 4 characters "itor" are
  // selected.
  cboxProjectName->SetText(folder + match);
  cboxProjectName->SetSelStart(caret);
  cboxProjectName->SetSelLength(CharCount(folder + match) - caret);
  ValidatePath();
}

void TFrmExploreProj::OkClick() {
  LoadRecentProjects();
  ProjectPath = StripDollar(cboxProjectName->Text());
  bool known = false;
  // Paths that differ in case alone count as the same project; a known one keeps its place in the
  // list and is not moved to the end.
  for (int i = 0; i < recentProjects_->Count() && !known; ++i)
    known = rtl::AnsiSameText((*recentProjects_)[i], ProjectPath);
  if (!known) recentProjects_->Add(ProjectPath);
  LoadRecentProjects();
  SetModalResult(vcl::mrOk);
}

}  // namespace qrv
