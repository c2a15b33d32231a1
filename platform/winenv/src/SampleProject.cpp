/*
 * Supplies the files of two small Delphi projects, Sample and Reports, together with later
 * versions of some Sample files. Sources are kept as LF text in pieces, so that two versions of a
 * file share what they have in common; Join puts the pieces together and Crlf gives them Windows
 * line ends. The two list functions return the starting contents, and the functions after them
 * return single files as they look after a change. A unit and its form must be changed as a pair,
 * because the form names fields and handlers that the unit declares.
 */
#include "SampleProject.h"

#include <string_view>

#include "vcl/ObjectStreams.h"

namespace winenv::sample {

namespace {

// Expects bare LF: "a\n" becomes "a\r\n", but text that already had CRLF would get a second CR.
// The reserve allows for one line end in every 16 characters, and longer results simply grow.
std::string Crlf(std::string_view text) {
  std::string result;
  result.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') result += '\r';
    result += c;
  }
  return result;
}

// The file names in the uses clause must match those in SampleProjectFiles. CustomerForm is
// created from the start, although the first version of the main form has no way to show it.
constexpr std::string_view kSampleDpr = R"(program Sample;

uses
  Forms,
  Main in 'Main.pas' {MainForm},
  Customers in 'Customers.pas' {CustomerForm},
  About in 'About.pas' {AboutBox},
  Utils in 'Utils.pas';

{$R *.RES}

begin
  Application.Initialize;
  Application.Title := 'Sample';
  Application.CreateForm(TMainForm, MainForm);
  Application.CreateForm(TCustomerForm, CustomerForm);
  Application.CreateForm(TAboutBox, AboutBox);
  Application.Run;
end.
)";

// An empty 32-bit resource file: the header entry every .res file starts with.
const std::string& EmptyResourceFile() {
  // Built on the first call and then reused for both projects. It is binary, so it is stored
  // without going through Crlf.
  static const std::string res = [] {
    std::string bytes(32, '\0');
    bytes[4] = 0x20;
    bytes[8] = bytes[9] = bytes[12] = bytes[13] = static_cast<char>(0xFF);
    return bytes;
  }();
  return res;
}

// Stops in the middle of the class, after the fields that both versions share. What follows has to
// go on with the class body and close it.
constexpr std::string_view kMainPasHead = R"(unit Main;

interface

uses
  Windows, Messages, SysUtils, Classes, Graphics, Controls, Forms, Dialogs,
  Menus, StdCtrls, ComCtrls;

type
  TMainForm = class(TForm)
    MainMenu: TMainMenu;
    mnuFile: TMenuItem;
    mnuFileExit: TMenuItem;
    mnuHelp: TMenuItem;
    mnuHelpAbout: TMenuItem;
    StatusBar: TStatusBar;
    lblWelcome: TLabel;
)";

// The first version uses only About and Utils, because nothing in it opens the customer form.
constexpr std::string_view kMainPasV1 = R"(    procedure FormCreate(Sender: TObject);
    procedure mnuFileExitClick(Sender: TObject);
    procedure mnuHelpAboutClick(Sender: TObject);
  end;

var
  MainForm: TMainForm;

implementation

uses About, Utils;

{$R *.DFM}

procedure TMainForm.FormCreate(Sender: TObject);
begin
  StatusBar.SimpleText := 'Today is ' + FormatDate(Date);
end;

procedure TMainForm.mnuFileExitClick(Sender: TObject);
begin
  Close;
end;

procedure TMainForm.mnuHelpAboutClick(Sender: TObject);
begin
  AboutBox.ShowModal;
end;

end.
)";

// The new field stands before the methods, as Pascal wants it within a section. Both the class and
// the implementation gain btnCustomersClick, and the uses clause gains Customers, which the
// handler needs to reach CustomerForm.
constexpr std::string_view kMainPasV2 = R"(    btnCustomers: TButton;
    procedure FormCreate(Sender: TObject);
    procedure mnuFileExitClick(Sender: TObject);
    procedure mnuHelpAboutClick(Sender: TObject);
    procedure btnCustomersClick(Sender: TObject);
  end;

var
  MainForm: TMainForm;

implementation

uses About, Customers, Utils;

{$R *.DFM}

procedure TMainForm.FormCreate(Sender: TObject);
begin
  StatusBar.SimpleText := 'Today is ' + FormatDate(Date);
end;

procedure TMainForm.mnuFileExitClick(Sender: TObject);
begin
  Close;
end;

procedure TMainForm.mnuHelpAboutClick(Sender: TObject);
begin
  AboutBox.ShowModal;
end;

procedure TMainForm.btnCustomersClick(Sender: TObject);
begin
  CustomerForm.ShowModal;
end;

end.
)";

// Leaves the form object open, so a tail with the final "end" must follow. Menu refers to
// MainMenu, which comes only in the tail; such references are resolved once the whole form is
// loaded.
constexpr std::string_view kMainDfmHead = R"(object MainForm: TMainForm
  Left = 200
  Top = 120
  Width = 480
  Height = 320
  Caption = 'Sample'
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Menu = MainMenu
  OnCreate = FormCreate
  PixelsPerInch = 96
  TextHeight = 13
  object lblWelcome: TLabel
    Left = 16
    Top = 16
    Width = 180
    Height = 13
    Caption = 'Welcome to the sample application.'
  end
)";

// Goes between head and tail, inside the form object. OnClick names a method found only in
// kMainPasV2, so a form with this button cannot be loaded with the first version of the unit.
constexpr std::string_view kMainDfmButton = R"(  object btnCustomers: TButton
    Left = 16
    Top = 48
    Width = 113
    Height = 25
    Caption = '&Customers...'
    TabOrder = 0
    OnClick = btnCustomersClick
  end
)";

// SimplePanel must be True for the status bar to show the SimpleText that FormCreate sets. The
// last "end" closes the form opened in the head.
constexpr std::string_view kMainDfmTail = R"(  object StatusBar: TStatusBar
    Left = 0
    Top = 255
    Width = 472
    Height = 19
    SimplePanel = True
  end
  object MainMenu: TMainMenu
    Left = 416
    Top = 8
    object mnuFile: TMenuItem
      Caption = '&File'
      object mnuFileExit: TMenuItem
        Caption = 'E&xit'
        OnClick = mnuFileExitClick
      end
    end
    object mnuHelp: TMenuItem
      Caption = '&Help'
      object mnuHelpAbout: TMenuItem
        Caption = '&About...'
        OnClick = mnuHelpAboutClick
      end
    end
  end
end
)";

// FormShow clears the list before filling it, since the same form is shown again and again and the
// rows would otherwise pile up.
constexpr std::string_view kCustomersPasV1 = R"(unit Customers;

interface

uses
  Windows, Messages, SysUtils, Classes, Graphics, Controls, Forms, Dialogs,
  StdCtrls, ComCtrls;

type
  TCustomerForm = class(TForm)
    lvCustomers: TListView;
    btnClose: TButton;
    procedure FormShow(Sender: TObject);
  private
    procedure AddCustomer(const Name, City: string);
  end;

var
  CustomerForm: TCustomerForm;

implementation

uses Utils;

{$R *.DFM}

procedure TCustomerForm.AddCustomer(const Name, City: string);
var
  Item: TListItem;
begin
  Item := lvCustomers.Items.Add;
  Item.Caption := Capitalize(Name);
  Item.SubItems.Add(City);
end;

procedure TCustomerForm.FormShow(Sender: TObject);
begin
  lvCustomers.Items.Clear;
  AddCustomer('alder & sons', 'Leeds');
  AddCustomer('borealis trading', 'Tromso');
  AddCustomer('cassia foods', 'Lyon');
end;

end.
)";

// Moves the customers into constant arrays, so that FillList can rebuild the list for each filter.
// The filter is put in lower case and the names are stored in lower case, so "Bor" finds "borealis
// trading"; cities are not searched, so "Lyon" finds nothing. FormShow calls FillList itself
// because clearing an edit that is already empty raises no change event.
constexpr std::string_view kCustomersPasV2 = R"(unit Customers;

interface

uses
  Windows, Messages, SysUtils, Classes, Graphics, Controls, Forms, Dialogs,
  StdCtrls, ComCtrls;

type
  TCustomerForm = class(TForm)
    lvCustomers: TListView;
    btnClose: TButton;
    edSearch: TEdit;
    lblSearch: TLabel;
    procedure FormShow(Sender: TObject);
    procedure edSearchChange(Sender: TObject);
  private
    procedure AddCustomer(const Name, City: string);
    procedure FillList(const Filter: string);
  end;

var
  CustomerForm: TCustomerForm;

implementation

uses Utils;

{$R *.DFM}

const
  CustomerNames: array[0..2] of string = ('alder & sons', 'borealis trading', 'cassia foods');
  CustomerCities: array[0..2] of string = ('Leeds', 'Tromso', 'Lyon');

procedure TCustomerForm.AddCustomer(const Name, City: string);
var
  Item: TListItem;
begin
  Item := lvCustomers.Items.Add;
  Item.Caption := Capitalize(Name);
  Item.SubItems.Add(City);
end;

procedure TCustomerForm.FillList(const Filter: string);
var
  I: Integer;
begin
  lvCustomers.Items.BeginUpdate;
  try
    lvCustomers.Items.Clear;
    for I := Low(CustomerNames) to High(CustomerNames) do
      if (Filter = '') or (Pos(AnsiLowerCase(Filter), CustomerNames[I]) > 0) then
        AddCustomer(CustomerNames[I], CustomerCities[I]);
  finally
    lvCustomers.Items.EndUpdate;
  end;
end;

procedure TCustomerForm.FormShow(Sender: TObject);
begin
  edSearch.Text := '';
  FillList('');
end;

procedure TCustomerForm.edSearchChange(Sender: TObject);
begin
  FillList(edSearch.Text);
end;

end.
)";

// Shared by both versions of the form and left open, so the search controls can be put in or left
// out before the tail.
constexpr std::string_view kCustomersDfmHead = R"(object CustomerForm: TCustomerForm
  Left = 240
  Top = 160
  BorderStyle = bsDialog
  Caption = 'Customers'
  ClientHeight = 281
  ClientWidth = 392
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OnShow = FormShow
  PixelsPerInch = 96
  TextHeight = 13
)";

// The edit takes TabOrder 2 because the tail already gives 0 to the list and 1 to the button,
// which lets the tail stay the same in both versions. OnChange needs edSearchChange from
// kCustomersPasV2.
constexpr std::string_view kCustomersDfmSearch = R"(  object lblSearch: TLabel
    Left = 8
    Top = 12
    Width = 37
    Height = 13
    Caption = '&Search:'
    FocusControl = edSearch
  end
  object edSearch: TEdit
    Left = 56
    Top = 8
    Width = 193
    Height = 21
    TabOrder = 2
    OnChange = edSearchChange
  end
)";

// The Close button needs no handler in the unit: a ModalResult other than zero ends ShowModal, and
// Cancel makes Esc press it.
constexpr std::string_view kCustomersDfmTail = R"(  object lvCustomers: TListView
    Left = 8
    Top = 40
    Width = 376
    Height = 193
    Columns = <
      item
        Caption = 'Name'
        Width = 220
      end
      item
        Caption = 'City'
        Width = 140
      end>
    ReadOnly = True
    TabOrder = 0
    ViewStyle = vsReport
  end
  object btnClose: TButton
    Left = 309
    Top = 248
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Close'
    ModalResult = 2
    TabOrder = 1
  end
end
)";

// Has no code of its own, because the OK button closes the dialog through its ModalResult.
constexpr std::string_view kAboutPas = R"(unit About;

interface

uses
  Windows, SysUtils, Classes, Graphics, Forms, Controls, StdCtrls, ExtCtrls;

type
  TAboutBox = class(TForm)
    pnlInfo: TPanel;
    lblProduct: TLabel;
    lblVersion: TLabel;
    lblCopyright: TLabel;
    btnOK: TButton;
  end;

var
  AboutBox: TAboutBox;

implementation

{$R *.DFM}

end.
)";

// Kept as text here and turned into the binary form only when the file list is made. The labels
// lie inside pnlInfo, yet their fields still belong to the form class.
constexpr std::string_view kAboutDfm = R"(object AboutBox: TAboutBox
  Left = 300
  Top = 200
  BorderStyle = bsDialog
  Caption = 'About Sample'
  ClientHeight = 161
  ClientWidth = 298
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Position = poScreenCenter
  PixelsPerInch = 96
  TextHeight = 13
  object pnlInfo: TPanel
    Left = 8
    Top = 8
    Width = 281
    Height = 105
    BevelOuter = bvLowered
    TabOrder = 0
    object lblProduct: TLabel
      Left = 16
      Top = 16
      Width = 111
      Height = 13
      Caption = 'Sample Address Book'
    end
    object lblVersion: TLabel
      Left = 16
      Top = 40
      Width = 57
      Height = 13
      Caption = 'Version 1.0'
    end
    object lblCopyright: TLabel
      Left = 16
      Top = 64
      Width = 129
      Height = 13
      Caption = 'Written for the Quorvane demo'
    end
  end
  object btnOK: TButton
    Left = 111
    Top = 128
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 1
  end
end
)";

// Ends after the uses clause with a blank line, so either version of FormatDate can follow
// directly. The declarations above stay valid because both versions keep the same signature.
constexpr std::string_view kUtilsHead = R"(unit Utils;

{ Small helpers shared by the sample application and the reports. }

interface

function FormatDate(const Value: TDateTime): string;
function Capitalize(const S: string): string;

implementation

uses SysUtils;

)";

// Day first: 3 February 1998 gives "03.02.1998".
constexpr std::string_view kUtilsFormatV1 = R"(function FormatDate(const Value: TDateTime): string;
begin
  Result := FormatDateTime('dd.mm.yyyy', Value);
end;
)";

// Year first: the same day gives "1998-02-03", so sorting the strings also sorts the dates. The
// main form's status bar and the report both call FormatDate, so the change shows in both
// programs.
constexpr std::string_view kUtilsFormatV2 = R"({ ISO 8601 dates: the reports sort by them. }
function FormatDate(const Value: TDateTime): string;
begin
  Result := FormatDateTime('yyyy-mm-dd', Value);
end;
)";

// Starts with a line break, which makes the blank line after FormatDate. Capitalize raises the
// first letter and each letter after a space, so "alder & sons" becomes "Alder & Sons"; testing I
// = 1 first keeps the loop from reading Result[0].
constexpr std::string_view kUtilsTail = R"(
function Capitalize(const S: string): string;
var
  I: Integer;
begin
  Result := S;
  for I := 1 to Length(Result) do
    if (I = 1) or (Result[I - 1] = ' ') then
      Result[I] := UpCase(Result[I]);
end;

end.
)";

// Uses the same Utils unit as Sample, which is why a change to that unit reaches this program too.
constexpr std::string_view kReportsDpr = R"(program Reports;

uses
  Forms,
  ReportMain in 'ReportMain.pas' {ReportForm},
  Utils in 'Utils.pas';

{$R *.RES}

begin
  Application.Initialize;
  Application.Title := 'Reports';
  Application.CreateForm(TReportForm, ReportForm);
  Application.Run;
end.
)";

// Writes its one line when the form is created, with the date in whatever format the current Utils
// gives.
constexpr std::string_view kReportMainPas = R"(unit ReportMain;

interface

uses
  Windows, SysUtils, Classes, Graphics, Controls, Forms, StdCtrls;

type
  TReportForm = class(TForm)
    memReport: TMemo;
    btnPrint: TButton;
    procedure FormCreate(Sender: TObject);
  end;

var
  ReportForm: TReportForm;

implementation

uses Utils;

{$R *.DFM}

procedure TReportForm.FormCreate(Sender: TObject);
begin
  memReport.Lines.Add('Report of ' + FormatDate(Date));
end;

end.
)";

// Complete in one piece, since there is only one version of this form.
constexpr std::string_view kReportMainDfm = R"(object ReportForm: TReportForm
  Left = 220
  Top = 140
  Width = 420
  Height = 300
  Caption = 'Reports'
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OnCreate = FormCreate
  PixelsPerInch = 96
  TextHeight = 13
  object memReport: TMemo
    Left = 8
    Top = 8
    Width = 396
    Height = 217
    ReadOnly = True
    TabOrder = 0
  end
  object btnPrint: TButton
    Left = 329
    Top = 236
    Width = 75
    Height = 25
    Caption = '&Print'
    TabOrder = 1
  end
end
)";

// Adds nothing between the parts, so each part must bring its own line ends. Line ends are
// converted once, over the joined text.
std::string Join(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text += part;
  return Crlf(text);
}

}  // namespace

// The starting state: Main and Customers without button and search, Utils with day-first dates.
// The later versions below replace single files of this list under the same names.
std::vector<TSampleFile> SampleProjectFiles() {
  return {
      {"Sample.dpr", Crlf(kSampleDpr)},
      {"Sample.res", EmptyResourceFile()},
      {"Main.pas", Join({kMainPasHead, kMainPasV1})},
      {"Main.dfm", Join({kMainDfmHead, kMainDfmTail})},
      {"Customers.pas", Crlf(kCustomersPasV1)},
      {"Customers.dfm", Join({kCustomersDfmHead, kCustomersDfmTail})},
      {"About.pas", Crlf(kAboutPas)},
      // Stored binary, as form files of that IDE generation usually were.
      {"About.dfm", vcl::ObjectTextToResource(Crlf(kAboutDfm))},
      {"Utils.pas", Join({kUtilsHead, kUtilsFormatV1, kUtilsTail})},
  };
}

// Utils.pas is not in this list although Reports.dpr uses it; it has to come from the Sample
// project, with which it is shared.
std::vector<TSampleFile> ReportsProjectFiles() {
  return {
      {"Reports.dpr", Crlf(kReportsDpr)},
      {"Reports.res", EmptyResourceFile()},
      {"ReportMain.pas", Crlf(kReportMainPas)},
      {"ReportMain.dfm", Crlf(kReportMainDfm)},
  };
}

// Belongs with MainFormWithCustomerButton: the unit declares the button and handler that the form
// refers to.
std::string MainUnitWithCustomerButton() { return Join({kMainPasHead, kMainPasV2}); }
std::string MainFormWithCustomerButton() {
  return Join({kMainDfmHead, kMainDfmButton, kMainDfmTail});
}
// Belongs with CustomersFormWithSearch; the unit's FormShow uses edSearch, which exists only in
// that form.
std::string CustomersUnitWithSearch() { return Crlf(kCustomersPasV2); }
std::string CustomersFormWithSearch() {
  return Join({kCustomersDfmHead, kCustomersDfmSearch, kCustomersDfmTail});
}
// Differs from the first version only in FormatDate and the comment above it; head and tail are
// the same pieces.
std::string UtilsUnitWithIsoDates() { return Join({kUtilsHead, kUtilsFormatV2, kUtilsTail}); }

}  // namespace winenv::sample
