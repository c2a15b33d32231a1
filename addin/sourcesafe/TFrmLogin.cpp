/*
 * Builds the login form and opens a SourceSafe database with what the user enters. Prepare has to
 * run before the form is shown, as it fills the database list from regVSS_ and selects an entry.
 * Changes of the selection are followed by ShowSelectedPath, which keeps SelectedIni in step with
 * the list. OkClick opens that path and sets the modal result only on success, while BrowseClick
 * can add a database to both regVSS_ and the list. DoShow and DoHide carry the save box's state
 * from one showing to the next.
 */
#include "addin/sourcesafe/TFrmLogin.h"

#include <exception>

#include "addin/core/Globals.h"
#include "addin/settings/TQRVRegFactory.h"
#include "addin/sourcesafe/QRVUtils.h"
#include "rtl/Paths.h"
#include "rtl/Strings.h"
#include "ssapi/Activation.h"
#include "vcl/Graphics.h"

namespace qrv {

RTL_DEFINE_CLASS(TFrmLogin, TQRVForm)

namespace {

constexpr int kLabelLeft = 8;
constexpr int kBoxLeft = 84;
constexpr int kBoxWidth = 236;
constexpr int kRowHeight = 28;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;

template <class T>
T* Make(TFrmLogin* form, const char* name) {
  auto* control = new T(form);
  control->SetName(name);
  control->SetParent(form);
  return control;
}

vcl::TLabel* MakeLabel(TFrmLogin* form, const char* name, const char* caption, int row,
                       vcl::TWinControl* focus) {
  auto* label = Make<vcl::TLabel>(form, name);
  label->SetCaption(caption);
  label->SetLeft(kLabelLeft);
  // The extra 3 pixels line the text up with the taller box beside it: row 2 gives 12 + 56 + 3 =
  // 71, next to a box at 68.
  label->SetTop(12 + row * kRowHeight + 3);
  // Gives the caption's access key a target: Alt+U on "&Username:" moves the focus to the user
  // box.
  label->SetFocusControl(focus);
  return label;
}

vcl::TButton* MakeButton(TFrmLogin* form, const char* name, const char* caption, int left,
                         int top) {
  auto* button = Make<vcl::TButton>(form, name);
  button->SetCaption(caption);
  button->SetBounds(left, top, kButtonWidth, kButtonHeight);
  return button;
}

}  // namespace

TFrmLogin::TFrmLogin(vcl::TComponent* AOwner)
    : TQRVForm(AOwner), regVSS_(QRVRegFactory()->CreateRegVSS()) {
  SetName("FrmLogin");
  SetCaption("Login");
  SetBorderStyle(vcl::bsDialog);
  SetBorderIcons({vcl::biSystemMenu});
  SetPosition(vcl::poScreenCenter);
  SetClientWidth(kBoxLeft + kBoxWidth + kLabelLeft);

  edUser = Make<vcl::TEdit>(this, "edUser");
  edUser->SetBounds(kBoxLeft, 12, kBoxWidth, 21);
  lblUser = MakeLabel(this, "lblUser", "&Username:", 0, edUser);

  edPassword = Make<vcl::TEdit>(this, "edPassword");
  edPassword->SetBounds(kBoxLeft, 12 + kRowHeight, kBoxWidth, 21);
  edPassword->SetPasswordChar(U'*');
  lblPassword = MakeLabel(this, "lblPassword", "&Password:", 1, edPassword);

  cboxDataBases = Make<vcl::TComboBox>(this, "cboxDataBases");
  cboxDataBases->SetStyle(vcl::csDropDownList);
  cboxDataBases->SetBounds(kBoxLeft, 12 + 2 * kRowHeight, kBoxWidth, 21);
  cboxDataBases->SetHint("Name of the database you want to log into");
  cboxDataBases->OnChange = [this](rtl::TObject*) { DataBaseChanged(); };
  lblDataBases = MakeLabel(this, "lblDataBases", "&Database:", 2, cboxDataBases);

  edSrcsafePath = Make<vcl::TEdit>(this, "edSrcsafePath");
  edSrcsafePath->SetBounds(kBoxLeft, 12 + 3 * kRowHeight, kBoxWidth, 21);
  edSrcsafePath->SetReadOnly(true);
  edSrcsafePath->SetColor(vcl::clBtnFace);
  edSrcsafePath->SetTabStop(false);
  edSrcsafePath->SetHint("Path to the database ini file");
  // The path box shows the whole path only while it has the focus, so both entering and leaving
  // must set its text again.
  edSrcsafePath->OnEnter = [this](rtl::TObject*) { ShowSelectedPath(); };
  edSrcsafePath->OnExit = [this](rtl::TObject*) { ShowSelectedPath(); };
  lblSrcsafePath = MakeLabel(this, "lblSrcsafePath", "Pa&th:", 3, edSrcsafePath);

  chkbSavePassword = Make<vcl::TCheckBox>(this, "chkbSavePassword");
  chkbSavePassword->SetCaption("&Save password");
  chkbSavePassword->SetBounds(kBoxLeft, 12 + 4 * kRowHeight, kBoxWidth, 17);
  chkbSavePassword->SetChecked(true);
  chkbSavePassword->SetHint("Save the username and password for auto logon");

  const int buttonTop = 12 + 5 * kRowHeight + 4;
  ButtonBrowse = MakeButton(this, "ButtonBrowse", "&Browse...", kLabelLeft, buttonTop);
  ButtonBrowse->SetHint("Select another database");
  ButtonBrowse->OnClick = [this](rtl::TObject*) { BrowseClick(); };
  const int right = kBoxLeft + kBoxWidth;
  // The buttons are placed back from the boxes' right edge at 320: Cancel starts at 245, and OK at
  // 320 - 150 - 6 = 164.
  btnOK = MakeButton(this, "btnOK", "OK", right - 2 * kButtonWidth - 6, buttonTop);
  btnOK->SetDefault(true);
  // No modal result is set on the button, because OkClick may fail and must then leave the dialog
  // open.
  btnOK->OnClick = [this](rtl::TObject*) { OkClick(); };
  btnCancel = MakeButton(this, "btnCancel", "Cancel", right - kButtonWidth, buttonTop);
  btnCancel->SetCancel(true);
  btnCancel->SetModalResult(vcl::mrCancel);

  sbarLoginStatus = Make<vcl::TStatusBar>(this, "sbarLoginStatus");
  sbarLoginStatus->SetSimplePanel(true);
  sbarLoginStatus->SetAlign(vcl::alBottom);
  // Has to wait until the status bar exists, since its height is part of the sum: 156 + 25 + 10
  // plus the bar.
  SetClientHeight(buttonTop + kButtonHeight + 10 + sbarLoginStatus->Height());

  opendSrcSafe = new vcl::TOpenDialog(this);
  opendSrcSafe->SetName("opendSrcSafe");
  opendSrcSafe->SetFileName("srcsafe.ini");
  opendSrcSafe->SetFilter("Source Safe DataBases (srcsafe.ini)|srcsafe.ini");
  // ofNoChangeDir keeps browsing from changing the current directory, which belongs to the whole
  // process and not just to this dialog.
  opendSrcSafe->SetOptions(
      {vcl::ofHideReadOnly, vcl::ofPathMustExist, vcl::ofFileMustExist, vcl::ofNoChangeDir});

  AfterConstruction();
}

TFrmLogin::~TFrmLogin() = default;

void TFrmLogin::Prepare(const std::string& User, const std::string& IniPath) {
  RequestedIni = IniPath;
  edUser->SetText(User);
  edPassword->SetText("");
  rtl::TStrings* names = cboxDataBases->Items();
  names->Clear();
  regVSS_->GetDatabaseNames(*names);
  int selected = -1;
  // Stops at the first match, so when two names share one ini file the earlier one is selected.
  // Paths are compared without regard to case.
  for (int i = 0; i < names->Count() && selected < 0; ++i)
    if (rtl::AnsiSameText(regVSS_->GetDatabaseIni((*names)[i]), IniPath)) selected = i;
  if (selected < 0) selected = names->IndexOf(regVSS_->GetCurrentDatabase());
  // With an empty list the index stays -1, which clears the selection and makes ShowSelectedPath
  // leave SelectedIni empty.
  if (selected < 0 && names->Count() > 0) selected = 0;
  cboxDataBases->SetItemIndex(selected);
  ShowSelectedPath();
  SetActiveControl(User.empty() ? edUser : edPassword);
}

void TFrmLogin::DoShow() {
  // Replaces the checked state set by the constructor; the box is also checked when no value has
  // been stored yet.
  chkbSavePassword->SetChecked(WindowSettings->ReadFormInteger(*this, SavePassValueName, 1) != 0);
  TQRVForm::DoShow();
}

void TFrmLogin::DoHide() {
  // Runs however the dialog was closed, so the box's state is kept after Cancel too.
  WindowSettings->WriteFormInteger(*this, SavePassValueName, chkbSavePassword->Checked() ? 1 : 0);
  TQRVForm::DoHide();
}

void TFrmLogin::DataBaseChanged() { ShowSelectedPath(); }

void TFrmLogin::ShowSelectedPath() {
  const int index = cboxDataBases->ItemIndex();
  SelectedIni =
      index < 0 ? std::string() : regVSS_->GetDatabaseIni(cboxDataBases->Items()->Strings(index));
  if (edSrcsafePath->Focused() || ActiveControl() == edSrcsafePath) {
    edSrcsafePath->SetText(SelectedIni);
    return;
  }
  // An off-screen canvas with the box's font does the measuring. The width can come from edUser
  // because both boxes are kBoxWidth wide.
  vcl::TBitmap measure;
  measure.Canvas()->Font()->Assign(edSrcsafePath->Font());
  // The box's frame and margins take a few pixels of its width.
  edSrcsafePath->SetText(MinimizePath(SelectedIni, *measure.Canvas(), edUser->Width() - 8));
}

void TFrmLogin::OkClick() {
  TWaitCursor wait;
  ssapi::ComPtr<ssapi::IVSSDatabase> database;
  try {
    database = ssapi::CreateVSSDatabase();
    database->Open(SelectedIni, edUser->Text(), edPassword->Text());
    // Reached only if Open did not throw. Should storing the current database throw afterwards,
    // the handlers clear Database again and the dialog stays open, although UserName and Password
    // already hold the new values.
    UserName = edUser->Text();
    Password = edPassword->Text();
    Database = database;
    SavePassword = chkbSavePassword->Checked();
    regVSS_->SetCurrentDatabase(cboxDataBases->Text());
    SetModalResult(vcl::mrOk);
  } catch (const ssapi::EOleSysError& e) {
    // Drops a database kept from an earlier OK, so a failed login does not leave the old one in
    // place.
    Database = nullptr;
    sbarLoginStatus->SetSimpleText(e.ErrorCode() == ssapi::DISP_E_OVERFLOW ? "Password too long"
                                                                           : e.Message());
  } catch (const rtl::Exception& e) {
    Database = nullptr;
    sbarLoginStatus->SetSimpleText(e.Message());
  }
}

void TFrmLogin::BrowseClick() {
  if (!opendSrcSafe->Execute()) return;
  const std::string iniPath = opendSrcSafe->FileName();
  rtl::TStrings* names = cboxDataBases->Items();
  int index = -1;
  for (int i = 0; i < names->Count() && index < 0; ++i)
    if (rtl::AnsiSameText(regVSS_->GetDatabaseIni((*names)[i]), iniPath)) index = i;
  if (index < 0) {
    // Proposes the name of the folder that holds the ini file: "D:\VSS\Team\srcsafe.ini" gives
    // "Team".
    std::string name = rtl::ExtractFileName(rtl::ExtractFileDir(iniPath));
    if (vcl::InputQuery("New Database", "Please enter a name for the new database", name)) {
      regVSS_->AddDatabase(name, iniPath);
      // The list may already contain the name; that entry is then reused and no second one is
      // added. If the user cancels the question, the index stays -1 and the selection is left
      // alone.
      index = names->IndexOf(name);
      if (index < 0) index = names->Add(name);
    }
  }
  if (index >= 0) {
    cboxDataBases->SetItemIndex(index);
    ShowSelectedPath();
  }
  SetActiveControl(edUser);
}

std::string MinimizePath(const std::string& Path, vcl::TCanvas& Canvas, int Width) {
  if (Canvas.TextWidth(Path) <= Width) return Path;
  const std::string name = rtl::ExtractFileName(Path);
  std::string drive = rtl::ExtractFileDrive(Path);
  // The part between drive and file name, with its backslashes at both ends:
  // "C:\VSS\Common\srcsafe.ini" gives "\VSS\Common\".
  std::string folders = Path.substr(drive.size(), Path.size() - drive.size() - name.size());
  // Drop the leading folders one at a time: "\VSS\Common\" -> "\Common\" -> "\".
  while (!folders.empty()) {
    // Searching from position 1 skips the leading backslash, so each pass removes exactly one
    // folder and keeps the backslash before the next.
    const std::size_t next = folders.find('\\', 1);
    folders = next == std::string::npos ? std::string() : folders.substr(next);
    std::string candidate =
        drive + "\\..." + (folders.empty() ? std::string("\\") : folders) + name;
    // Once a single backslash is left there is nothing more to drop, so the candidate is returned
    // even if it is wider than Width. In the example this is "C:\...\srcsafe.ini".
    if (Canvas.TextWidth(candidate) <= Width || folders.size() <= 1) return candidate;
  }
  // Reached only when nothing stood between the drive and the file name to begin with, as the loop
  // otherwise returns by itself.
  return drive + "\\...\\" + name;
}

}  // namespace qrv
