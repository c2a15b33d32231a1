/*
 * Builds the message and input dialogs from ordinary forms and controls and runs them through
 * RunInteraction, whose result decides the answer. Both message paths, by set of buttons or by MB_
 * flags, reduce to a list of kButtons entries that BuildMessageForm lays out. InputQuery builds
 * its own small form and writes the text back on OK. TCommonDialog::RunDialog runs a form supplied
 * by the caller and adds the dialog's handle and its show and close events around the run.
 */
#include "vcl/Dialogs.h"

#include <algorithm>

#include "vcl/Interaction.h"
#include "vcl/StdCtrls.h"

namespace vcl {

RTL_DEFINE_ABSTRACT_CLASS(TCommonDialog, TComponent)

namespace {

// The message dialogs' form class, so robots can tell them from other forms.
class TMessageForm : public TForm {
  RTL_DECLARE_CLASS(TMessageForm)
 public:
  explicit TMessageForm(TComponent* AOwner = nullptr) : TForm(AOwner) {}
};

// The icon of a message: a coloured disc with a sign, painted.
class TMessageIcon : public TGraphicControl {
  RTL_DECLARE_CLASS(TMessageIcon)
 public:
  explicit TMessageIcon(TComponent* AOwner = nullptr) : TGraphicControl(AOwner) {
    SetBounds(0, 0, 32, 32);
  }
  TMsgDlgType Kind = mtInformation;

 protected:
  void Paint() override {
    TCanvas* c = Canvas();
    TColor fill = Kind == mtError ? clRed : Kind == mtWarning ? clYellow : clBlue;
    const char* sign = Kind == mtError          ? "X"
                       : Kind == mtWarning      ? "!"
                       : Kind == mtConfirmation ? "?"
                                                : "i";
    c->Brush()->SetColor(fill);
    c->Pen()->SetColor(clBlack);
    c->Ellipse(0, 0, 32, 32);
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetStyle({fsBold});
    c->Font()->SetHeight(-18);
    c->Font()->SetColor(Kind == mtWarning ? clBlack : clWhite);
    TRect r{0, 0, 32, 32};
    c->DrawText(sign, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
};

}  // namespace

RTL_DEFINE_CLASS(TMessageForm, TForm)
RTL_DEFINE_CLASS(TMessageIcon, TGraphicControl)

namespace {

// One button a message dialog can have. Name becomes the component name, Caption the text with its
// hotkey mark, and Result the modal result given to the button.
struct TButtonKind {
  TMsgDlgBtn Btn;
  const char* Name;
  const char* Caption;
  TModalResult Result;
};

// CreateMessageDialog walks this table from the top, so the order here is the order of the buttons
// from left to right in its dialogs.
const TButtonKind kButtons[] = {
    {mbYes, "Yes", "&Yes", mrYes},
    {mbNo, "No", "&No", mrNo},
    {mbOK, "OK", "OK", mrOk},
    {mbCancel, "Cancel", "Cancel", mrCancel},
    {mbAbort, "Abort", "&Abort", mrAbort},
    {mbRetry, "Retry", "&Retry", mrRetry},
    {mbIgnore, "Ignore", "&Ignore", mrIgnore},
    {mbAll, "All", "&All", mrAll},
    {mbNoToAll, "NoToAll", "N&o to All", mrNoToAll},
    {mbYesToAll, "YesToAll", "Yes to &All", mrYesToAll},
    {mbHelp, "Help", "&Help", mrNone},
};

// Lays out a message form: icon, wrapped text, one row of centred buttons. DefaultIndex picks the
// default button among those made (first when out of range).
std::unique_ptr<TForm> BuildMessageForm(const std::string& Msg, const std::string& Caption,
                                        TMsgDlgType Kind, bool Icon,
                                        const std::vector<const TButtonKind*>& Buttons,
                                        int DefaultIndex) {
  auto form = std::make_unique<TMessageForm>();
  form->SetBorderStyle(bsDialog);
  form->SetBorderIcons({biSystemMenu});
  form->SetPosition(poScreenCenter);
  form->SetCaption(Caption);
  form->SetName("MessageForm");
  const int margin = 8, spacing = 10, bw = 75, bh = 25, gap = 6;
  int textLeft = margin;
  if (Icon) {
    // The form is passed as owner to the controls made here, so it frees them and the bare
    // pointers need no delete.
    auto* icon = new TMessageIcon(form.get());
    icon->Kind = Kind;
    icon->SetName("Image");
    icon->SetParent(form.get());
    icon->SetBounds(margin, margin, 32, 32);
    textLeft = margin + 32 + spacing;
  }
  auto* label = new TLabel(form.get());
  label->SetName("Message");
  // An ampersand in a message is text, not a hotkey mark; the measuring below uses DT_NOPREFIX for
  // the same reason.
  label->SetShowAccelChar(false);
  label->SetParent(form.get());
  label->SetWordWrap(true);
  label->SetBounds(textLeft, margin, 400, 13);
  label->SetCaption(Msg);
  // Shrinks the label to its longest line when that is narrower.
  TCanvas measure;
  measure.Font()->Assign(label->Font());
  TRect one{0, 0, 100000, 0};
  // DT_CALCRECT sizes the rectangle without drawing. A text 399 pixels wide turns wrapping off and
  // lets the label size itself; at 400 it keeps the fixed width and wraps.
  measure.DrawText(Msg, one, DT_CALCRECT | DT_NOPREFIX);
  if (one.Width() < 400) {
    label->SetWordWrap(false);
    label->SetAutoSize(true);
  }
  // With an icon, the text area ends no higher than the icon's bottom at 8 + 32 = 40, so the
  // buttons clear the icon even under a one-line text.
  int textBottom = std::max(label->Top() + label->Height(), Icon ? margin + 32 : 0);
  int n = static_cast<int>(Buttons.size());
  int rowWidth = n * bw + (n - 1) * gap;
  // Wide enough for text and buttons alike. With an icon, a 100 pixel label and two buttons, the
  // text needs 50 + 100 + 8 = 158 and the row 156 + 16 = 172, so the form is 172 wide and the row
  // starts at 8.
  int width = std::max(textLeft + label->Width() + margin, rowWidth + 2 * margin);
  int top = textBottom + spacing + 4;
  int left = (width - rowWidth) / 2;
  if (DefaultIndex < 0 || DefaultIndex >= n) DefaultIndex = 0;
  bool hasCancel = false;
  // Looked up before the loop because No can come ahead of Cancel: for Yes, No, Cancel the loop
  // must already know at No that Escape belongs to Cancel.
  for (auto* b : Buttons) hasCancel |= b->Btn == mbCancel;
  for (int i = 0; i < n; ++i) {
    const TButtonKind* k = Buttons[static_cast<std::size_t>(i)];
    auto* button = new TButton(form.get());
    button->SetName(k->Name);
    button->SetParent(form.get());
    button->SetCaption(k->Caption);
    button->SetModalResult(k->Result);
    button->SetBounds(left + i * (bw + gap), top, bw, bh);
    if (i == DefaultIndex) {
      button->SetDefault(true);
      form->SetActiveControl(button);
    }
    // Escape answers Cancel, else No, else OK.
    if (k->Btn == mbCancel || (!hasCancel && (k->Btn == mbNo || (n == 1 && k->Btn == mbOK))))
      button->SetCancel(true);
  }
  form->SetClientWidth(width);
  form->SetClientHeight(top + bh + margin);
  return form;
}

std::string DialogCaption(TMsgDlgType Type) {
  switch (Type) {
    case mtWarning:
      return "Warning";
    case mtError:
      return "Error";
    case mtInformation:
      return "Information";
    case mtConfirmation:
      return "Confirm";
    default:
      return Application()->Title();
  }
}

}  // namespace

std::unique_ptr<TForm> CreateMessageDialog(const std::string& Msg, TMsgDlgType DlgType,
                                           TMsgDlgButtons Buttons) {
  std::vector<const TButtonKind*> list;
  for (const auto& k : kButtons)
    if (Buttons.Contains(k.Btn)) list.push_back(&k);
  return BuildMessageForm(Msg, DialogCaption(DlgType), DlgType, DlgType != mtCustom, list, 0);
}

int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int) {
  auto form = CreateMessageDialog(Msg, DlgType, Buttons);
  return RunInteraction({TInteractionKind::MessageBox, Msg, form->Caption(), form.get()});
}

void ShowMessage(const std::string& Msg) { MessageDlg(Msg, mtCustom, {mbOK}); }

int MessageBoxDialog(const std::string& Text, const std::string& Caption, UINT Flags) {
  std::vector<TMsgDlgBtn> kinds;
  // The low four bits choose the buttons; a value without a case, MB_OK included, gives a lone OK.
  switch (Flags & 0x0F) {
    case MB_OKCANCEL:
      kinds = {mbOK, mbCancel};
      break;
    case MB_ABORTRETRYIGNORE:
      kinds = {mbAbort, mbRetry, mbIgnore};
      break;
    case MB_YESNOCANCEL:
      kinds = {mbYes, mbNo, mbCancel};
      break;
    case MB_YESNO:
      kinds = {mbYes, mbNo};
      break;
    case MB_RETRYCANCEL:
      kinds = {mbRetry, mbCancel};
      break;
    default:
      kinds = {mbOK};
      break;
  }
  std::vector<const TButtonKind*> list;
  // The outer loop runs over kinds to keep the order asked for. Walking the table alone would put
  // Cancel before Retry for MB_RETRYCANCEL.
  for (TMsgDlgBtn b : kinds)
    for (const auto& k : kButtons)
      if (k.Btn == b) list.push_back(&k);
  TMsgDlgType icon = mtCustom;
  switch (Flags & 0xF0) {
    case MB_ICONHAND:
      icon = mtError;
      break;
    case MB_ICONQUESTION:
      icon = mtConfirmation;
      break;
    case MB_ICONEXCLAMATION:
      icon = mtWarning;
      break;
    case MB_ICONASTERISK:
      icon = mtInformation;
      break;
    default:
      break;
  }
  // Bits 8 to 11 hold the zero-based default button: 0x100 gives 1, which is No in a Yes/No box.
  // An index past the last button falls back to the first in BuildMessageForm.
  int defaultIndex = static_cast<int>((Flags & 0xF00) >> 8);
  auto form = BuildMessageForm(Text, Caption, icon, icon != mtCustom, list, defaultIndex);
  // The original's message boxes plainly name their buttons ("Yes", not "&Yes").
  for (int i = 0; i < form->ComponentCount(); ++i)
    if (auto* b = dynamic_cast<TButton*>(form->Components(i)))
      b->SetCaption(StripHotkey(b->Caption()));
  TModalResult r = RunInteraction({TInteractionKind::MessageBox, Text, Caption, form.get()});
  // Closing the box another way answers Cancel when there is one, else the only button.
  if (r == mrNone) r = list.size() == 1 ? list[0]->Result : mrCancel;
  return r;
}

TModalResult RunMessageBox(const std::string& Text, const std::string& Caption, UINT Flags) {
  return MessageBoxDialog(Text, Caption, Flags);
}

// Value supplies the initial text and changes only on OK; after any other result it keeps what the
// caller put in.
bool InputQuery(const std::string& ACaption, const std::string& APrompt, std::string& Value) {
  TForm form;
  form.SetName("InputQueryForm");
  form.SetBorderStyle(bsDialog);
  form.SetPosition(poScreenCenter);
  form.SetCaption(ACaption);
  auto* prompt = new TLabel(&form);
  prompt->SetName("Prompt");
  prompt->SetParent(&form);
  prompt->SetBounds(8, 8, 250, 13);
  prompt->SetCaption(APrompt);
  auto* edit = new TEdit(&form);
  edit->SetName("Edit");
  edit->SetParent(&form);
  edit->SetBounds(8, prompt->Top() + prompt->Height() + 6, 250, 21);
  edit->SetText(Value);
  prompt->SetFocusControl(edit);
  int top = edit->Top() + edit->Height() + 12;
  auto* ok = new TButton(&form);
  ok->SetName("OK");
  ok->SetParent(&form);
  ok->SetCaption("OK");
  ok->SetModalResult(mrOk);
  ok->SetDefault(true);
  // The buttons end flush with the edit: 183 + 75 = 258 = 8 + 250, and a margin of 8 gives the
  // client width of 266.
  ok->SetBounds(102, top, 75, 25);
  auto* cancel = new TButton(&form);
  cancel->SetName("Cancel");
  cancel->SetParent(&form);
  cancel->SetCaption("Cancel");
  cancel->SetModalResult(mrCancel);
  cancel->SetCancel(true);
  cancel->SetBounds(183, top, 75, 25);
  form.SetClientWidth(266);
  form.SetClientHeight(top + 33);
  form.SetActiveControl(edit);
  if (RunInteraction({TInteractionKind::InputQuery, APrompt, ACaption, &form}) != mrOk)
    return false;
  Value = edit->Text();
  return true;
}

std::string InputBox(const std::string& ACaption, const std::string& APrompt,
                     const std::string& ADefault) {
  std::string value = ADefault;
  // A cancelled query leaves value untouched, so the caller gets ADefault and cannot tell that
  // from OK on the unchanged text.
  InputQuery(ACaption, APrompt, value);
  return value;
}

// ---- TCommonDialog -----------------------------------------------------------------------------

void TCommonDialog::DoShow() {
  if (OnShow) OnShow(this);
}

void TCommonDialog::DoClose() {
  if (OnClose) OnClose(this);
}

TModalResult TCommonDialog::RunDialog(TForm* Form, TInteractionKind Kind, const std::string& Text) {
  // The child window whose parent is the dialog window, as hooks of the original expect.
  auto* child = new TWinControl(Form);
  child->SetName("DialogHandle");
  child->SetParent(Form);
  child->SetVisible(false);
  form_ = Form;
  // Set before the run, so that OnShow handlers already find the handle and the form.
  handle_ = child->Handle();
  auto previousShow = Form->OnShow;
  Form->OnShow = [this, previousShow](TObject* Sender) {
    if (previousShow) previousShow(Sender);
    DoShow();
  };
  // Clears the handle and form on every way out, an exception from RunInteraction included. It
  // acts when the function returns, after DoClose, so OnClose handlers can still use both.
  struct TReset {
    TCommonDialog* d;
    ~TReset() {
      d->handle_ = nullptr;
      d->form_ = nullptr;
    }
  } reset{this};
  TModalResult r = RunInteraction({Kind, Text, Form->Caption(), Form});
  DoClose();
  return r;
}

}  // namespace vcl
