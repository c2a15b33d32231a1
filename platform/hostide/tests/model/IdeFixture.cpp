#include "IdeFixture.h"

namespace hostide::testing {

TIdeFixture::TIdeFixture() {
  env.WriteFile(kProject,
                "program App;\r\n\r\nuses\r\n  Forms,\r\n"
                "  Main in 'Main.pas' {MainForm},\r\n"
                "  Child in 'Child.pas' {ChildForm},\r\n"
                "  Tools in '..\\Lib\\Tools.pas';\r\n\r\n{$R *.RES}\r\n\r\nbegin\r\nend.\r\n");
  env.WriteFile(kMain,
                "unit Main;\r\n\r\ninterface\r\n\r\ntype\r\n  TMainForm = class(TForm)\r\n"
                "  end;\r\n\r\nimplementation\r\n\r\nend.\r\n");
  env.WriteFile(kMainForm,
                "object MainForm: TMainForm\r\n  Left = 200\r\n  Top = 100\r\n"
                "  Caption = 'Main'\r\n  object Button1: TButton\r\n    Left = 8\r\n"
                "    Top = 8\r\n  end\r\nend\r\n");
  env.WriteFile(kChild,
                "unit Child;\r\n\r\ninterface\r\n\r\nuses Main;\r\n\r\ntype\r\n"
                "  TChildForm = class(TMainForm)\r\n  end;\r\n\r\nimplementation\r\n\r\nend.\r\n");
  env.WriteFile(kChildForm, "inherited ChildForm: TChildForm\r\n  Caption = 'Child'\r\nend\r\n");
  env.WriteFile(kTools, "unit Tools;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\nend.\r\n");
  env.WriteFile(kExtra, "unit Extra;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\nend.\r\n");
  ide = std::make_unique<TIde>(*FindHostVariant("D3"));
  notifier = new TRecordingNotifier;
  Services()->AddNotifier(notifier);
}

TIdeFixture::~TIdeFixture() {
  ide.reset();  // the notifier hears the IDE close
  notifier->Release();
}

}  // namespace hostide::testing
