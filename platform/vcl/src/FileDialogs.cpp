/*
 * Builds the open, save, colour and folder dialogs as ordinary forms, run through the shared modal
 * machinery. An Execute call or SelectDirectory creates a form on the stack, fills it with
 * controls and reads the result once the run ends with mrOk. In the file dialog, Navigate sets the
 * folder and Fill lists it, while Accept checks the typed names and writes them straight into the
 * TOpenDialog that started the run. The colour and folder dialogs hand their value back only after
 * OK, so a cancelled dialog leaves the caller's data as it was.
 */
#include <algorithm>

#include "DialogControls.h"
#include "rtl/Paths.h"
#include "rtl/Strings.h"
#include "vcl/Dialogs.h"
#include "vcl/Interaction.h"
#include "vcl/StdCtrls.h"
#include "win/Drives.h"
#include "win/Files.h"

namespace vcl {

RTL_DEFINE_CLASS(TOpenDialog, TCommonDialog)
RTL_DEFINE_CLASS(TSaveDialog, TOpenDialog)
RTL_DEFINE_CLASS(TColorDialog, TCommonDialog)

namespace {

constexpr int kFileNameID = 1152;  // the file name box of the original's dialogs

struct TFilterEntry {
  std::string Description;
  std::vector<std::string> Masks;
};

// Splits the filter text at each bar and reads the parts in pairs, a description followed by its
// masks. "Text|*.txt;*.log" gives one entry, "Text", with the masks "*.txt" and "*.log". The
// result always holds at least one entry, which Setup and Fill rely on when they index it.
std::vector<TFilterEntry> ParseFilter(const std::string& Filter) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : Filter) {
    if (c == '|') {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  parts.push_back(cur);
  std::vector<TFilterEntry> out;
  // A last description without masks has no partner and is dropped. An empty filter gives a single
  // empty part, so this loop does not run and the entry for all files is used.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    TFilterEntry e{parts[i], {}};
    std::string m;
    // The added semicolon makes the last mask end like the others, so no separate step is needed
    // after the loop.
    for (char c : parts[i + 1] + ";") {
      if (c == ';') {
        std::string t = rtl::Trim(m);
        if (!t.empty()) e.Masks.push_back(t);
        m.clear();
      } else {
        m += c;
      }
    }
    out.push_back(e);
  }
  if (out.empty()) out.push_back({"All files (*.*)", {"*.*"}});
  return out;
}

// A full path with the existing part spelled as on disk (the file system ignores case).
std::string TruePath(const std::string& Path) {
  std::string expanded = win::ExpandWindowsPath(Path);
  // When the conversion throws, the expanded path is returned as it stands, so a caller can still
  // show it or test whether it exists.
  try {
    return win::ToWindowsPath(win::ToHostPath(expanded));
  } catch (const rtl::Exception&) {
    return expanded;
  }
}

bool HasWildcards(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

// Names in a file name box: one plain name, or several in double quotes.
std::vector<std::string> SplitNames(const std::string& Text) {
  std::vector<std::string> out;
  if (Text.find('"') == std::string::npos) {
    out.push_back(rtl::Trim(Text));
    return out;
  }
  std::string cur;
  bool in = false;
  // Only text inside quotes is collected, so the blanks between names fall away: "a.txt" "b.txt"
  // in quotes gives two names. An empty pair of quotes adds nothing.
  for (char c : Text) {
    if (c == '"') {
      if (in && !cur.empty()) out.push_back(cur);
      cur.clear();
      in = !in;
    } else if (in) {
      cur += c;
    }
  }
  return out;
}

// The form is both owner and parent, so it deletes the label along with its other components. The
// fixed width of 90 suits the file dialog; the folder dialog widens its prompt afterwards.
TLabel* AddLabel(TForm* Form, const std::string& Name, const std::string& Caption, int X, int Y) {
  auto* l = new TLabel(Form);
  l->SetName(Name);
  l->SetParent(Form);
  l->SetBounds(X, Y, 90, 13);
  l->SetCaption(Caption);
  return l;
}

TButton* AddButton(TForm* Form, const std::string& Name, const std::string& Caption, int ID,
                   TRect Bounds) {
  auto* b = new TButton(Form);
  b->SetName(Name);
  b->SetParent(Form);
  b->SetCaption(Caption);
  b->SetControlID(ID);
  b->SetBoundsRect(Bounds);
  return b;
}

}  // namespace

// ---- File open and save ----------------------------------------------------------------------

class TFileDialogForm : public TForm {
  RTL_DECLARE_CLASS(TFileDialogForm)
 public:
  explicit TFileDialogForm(TComponent* AOwner = nullptr) : TForm(AOwner) {}
  void Setup(TOpenDialog* Dialog);
  void Navigate(const std::string& Folder);
  std::string Folder() const { return folder_; }

 private:
  void Fill();
  void ListChanged();
  void ListActivated();
  void Accept();
  int Ask(const std::string& Text, UINT Flags) {
    return Application()->MessageBox(Text, Caption(), Flags);
  }

  // Not owned. Accept writes the chosen files, name and filter index into it, and only after every
  // name has passed.
  TOpenDialog* dialog_ = nullptr;
  // Held without a trailing backslash except for a drive root such as "C:\", so add one with
  // IncludeTrailingBackslash before appending a name.
  std::string folder_;
  std::vector<TFilterEntry> filters_;
  // Wildcards typed into the name box. While this is not empty it replaces the masks of the chosen
  // filter, also after a change of folder; picking a filter clears it.
  std::vector<std::string> customMasks_;
  TEdit* folderEdit_ = nullptr;
  TDialogList* list_ = nullptr;
  TEdit* nameEdit_ = nullptr;
  TDialogChoice* filterBox_ = nullptr;
  // Runs parallel to the items of list_: entry i tells whether item i is a folder. Fill must add
  // to both in step, since the list handlers index one with positions from the other.
  std::vector<bool> isFolder_;
};

RTL_DEFINE_CLASS(TFileDialogForm, TForm)

void TFileDialogForm::Setup(TOpenDialog* Dialog) {
  dialog_ = Dialog;
  bool save = Dialog->IsSaveDialog();
  SetName("FileDialog");
  SetCaption(!Dialog->Title().empty() ? Dialog->Title() : save ? "Save As" : "Open");
  SetBorderStyle(Dialog->Options().Contains(ofEnableSizing) ? bsSizeable : bsDialog);
  SetBorderIcons({biSystemMenu});
  SetPosition(poScreenCenter);
  SetClientWidth(430);
  SetClientHeight(280);
  AddLabel(this, "FolderLabel", save ? "Save &in:" : "Look &in:", 8, 11);
  folderEdit_ = new TEdit(this);
  folderEdit_->SetName("FolderEdit");
  folderEdit_->SetParent(this);
  folderEdit_->SetReadOnly(true);
  folderEdit_->SetTabStop(false);
  folderEdit_->SetBounds(100, 8, 322, 21);
  list_ = new TDialogList(this);
  list_->SetName("FileList");
  list_->SetParent(this);
  list_->SetBounds(8, 36, 414, 170);
  list_->SetMultiSelect(Dialog->Options().Contains(ofAllowMultiSelect));
  list_->OnChange = [this](TObject*) { ListChanged(); };
  list_->OnActivate = [this](TObject*) { ListActivated(); };
  auto* nameLabel = AddLabel(this, "FileNameLabel", "File &name:", 8, 219);
  nameEdit_ = new TEdit(this);
  nameEdit_->SetName("FileNameEdit");
  nameEdit_->SetParent(this);
  nameEdit_->SetControlID(kFileNameID);
  nameEdit_->SetBounds(100, 216, 230, 21);
  nameLabel->SetFocusControl(nameEdit_);
  auto* filterLabel =
      AddLabel(this, "FilterLabel", save ? "Save as &type:" : "Files of &type:", 8, 249);
  filterBox_ = new TDialogChoice(this);
  filterBox_->SetName("FilterBox");
  filterBox_->SetParent(this);
  filterBox_->SetBounds(100, 246, 230, 21);
  filterLabel->SetFocusControl(filterBox_);
  // Filters and filter box must be ready before Navigate is called below, because Navigate runs
  // Fill, which reads both.
  filters_ = ParseFilter(Dialog->Filter());
  std::vector<std::string> names;
  for (const auto& f : filters_) names.push_back(f.Description);
  filterBox_->SetItems(names);
  // FilterIndex counts from 1 and the box from 0, so 1 selects item 0. An index of 0 or one past
  // the end is pulled into range; there is at least one name, so the upper bound is never below
  // zero.
  filterBox_->SetItemIndex(
      std::clamp(Dialog->FilterIndex() - 1, 0, static_cast<int>(names.size()) - 1));
  // Attached after the first index is set, so that setting it cannot run Fill while folder_ is
  // still empty.
  filterBox_->OnChange = [this](TObject*) {
    customMasks_.clear();
    Fill();
  };
  auto* ok = AddButton(this, "OK", save ? "&Save" : "&Open", IDOK, Bounds(347, 214, 75, 25));
  ok->SetDefault(true);
  // This button gets no modal result of its own. Accept sets mrOk once the names pass, so a
  // refused name leaves the dialog open.
  ok->OnClick = [this](TObject*) { Accept(); };
  auto* cancel = AddButton(this, "Cancel", "Cancel", IDCANCEL, Bounds(347, 244, 75, 25));
  cancel->SetCancel(true);
  cancel->SetModalResult(mrCancel);
  for (TControl* c : std::vector<TControl*>{folderEdit_, list_}) c->SetAlign(alNone);

  // The starting folder is the initial directory if it exists, then the folder of the preset file
  // name, then the current directory.
  std::string start = Dialog->InitialDir();
  std::string fileDir = rtl::ExtractFileDir(Dialog->FileName());
  if (start.empty() || !win::DirectoryExists(start))
    start = !fileDir.empty() && win::DirectoryExists(fileDir) ? fileDir : win::GetCurrentDir();
  nameEdit_->SetText(rtl::ExtractFileName(Dialog->FileName()));
  Navigate(start);
  // The form is not showing yet, so this only records the active control; the keyboard focus
  // follows when the form becomes visible.
  SetActiveControl(nameEdit_);
}

void TFileDialogForm::Navigate(const std::string& Folder) {
  folder_ = rtl::ExcludeTrailingBackslash(TruePath(Folder));
  // Stripping the backslash turns "C:\" into "C:", which on Windows means the current directory of
  // that drive and not its root, so the backslash is put back.
  if (folder_.size() == 2 && folder_[1] == ':') folder_ += '\\';
  folderEdit_->SetText(folder_);
  Fill();
}

void TFileDialogForm::Fill() {
  std::vector<std::string> items;
  isFolder_.clear();
  std::string base = rtl::IncludeTrailingBackslash(folder_);
  // A folder that is its own parent, or a path of three characters or fewer such as "C:\", has
  // nothing above it and gets no entry for going up.
  if (rtl::ExtractFileDir(folder_) != folder_ && folder_.size() > 3) {
    items.push_back("..\\");
    isFolder_.push_back(true);
  }
  const std::vector<std::string>& masks =
      !customMasks_.empty()
          ? customMasks_
          : filters_[static_cast<std::size_t>(std::max(0, filterBox_->ItemIndex()))].Masks;
  // Matching files are held back here and appended after the loop, so that folders come first in
  // the list. The masks are tested on files only, which keeps folders reachable under any filter.
  std::vector<std::string> files;
  for (const win::TSearchRec& r : win::FindFiles(base + "*")) {
    if (r.Attr & win::FILE_ATTRIBUTE_DIRECTORY) {
      items.push_back(r.Name + "\\");
      isFolder_.push_back(true);
    } else if (std::any_of(masks.begin(), masks.end(),
                           [&](const std::string& m) { return win::MatchesWildcard(r.Name, m); })) {
      files.push_back(r.Name);
    }
  }
  for (auto& f : files) {
    items.push_back(f);
    isFolder_.push_back(false);
  }
  list_->SetItems(items);
}

void TFileDialogForm::ListChanged() {
  std::vector<int> selected = list_->SelectedIndexes();
  std::vector<std::string> names;
  for (int i : selected)
    if (!isFolder_[static_cast<std::size_t>(i)])
      names.push_back(list_->Items()[static_cast<std::size_t>(i)]);
  // Selecting nothing but folders leaves the name box alone, so a name already typed for saving
  // survives while the user looks around.
  if (names.empty()) return;
  if (names.size() == 1) {
    nameEdit_->SetText(names[0]);
  } else {
    std::string text;
    // Several names are written in the quoted form that SplitNames reads back, such as "a.txt"
    // "b.txt" with a blank between them.
    for (const auto& n : names) text += (text.empty() ? "\"" : " \"") + n + "\"";
    nameEdit_->SetText(text);
  }
}

void TFileDialogForm::ListActivated() {
  int i = list_->ItemIndex();
  if (i < 0) return;
  const std::string& item = list_->Items()[static_cast<std::size_t>(i)];
  if (isFolder_[static_cast<std::size_t>(i)]) {
    // Folder items carry a trailing backslash for display, which is removed before joining: in
    // "C:\Data" the item "Logs\" leads to "C:\Data\Logs".
    Navigate(item == "..\\"
                 ? rtl::ExtractFileDir(folder_)
                 : rtl::IncludeTrailingBackslash(folder_) + rtl::ExcludeTrailingBackslash(item));
    return;
  }
  nameEdit_->SetText(item);
  Accept();
}

void TFileDialogForm::Accept() {
  std::string text = rtl::Trim(nameEdit_->Text());
  if (text.empty()) return;
  TOpenOptions opts = dialog_->Options();
  bool save = dialog_->IsSaveDialog();
  std::vector<std::string> names = SplitNames(text);
  if (names.size() == 1 && HasWildcards(names[0])) {
    // A single name with wildcards acts as a filter and not as a file: typing *.log relists the
    // folder with that mask and keeps the dialog open.
    customMasks_ = {names[0]};
    Fill();
    return;
  }
  std::vector<std::string> paths;
  for (const std::string& name : names) {
    std::string path =
        rtl::IsAbsolutePath(name) ? name : rtl::IncludeTrailingBackslash(folder_) + name;
    path = TruePath(path);
    // A single name that is an existing folder is opened in the list, and the name box is emptied
    // for the next entry.
    if (names.size() == 1 && win::DirectoryExists(path)) {
      Navigate(path);
      nameEdit_->SetText("");
      return;
    }
    // When saving, a name without an extension always gets the default one. When opening, it does
    // so only if no file has the bare name: with "txt", "notes" becomes "notes.txt" unless "notes"
    // itself exists.
    if (rtl::ExtractFileExt(path).empty() && !dialog_->DefaultExt().empty() &&
        (save || !win::FileExists(path)))
      path += "." + dialog_->DefaultExt();
    if (!win::DirectoryExists(rtl::ExtractFileDir(path)) &&
        (save || opts.Contains(ofPathMustExist) || opts.Contains(ofFileMustExist))) {
      Ask(path + "\r\nPath does not exist.\r\nPlease verify the correct path was given.",
          MB_OK | MB_ICONWARNING);
      return;
    }
    if (!save && opts.Contains(ofFileMustExist) && !win::FileExists(path)) {
      Ask(rtl::ExtractFileName(path) +
              "\r\nFile not found.\r\nPlease verify the correct file name was given.",
          MB_OK | MB_ICONWARNING);
      return;
    }
    // The order of the conditions matters: the question comes last, so it is asked only for a
    // missing file and when the option is set. Any answer but yes returns to the dialog.
    if (!save && opts.Contains(ofCreatePrompt) && !win::FileExists(path) &&
        Ask(path + "\r\nThis file does not exist.\r\nDo you want to create it?",
            MB_YESNO | MB_ICONQUESTION) != IDYES)
      return;
    if (save && opts.Contains(ofOverwritePrompt) && win::FileExists(path) &&
        Ask(path + " already exists.\r\nDo you want to replace it?", MB_YESNO | MB_ICONWARNING) !=
            IDYES)
      return;
    paths.push_back(path);
  }
  // Reached only when each name has passed, so a refusal halfway through a multiple selection
  // leaves the dialog's earlier result whole.
  dialog_->files_->Clear();
  for (const auto& p : paths) dialog_->files_->Add(p);
  dialog_->fileName_ = paths.front();
  // Back to counting from 1, the reverse of the step in Setup.
  dialog_->filterIndex_ = filterBox_->ItemIndex() + 1;
  SetModalResult(mrOk);
}

TOpenDialog::TOpenDialog(TComponent* AOwner)
    : TCommonDialog(AOwner), files_(std::make_unique<rtl::TStringList>()) {}

TOpenDialog::~TOpenDialog() = default;

bool TOpenDialog::Execute() {
  TFileDialogForm form;
  form.Setup(this);
  bool save = IsSaveDialog();
  TModalResult r = RunDialog(
      &form, save ? TInteractionKind::SaveDialog : TInteractionKind::OpenDialog, form.Caption());
  if (r != mrOk) return false;
  if (!options_.Contains(ofNoChangeDir)) {
    // Accept can let through a file in a folder that does not exist when the path options are off,
    // so the folder is checked before it becomes the current directory.
    std::string dir = rtl::ExtractFileDir(fileName_);
    if (win::DirectoryExists(dir)) win::SetCurrentDir(dir);
  }
  return true;
}

// ---- Colour ------------------------------------------------------------------------------------

const std::vector<TColor>& ColorDialogSwatches() {
  // Built once, on the first call. The dialog below lays the colours out as 8 columns by 6 rows,
  // so the limit of 48 and that layout must change together.
  static const std::vector<TColor> swatches = [] {
    std::vector<TColor> v;
    const int levels[] = {0, 64, 128, 192, 255};
    // The sixteen named colours first, then a spread of mixes.
    for (TColor c : {clBlack, clMaroon, clGreen, clOlive, clNavy, clPurple, clTeal, clGray,
                     clSilver, clRed, clLime, clYellow, clBlue, clFuchsia, clAqua, clWhite})
      v.push_back(c);
    for (int r : levels)
      for (int g : levels)
        for (int b : levels) {
          // Returning here leaves all three loops at once. With 16 named colours in place, red 0
          // adds 18 mixes (25 less 7 already named) and red 64 supplies the last 14.
          if (v.size() >= 48) return v;
          TColor c = RGB(r, g, b);
          if (std::find(v.begin(), v.end(), c) == v.end()) v.push_back(c);
        }
    return v;
  }();
  return swatches;
}

namespace {

class TColorSwatch : public TGraphicControl {
  RTL_DECLARE_CLASS(TColorSwatch)
 public:
  explicit TColorSwatch(TComponent* AOwner = nullptr) : TGraphicControl(AOwner) {}
  // A plain field that does not repaint by itself; whoever changes it must call Invalidate, as the
  // click handler does.
  bool Selected = false;

 protected:
  void Paint() override {
    TCanvas* c = Canvas();
    c->Brush()->SetColor(Color());
    c->FillRect(ClientRect());
    c->Brush()->SetColor(Selected ? clBlack : clBtnShadow);
    c->FrameRect(ClientRect());
    if (Selected) {
      TRect r = ClientRect();
      InflateRect(r, -2, -2);
      c->DrawFocusRect(r);
    }
  }
};

}  // namespace

RTL_DEFINE_CLASS(TColorSwatch, TGraphicControl)

bool TColorDialog::Execute() {
  TForm form;
  form.SetName("ColorDialog");
  form.SetCaption("Color");
  form.SetBorderStyle(bsDialog);
  form.SetPosition(poScreenCenter);
  const auto& colors = ColorDialogSwatches();
  // Clicks change this copy, and color_ follows only after OK. Since it starts as the current
  // colour, pressing OK without a click keeps even a colour that has no swatch.
  TColor chosen = color_;
  std::vector<TColorSwatch*> swatches;
  for (std::size_t i = 0; i < colors.size(); ++i) {
    auto* s = new TColorSwatch(&form);
    s->SetName("Swatch" + std::to_string(i));
    s->SetParent(&form);
    // Swatch 10 falls in column 2 of row 1, at x = 8 + 2 * 24 = 56 and y = 8 + 22 = 30.
    s->SetBounds(8 + static_cast<int>(i % 8) * 24, 8 + static_cast<int>(i / 8) * 22, 20, 18);
    s->SetColor(colors[i]);
    s->Selected = ColorToRGB(colors[i]) == ColorToRGB(color_);
    swatches.push_back(s);
    // The handler refers to locals of this function, which is sound because the dialog has
    // finished running before they go out of scope. The loop's own pointer is copied, as it
    // changes with each pass.
    s->OnClick = [&chosen, &swatches, s](TObject*) {
      chosen = s->Color();
      for (TColorSwatch* o : swatches) {
        o->Selected = o == s;
        o->Invalidate();
      }
    };
    s->OnDblClick = [&form](TObject*) { form.SetModalResult(mrOk); };
  }
  // Six rows of 22 with a margin of 8 above and below put the buttons at 148.
  int top = 8 + 6 * 22 + 8;
  auto* ok = AddButton(&form, "OK", "OK", IDOK, Bounds(40, top, 75, 25));
  ok->SetDefault(true);
  ok->SetModalResult(mrOk);
  auto* cancel = AddButton(&form, "Cancel", "Cancel", IDCANCEL, Bounds(121, top, 75, 25));
  cancel->SetCancel(true);
  cancel->SetModalResult(mrCancel);
  form.SetClientWidth(8 + 8 * 24 + 4);
  form.SetClientHeight(top + 33);
  if (RunDialog(&form, TInteractionKind::ColorDialog, "Color") != mrOk) return false;
  color_ = chosen;
  return true;
}

// ---- Folders -----------------------------------------------------------------------------------

namespace {

class TFolderDialogForm : public TForm {
  RTL_DECLARE_CLASS(TFolderDialogForm)
 public:
  explicit TFolderDialogForm(TComponent* AOwner = nullptr) : TForm(AOwner) {}
  TEdit* Edit = nullptr;
  TDialogList* List = nullptr;
  // If set, the list offers no way up once this folder is reached.
  std::string Root;
  void Navigate(const std::string& Folder);
};

}  // namespace

RTL_DEFINE_CLASS(TFolderDialogForm, TForm)

void TFolderDialogForm::Navigate(const std::string& Folder) {
  // Edit and List must already be assigned. The path gets the same treatment as in the file
  // dialog, including the backslash kept for a drive root.
  std::string f = rtl::ExcludeTrailingBackslash(TruePath(Folder));
  if (f.size() == 2 && f[1] == ':') f += '\\';
  Edit->SetText(f);
  std::vector<std::string> items;
  bool atRoot =
      f.size() <= 3 || (!Root.empty() && rtl::SameFileName(rtl::ExcludeTrailingBackslash(Root), f));
  if (!atRoot) items.push_back("..");
  for (const win::TSearchRec& r : win::FindFiles(rtl::IncludeTrailingBackslash(f) + "*"))
    if (r.Attr & win::FILE_ATTRIBUTE_DIRECTORY) items.push_back(r.Name);
  List->SetItems(items);
}

static bool RunFolderDialog(const std::string& Caption, const std::string& Prompt,
                            const std::string& Root, std::string& Directory,
                            TSelectDirOpts Options) {
  TFolderDialogForm form;
  form.SetName("FolderDialog");
  form.SetCaption(Caption);
  form.SetBorderStyle(bsDialog);
  form.SetPosition(poScreenCenter);
  form.Root = Root;
  auto* prompt = AddLabel(&form, "Prompt", Prompt, 8, 8);
  prompt->SetWidth(300);
  form.Edit = new TEdit(&form);
  form.Edit->SetName("FolderEdit");
  form.Edit->SetParent(&form);
  form.Edit->SetBounds(8, 26, 300, 21);
  form.List = new TDialogList(&form);
  form.List->SetName("FolderList");
  form.List->SetParent(&form);
  form.List->SetBounds(8, 54, 300, 150);
  TFolderDialogForm* f = &form;
  form.List->OnActivate = [f](TObject*) {
    int i = f->List->ItemIndex();
    if (i < 0) return;
    const std::string& item = f->List->Items()[static_cast<std::size_t>(i)];
    // The edit box holds the current folder, so a path typed there is the base for the next step:
    // "C:\Data" and the item "Logs" give "C:\Data\Logs".
    std::string cur = f->Edit->Text();
    f->Navigate(item == ".." ? rtl::ExtractFileDir(rtl::ExcludeTrailingBackslash(cur))
                             : rtl::IncludeTrailingBackslash(cur) + item);
  };
  auto* ok = AddButton(&form, "OK", "OK", IDOK, Bounds(152, 212, 75, 25));
  ok->SetDefault(true);
  ok->OnClick = [f, Options](TObject*) {
    std::string dir = rtl::ExcludeTrailingBackslash(TruePath(rtl::Trim(f->Edit->Text())));
    if (dir.empty()) return;
    if (!win::DirectoryExists(dir)) {
      if (!Options.Contains(sdAllowCreate)) {
        Application()->MessageBox("The directory " + dir + " does not exist.", f->Caption(),
                                  MB_OK | MB_ICONWARNING);
        return;
      }
      // A missing directory is first refused without sdAllowCreate, then confirmed under sdPrompt,
      // then created under sdPerformCreate. Without that last option the name is accepted and the
      // directory stays uncreated.
      if (Options.Contains(sdPrompt) &&
          MessageDlg("The specified directory does not exist. Create it?", mtConfirmation,
                     {mbYes, mbNo}) != mrYes)
        return;
      if (Options.Contains(sdPerformCreate) && !win::ForceDirectories(dir)) {
        Application()->MessageBox("Unable to create directory " + dir + ".", f->Caption(),
                                  MB_OK | MB_ICONERROR);
        return;
      }
    }
    // The tidied path goes back into the edit box because the result is read from there after the
    // run.
    f->Edit->SetText(dir);
    f->SetModalResult(mrOk);
  };
  auto* cancel = AddButton(&form, "Cancel", "Cancel", IDCANCEL, Bounds(233, 212, 75, 25));
  cancel->SetCancel(true);
  cancel->SetModalResult(mrCancel);
  form.SetClientWidth(316);
  form.SetClientHeight(245);
  std::string start = Directory;
  if (start.empty() || !win::DirectoryExists(start))
    start = !Root.empty() ? Root : win::GetCurrentDir();
  form.Navigate(start);
  // Navigate has just overwritten the edit box. Restoring the caller's text keeps a directory that
  // does not exist yet as the proposal, while the list shows the fallback folder.
  if (!Directory.empty()) form.Edit->SetText(Directory);
  form.SetActiveControl(form.Edit);
  if (RunInteraction({TInteractionKind::FolderDialog, Prompt, Caption, &form}) != mrOk)
    return false;
  Directory = form.Edit->Text();
  return true;
}

// The unnamed last argument is accepted but has no effect.
bool SelectDirectory(std::string& Directory, TSelectDirOpts Options, int) {
  return RunFolderDialog("Select Directory", "Directory &name:", "", Directory, Options);
}

// Here the caption is shown as the prompt above the edit box, under a fixed window title. With no
// options passed, a directory that does not exist is refused.
bool SelectDirectory(const std::string& Caption, const std::string& Root, std::string& Directory) {
  return RunFolderDialog("Browse for Folder", Caption, Root, Directory, {});
}

}  // namespace vcl
