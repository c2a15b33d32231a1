#include "MacroRunner.h"

#include "vcl/Interaction.h"  // Dialogs.h needs it first

#include <chrono>
#include <thread>

#include "DesignerWindow.h"
#include "EditControl.h"
#include "EditWindow.h"
#include "MainWindow.h"
#include "rtl/Paths.h"
#include "rtl/Strings.h"
#include "vcl/ComboBox.h"
#include "vcl/Dialogs.h"
#include "vcl/Graphics.h"
#include "vcl/ListBox.h"
#include "vcl/Menus.h"
#include "vcl/Snapshot.h"
#include "vcl/StatusBar.h"
#include "vcl/StdCtrls.h"
#include "vcl/Windows.h"
#include "win/Drives.h"
#include "win/Files.h"
#include "win/Process.h"

namespace hostide {

vcl::TModalResult ModalResultOf(const std::string& name) {
  static const std::pair<const char*, vcl::TModalResult> kResults[] = {
      {"OK", vcl::mrOk},           {"Cancel", vcl::mrCancel},
      {"Abort", vcl::mrAbort},     {"Retry", vcl::mrRetry},
      {"Ignore", vcl::mrIgnore},   {"Yes", vcl::mrYes},
      {"No", vcl::mrNo},           {"All", vcl::mrAll},
      {"NoToAll", vcl::mrNoToAll}, {"YesToAll", vcl::mrYesToAll},
  };
  for (const auto& [n, r] : kResults)
    if (rtl::SameText(name, n)) return r;
  throw EMacroError("unknown answer '" + name + "'");
}

namespace {

// "\n" in a script value stands for a line break of the editor (CR LF); "\\" for a backslash
// is not needed since Windows paths never end in "\n".
std::string Unescape(const std::string& value) {
  return rtl::StringReplace(value, "\\n", "\r\n", rtl::rfReplaceAll);
}

bool YesNo(const TMacroStep& step, const std::string& value) {
  if (rtl::SameText(value, "yes") || rtl::SameText(value, "true") || rtl::SameText(value, "on"))
    return true;
  if (rtl::SameText(value, "no") || rtl::SameText(value, "false") || rtl::SameText(value, "off"))
    return false;
  throw EMacroError("line " + std::to_string(step.Line) + ": '" + value +
                    "' is neither yes nor no");
}

// Depth-first search of a component tree by name.
vcl::TComponent* FindNamed(vcl::TComponent* root, const std::string& name) {
  if (rtl::SameText(root->Name(), name)) return root;
  for (int i = 0; i < root->ComponentCount(); ++i)
    if (auto* found = FindNamed(root->Components(i), name)) return found;
  return nullptr;
}

vcl::TMenuItem* FindCaption(vcl::TMenuItem* parent, const std::string& caption) {
  for (int i = 0; i < parent->Count(); ++i) {
    vcl::TMenuItem* item = parent->Items(i);
    if (rtl::SameText(vcl::StripHotkey(item->Caption()), vcl::StripHotkey(caption)) ||
        rtl::SameText(item->Caption(), caption))
      return item;
  }
  return nullptr;
}

std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t bar = path.find('|', start);
    parts.push_back(path.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) return parts;
    start = bar + 1;
  }
}

char32_t CharOfKey(vcl::WORD key, vcl::TShiftState shift) {
  if (shift.Contains(vcl::ssAlt)) return 0;
  if (key >= 'A' && key <= 'Z') {
    if (shift.Contains(vcl::ssCtrl)) return key - 'A' + 1;  // the control character
    return shift.Contains(vcl::ssShift) ? key : key - 'A' + 'a';
  }
  if (shift.Contains(vcl::ssCtrl)) return 0;
  if (key >= '0' && key <= '9') return key;
  switch (key) {
    case vcl::VK_SPACE:
      return U' ';
    case vcl::VK_RETURN:
      return U'\r';
    case vcl::VK_TAB:
      return U'\t';
    case vcl::VK_BACK:
      return 8;
    default:
      return 0;
  }
}

const char* KindName(vcl::TInteractionKind kind) {
  switch (kind) {
    case vcl::TInteractionKind::Form:
      return "window";
    case vcl::TInteractionKind::MessageBox:
      return "message box";
    case vcl::TInteractionKind::InputQuery:
      return "input query";
    case vcl::TInteractionKind::OpenDialog:
      return "open dialog";
    case vcl::TInteractionKind::SaveDialog:
      return "save dialog";
    case vcl::TInteractionKind::FolderDialog:
      return "folder dialog";
    case vcl::TInteractionKind::ColorDialog:
      return "colour dialog";
  }
  return "window";
}

}  // namespace

TMacroRunner::TMacroRunner(const THostVariant& host, std::filesystem::path screenshotFolder)
    : host_(&host),
      screenshotFolder_(std::move(screenshotFolder)),
      previousPoint_(vcl::SetInteractionPoint(this)) {}

TMacroRunner::~TMacroRunner() {
  windows_.reset();
  vcl::SetInteractionPoint(previousPoint_);
}

bool TMacroRunner::Run(const std::vector<TMacroStep>& steps) {
  failure_.clear();
  try {
    for (const auto& step : steps) {
      current_ = &step;
      try {
        Step(step);
        if (!deferredFailure_.empty()) throw EMacroError(std::exchange(deferredFailure_, {}));
      } catch (const rtl::Exception& e) {
        Log(step, "failed: " + e.Message());
        throw;
      } catch (const std::exception& e) {
        Log(step, std::string("failed: ") + e.what());
        throw;
      }
      Log(step, "ok" + std::exchange(shotNote_, {}));
    }
    if (!answers_.empty())
      throw EMacroError("line " + std::to_string(answers_.front().Line) + ": no " +
                        (answers_.front().Command == "message" ? "message box" : "dialog") +
                        " came for this answer");
  } catch (const rtl::Exception& e) {
    failure_ = e.Message();
  } catch (const std::exception& e) {
    failure_ = "line " + std::to_string(current_ ? current_->Line : 0) + ": " + e.what();
  }
  current_ = nullptr;
  return failure_.empty();
}

void TMacroRunner::Log(const TMacroStep& step, const std::string& result) {
  if (!log_) return;
  std::string line = step.Command;
  for (const auto& arg : step.Args)
    line += arg.find(' ') == std::string::npos && !arg.empty() ? " " + arg : " \"" + arg + "\"";
  *log_ << "line " << step.Line << ": " << line << " -> " << result << std::endl;
}

void TMacroRunner::Fail(const TMacroStep& step, const std::string& what) {
  throw EMacroError("line " + std::to_string(step.Line) + ": " + what);
}

void TMacroRunner::Check(bool ok, const TMacroStep& step, const std::string& what) {
  if (!ok) Fail(step, what);
}

void TMacroRunner::CheckIde(bool ok, const TMacroStep& step, const std::string& what) {
  if (!ok) Fail(step, what + ": " + windows_->Ide().LastError());  // read after the call
}

void TMacroRunner::EnsureStarted(const TMacroStep&) {
  if (windows_) return;
  windows_ = std::make_unique<TIdeWindows>(*host_);
  windows_->Start();
  if (!deferredFailure_.empty()) throw EMacroError(std::exchange(deferredFailure_, {}));
}

std::string TMacroRunner::File(const TMacroStep& step, size_t index) {
  return win::ExpandWindowsPath(step.Arg(index));
}

TModule& TMacroRunner::Module(const TMacroStep& step, const std::string& file) {
  TModule* module = windows_->Ide().FindModule(file);
  if (!module) Fail(step, file + " is not open");
  return *module;
}

void TMacroRunner::Step(const TMacroStep& step) {
  const std::string& c = step.Command;
  if (c == "host") {
    Check(!windows_, step, "the IDE has started already");
    host_ = FindHostVariant(step.Arg(0));
    Check(host_ != nullptr, step, "unknown host '" + step.Arg(0) + "'");
    return;
  }
  if (c == "hold-key" || c == "release-key") {
    vcl::WORD key = ParseKeyStroke(step.Arg(0)).Key;
    std::erase(heldKeys_, key);
    if (c == "hold-key") heldKeys_.push_back(key);
    vcl::TKeyboardState state{};
    vcl::GetKeyboardState(state);
    state[key] = c == "hold-key" ? 0x80 : 0;
    vcl::SetKeyboardState(state);
    return;
  }
  if (c == "message" || c == "dialog") {
    answers_.push_back(step);
    return;
  }
  if (c == "exit") {
    if (windows_) windows_->Shutdown();
    windows_.reset();
    return;
  }
  if (c == "run") {
    auto process = win::TProcess::Create(step.Arg(0));
    Check(process != nullptr, step,
          "cannot run " + step.Arg(0) + ": " + win::SysErrorMessage(win::GetLastError()));
    Check(process->Wait(60000) == win::WAIT_OBJECT_0, step, step.Arg(0) + " did not end");
    Check(process->ExitCode() == 0, step,
          step.Arg(0) + " ended with exit code " + std::to_string(process->ExitCode()));
    return;
  }
  if (c == "expect-file") {
    std::string file = File(step, 0);
    const std::string& what = step.Arg(1);
    if (what == "exists") return Check(win::FileExists(file), step, file + " does not exist");
    if (what == "missing") return Check(!win::FileExists(file), step, file + " exists");
    if (what == "contains") {
      auto text = win::ReadFileText(file);
      return Check(text && text->find(Unescape(step.Arg(2))) != std::string::npos, step,
                   file + " does not contain \"" + step.Arg(2) + "\"");
    }
    Fail(step, "unknown file state '" + what + "'");
  }

  EnsureStarted(step);
  TIde& ide = windows_->Ide();
  if (c == "start") return;
  if (c == "open-project")
    return CheckIde(ide.OpenProject(File(step, 0)), step, "cannot open project");
  if (c == "close-project") return CheckIde(ide.CloseProject(), step, "cannot close the project");
  if (c == "open-file")
    return CheckIde(ide.OpenFile(File(step, 0)) != nullptr, step, "cannot open");
  if (c == "close-file") return CheckIde(ide.CloseFile(File(step, 0)), step, "cannot close");
  if (c == "save-file") return CheckIde(ide.SaveFile(File(step, 0)), step, "cannot save");
  if (c == "add-to-project") return CheckIde(ide.AddToProject(File(step, 0)), step, "cannot add");
  if (c == "remove-from-project")
    return CheckIde(ide.RemoveFromProject(File(step, 0)), step, "cannot remove");
  if (c == "expect-project") {
    std::string expected = step.Arg(0).empty() ? "" : File(step, 0);
    return Check(rtl::SameFileName(ide.ProjectName(), expected), step,
                 "the project is \"" + ide.ProjectName() + "\"");
  }
  if (c == "activate-editor") {
    TModule& module = Module(step, File(step, 0));
    windows_->ShowSource(module);
    TEditWindow* window = windows_->EditWindow(module.FileName());
    Check(window != nullptr, step, "no editor window");
    // The activation a click on the window makes, seen by every hook of the thread.
    vcl::SendMessage(window->Handle(), vcl::WM_ACTIVATE, vcl::MakeWParam(vcl::WA_ACTIVE, 0), 0);
    keyTarget_ = window->Editor()->Handle();
    vcl::Application()->ProcessMessages();
    return;
  }
  if (c == "cursor") {
    TModule& module = Module(step, File(step, 0));
    module.Buffer().SetCursor(
        {static_cast<int16_t>(step.IntArg(2) - 1), static_cast<int32_t>(step.IntArg(1))});
    return;
  }
  if (c == "show-designer") {
    TModule& module = Module(step, File(step, 0));
    Check(windows_->ShowForm(module), step, module.FileName() + " has no form");
    TDesignerWindow* designer = windows_->Designer(module.FileName());
    vcl::SendMessage(designer->Handle(), vcl::WM_ACTIVATE, vcl::MakeWParam(vcl::WA_ACTIVE, 0), 0);
    vcl::Application()->ProcessMessages();
    return;
  }
  if (c == "move-form") {
    TModule& module = Module(step, File(step, 0));
    Check(module.Form() != nullptr, step, module.FileName() + " has no form");
    int top = step.IntArg(1), left = step.IntArg(2);
    if (TDesignerWindow* designer = windows_->Designer(module.FileName()))
      designer->SetBounds(left, top, designer->Width(), designer->Height());  // a drag
    else
      ide.MoveForm(module, top, left);
    vcl::Application()->ProcessMessages();
    return;
  }
  if (c == "move-control") {
    TModule& module = Module(step, File(step, 0));
    ide.MoveComponent(module, step.Arg(1), step.IntArg(2), step.IntArg(3));  // locked: no move
    return;
  }
  if (c == "set-property") {
    TModule& module = Module(step, File(step, 0));
    return CheckIde(ide.SetFormProperty(module, step.Arg(1), step.Arg(2), step.Arg(3)), step,
                    "cannot set the property");
  }
  if (c == "keys") {
    for (const auto& spec : step.Args) {
      TKeyStroke stroke = ParseKeyStroke(spec);
      SendKey(step, stroke.Key, stroke.Shift, CharOfKey(stroke.Key, stroke.Shift));
    }
    return;
  }
  if (c == "type") {
    const std::string& text = step.Arg(0);
    for (size_t i = 0; i < text.size();) {
      rtl::TUtf8Char ch = rtl::DecodeUtf8(text, i);
      i += ch.length;
      vcl::WORD key = 0;
      vcl::TShiftState shift;
      if (ch.code >= 'a' && ch.code <= 'z')
        key = static_cast<vcl::WORD>(ch.code - 'a' + 'A');
      else if (ch.code >= 'A' && ch.code <= 'Z')
        key = static_cast<vcl::WORD>(ch.code), shift = {vcl::ssShift};
      else if (ch.code >= '0' && ch.code <= '9')
        key = static_cast<vcl::WORD>(ch.code);
      else if (ch.code == ' ')
        key = vcl::VK_SPACE;
      else if (ch.code == '\n')
        key = vcl::VK_RETURN, ch.code = U'\r';
      else
        key = vcl::VK_OEM_PERIOD;  // some punctuation key: the character is what counts
      SendKey(step, key, shift, ch.code);
    }
    return;
  }
  if (c == "click-menu")
    return ClickMenu(step, windows_->MainWindow()->MainMenu()->Items(), step.Arg(0));
  if (c == "click-menu-item") {
    auto* item = dynamic_cast<vcl::TMenuItem*>(FindNamed(windows_->MainWindow(), step.Arg(0)));
    Check(item != nullptr, step, "no menu item named " + step.Arg(0));
    std::vector<vcl::TMenuItem*> chain;
    for (auto* p = item->Parent(); p && p->Parent(); p = p->Parent())
      chain.insert(chain.begin(), p);
    for (auto* p : chain) p->Click();  // opening each menu on the way
    Check(item->Enabled(), step, step.Arg(0) + " is disabled");
    item->Click();
    vcl::Application()->ProcessMessages();
    return;
  }
  if (c == "screenshot-menu") {
    TAppBuilder* main = windows_->MainWindow();
    return MenuScreenshot(step, main, main->MainMenu()->Items(), step.Arg(0), step.Arg(1));
  }
  if (c == "screenshot-local-menu") {
    TEditWindow* window = windows_->EditWindow(File(step, 0));
    Check(window != nullptr, step, "no editor window for " + step.Arg(0));
    vcl::TPopupMenu* menu = window->LocalMenu();
    menu->SetPopupComponent(window->Editor());
    // Where a right click in the text would open it.
    vcl::TPoint origin = window->Editor()->ClientToScreen({0, 0});
    menu->Popup(origin.X + window->Editor()->Width() / 3, origin.Y + 60);
    vcl::Application()->ProcessMessages();
    Check(menu->Showing(), step, "the local menu did not open");
    return MenuScreenshot(step, window, menu->Items(), step.Args.size() > 2 ? step.Arg(2) : "",
                          step.Arg(1));
  }
  if (c == "click-local-menu") {
    TEditWindow* window = windows_->EditWindow(File(step, 0));
    Check(window != nullptr, step, "no editor window for " + step.Arg(0));
    vcl::TPopupMenu* menu = window->LocalMenu();
    menu->SetPopupComponent(window->Editor());
    if (menu->OnPopup) menu->OnPopup(menu);
    return ClickMenu(step, menu->Items(), step.Arg(1));
  }
  if (c == "expect-menu") {
    vcl::TMenuItem* item = windows_->MainWindow()->MainMenu()->Items();
    for (const auto& part : SplitPath(step.Arg(0))) {
      item = item ? FindCaption(item, part) : nullptr;
    }
    const std::string& what = step.Arg(1);
    const std::string& value = step.Arg(2);
    if (what == "exists")
      return Check((item != nullptr) == YesNo(step, value), step,
                   step.Arg(0) + (item ? " exists" : " does not exist"));
    Check(item != nullptr, step, "no menu " + step.Arg(0));
    if (what == "enabled")
      return Check(item->Enabled() == YesNo(step, value), step,
                   step.Arg(0) + (item->Enabled() ? " is enabled" : " is disabled"));
    if (what == "checked")
      return Check(item->Checked() == YesNo(step, value), step,
                   step.Arg(0) + (item->Checked() ? " is checked" : " is not checked"));
    if (what == "caption")
      return Check(item->Caption() == value, step, "the caption is \"" + item->Caption() + "\"");
    Fail(step, "unknown menu state '" + what + "'");
  }
  if (c == "expect-vcs") {
    ota::TIVCSClient* client = ide.VcsClient();
    Check(client != nullptr, step, "no version-control client is loaded");
    const std::string& what = step.Arg(0);
    std::string actual;
    if (what == "id")
      actual = client->GetIDString();
    else if (what == "menu-name")
      actual = client->GetMenuName();
    else if (what == "verb-count")
      actual = std::to_string(client->GetVerbCount());
    else
      Fail(step, "unknown client answer '" + what + "'");
    return Check(actual == step.Arg(1), step, "the client's " + what + " is \"" + actual + "\"");
  }
  if (c == "expect-window") {
    vcl::TCustomForm* form = FindWindow(step.Arg(0));
    const std::string& what = step.Arg(1);
    if (what == "hidden")
      return Check(!form || !form->Visible(), step, step.Arg(0) + " is visible");
    Check(form != nullptr, step, "no window " + step.Arg(0));
    if (what == "visible") return Check(form->Visible(), step, step.Arg(0) + " is hidden");
    if (what == "caption")
      return Check(form->Caption() == step.Arg(2), step,
                   "the caption is \"" + form->Caption() + "\"");
    Fail(step, "unknown window state '" + what + "'");
  }
  if (c == "expect-control") {
    vcl::TCustomForm* form = FindWindow(step.Arg(0));
    Check(form != nullptr, step, "no window " + step.Arg(0));
    auto* control = dynamic_cast<vcl::TControl*>(FindNamed(form, step.Arg(1)));
    Check(control != nullptr, step, "no control " + step.Arg(1) + " on " + step.Arg(0));
    const std::string& what = step.Arg(2);
    const std::string& value = step.Arg(3);
    if (what == "text")
      return Check(control->Text() == value, step, "the text is \"" + control->Text() + "\"");
    if (what == "enabled")
      return Check(control->Enabled() == YesNo(step, value), step,
                   step.Arg(1) + (control->Enabled() ? " is enabled" : " is disabled"));
    if (what == "visible")
      return Check(control->Visible() == YesNo(step, value), step,
                   step.Arg(1) + (control->Visible() ? " is visible" : " is hidden"));
    if (what == "checked") {
      auto* box = dynamic_cast<vcl::TCheckBox*>(control);
      Check(box != nullptr, step, step.Arg(1) + " is no check box");
      return Check(box->Checked() == YesNo(step, value), step,
                   step.Arg(1) + (box->Checked() ? " is checked" : " is not checked"));
    }
    Fail(step, "unknown control state '" + what + "'");
  }
  if (c == "expect-editor") {
    TModule& module = Module(step, File(step, 0));
    const TEditBuffer& b = module.Buffer();
    const std::string& what = step.Arg(1);
    std::string value = Unescape(step.Arg(2));
    if (what == "text") return Check(b.Text() == value, step, "the text is \"" + b.Text() + "\"");
    if (what == "contains")
      return Check(b.Text().find(value) != std::string::npos, step,
                   "the text does not contain \"" + step.Arg(2) + "\"");
    if (what == "readonly")
      return Check(b.ReadOnly() == YesNo(step, value), step,
                   b.ReadOnly() ? "the editor is read-only" : "the editor is writable");
    if (what == "modified")
      return Check(b.Modified() == YesNo(step, value), step,
                   b.Modified() ? "the buffer is modified" : "the buffer is unchanged");
    Fail(step, "unknown editor state '" + what + "'");
  }
  if (c == "expect-status") {
    TEditWindow* window = windows_->EditWindow(File(step, 0));
    Check(window != nullptr, step, "no editor window for " + step.Arg(0));
    auto* panel =
        dynamic_cast<vcl::TStatusPanel*>(window->StatusBar()->Panels()->FindItemID(step.IntArg(1)));
    Check(panel != nullptr, step, "no status panel " + step.Arg(1));
    return Check(panel->Text() == step.Arg(2), step, "the panel shows \"" + panel->Text() + "\"");
  }
  if (c == "screenshot") {
    vcl::TCustomForm* form = FindWindow(step.Arg(0));
    Check(form != nullptr, step, "no window " + step.Arg(0));
    return Screenshot(step, form, step.Arg(1));
  }
  if (c == "wait") {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(step.IntArg(0));
    do {
      vcl::Application()->ProcessMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < until);
    return;
  }
  Fail(step, c + " belongs in a dialog block");
}

vcl::HWND TMacroRunner::KeyTarget(const TMacroStep& step) {
  vcl::HWND focus = vcl::GetFocus();
  if (focus && vcl::IsWindowVisible(focus)) return focus;
  Check(keyTarget_ && vcl::IsWindow(keyTarget_), step, "no control has the focus");
  return keyTarget_;
}

void TMacroRunner::SendKey(const TMacroStep& step, vcl::WORD key, vcl::TShiftState shift,
                           char32_t ch) {
  vcl::HWND target = KeyTarget(step);
  vcl::TKeyboardState saved{};
  vcl::GetKeyboardState(saved);
  vcl::TKeyboardState state = saved;
  if (shift.Contains(vcl::ssShift)) state[vcl::VK_SHIFT] = 0x80;
  if (shift.Contains(vcl::ssCtrl)) state[vcl::VK_CONTROL] = 0x80;
  if (shift.Contains(vcl::ssAlt)) state[vcl::VK_MENU] = 0x80;
  state[key] = 0x80;
  vcl::SetKeyboardState(state);
  vcl::LPARAM data = 1 | (shift.Contains(vcl::ssAlt) ? (1 << 29) : 0);
  // As the window system delivers a key: the control's own look first, then the key, its
  // character, and the release.
  if (vcl::SendMessage(target, vcl::CN_KEYDOWN, key, data) == 0) {
    vcl::SendMessage(target, vcl::WM_KEYDOWN, key, data);
    if (ch && vcl::IsWindow(target)) vcl::SendMessage(target, vcl::WM_CHAR, ch, data);
  }
  if (vcl::IsWindow(target)) vcl::SendMessage(target, vcl::WM_KEYUP, key, data | (1u << 31));
  // Keys the script holds stay down; the rest go up.
  vcl::TKeyboardState after{};
  vcl::GetKeyboardState(after);
  for (int k : {static_cast<int>(vcl::VK_SHIFT), static_cast<int>(vcl::VK_CONTROL),
                static_cast<int>(vcl::VK_MENU), static_cast<int>(key)})
    after[k] = saved[k];
  vcl::SetKeyboardState(after);
  vcl::Application()->ProcessMessages();
}

void TMacroRunner::ClickMenu(const TMacroStep& step, vcl::TMenuItem* root,
                             const std::string& path) {
  vcl::TMenuItem* item = root;
  for (const auto& part : SplitPath(path)) {
    vcl::TMenuItem* next = FindCaption(item, part);
    Check(next != nullptr, step, "no menu item \"" + part + "\" in " + path);
    Check(next->Visible(), step, "\"" + part + "\" is not visible");
    Check(next->Enabled(), step, "\"" + part + "\" is disabled");
    item = next;
    item->Click();  // opening a menu is a click on its item, clicking the last runs it
    if (!deferredFailure_.empty()) throw EMacroError(std::exchange(deferredFailure_, {}));
  }
  vcl::Application()->ProcessMessages();
}

vcl::TCustomForm* TMacroRunner::FindWindow(const std::string& name) {
  if (windows_ && (name.find('\\') != std::string::npos || name.find('/') != std::string::npos)) {
    std::string file = win::ExpandWindowsPath(name);
    if (auto* w = windows_->EditWindow(file)) return w;
    return nullptr;
  }
  for (int i = 0; i < vcl::Screen()->FormCount(); ++i) {
    vcl::TCustomForm* form = vcl::Screen()->Forms(i);
    if (rtl::SameText(form->ClassName(), name) || rtl::SameText(form->Name(), name) ||
        form->Caption() == name)
      return form;
  }
  return nullptr;
}

vcl::TModalResult TMacroRunner::Run(const vcl::TInteraction& interaction) {
  std::string what = std::string(KindName(interaction.Kind)) + " \"" + interaction.Text + "\"";
  int line = current_ ? current_->Line : 0;
  auto fail = [&](const std::string& why) {
    if (deferredFailure_.empty()) deferredFailure_ = "line " + std::to_string(line) + ": " + why;
    return vcl::mrCancel;
  };
  if (answers_.empty()) return fail("unexpected " + what);
  TMacroStep answer = answers_.front();
  answers_.pop_front();
  line = answer.Line;
  if (answer.Command == "message") {
    if (interaction.Kind != vcl::TInteractionKind::MessageBox)
      return fail("a message box was expected, not the " + what);
    if (interaction.Text.find(answer.Arg(0)) == std::string::npos)
      return fail("the message box says \"" + interaction.Text + "\"");
    return ModalResultOf(answer.Arg(1));
  }
  vcl::TCustomForm* form = interaction.Form;
  const std::string& wanted = answer.Arg(0);
  bool matches =
      form && (rtl::SameText(form->ClassName(), wanted) || rtl::SameText(form->Name(), wanted) ||
               interaction.Caption.find(wanted) != std::string::npos ||
               interaction.Text.find(wanted) != std::string::npos);
  if (!matches) return fail("the dialog " + wanted + " was expected, not the " + what);
  form->BeginModal();
  form->Show();
  vcl::Application()->ProcessMessages();
  try {
    for (const auto& step : answer.Block) {
      DialogStep(step, form);
      if (form->ModalResult() != vcl::mrNone) break;
    }
  } catch (const rtl::Exception& e) {
    fail(e.Message());
  }
  if (form->ModalResult() == vcl::mrNone) {
    if (deferredFailure_.empty()) fail("the dialog " + wanted + " is still open after its steps");
    form->SetModalResult(vcl::mrCancel);
  }
  form->ModalDone();
  return form->EndModal();
}

void TMacroRunner::DialogStep(const TMacroStep& step, vcl::TCustomForm* form) {
  auto control = [&](const std::string& nameOrId) -> vcl::TControl* {
    int id = 0;
    if (rtl::TryStrToInt(nameOrId, id)) {
      vcl::HWND item = vcl::GetDlgItem(form->Handle(), id);
      return item ? vcl::FindControl(item) : nullptr;
    }
    return dynamic_cast<vcl::TControl*>(FindNamed(form, nameOrId));
  };
  const std::string& c = step.Command;
  if (c == "set") {
    vcl::TControl* target = control(step.Arg(0));
    Check(target != nullptr, step, "no control " + step.Arg(0) + " in the dialog");
    target->SetText(step.Arg(1));
    return;
  }
  if (c == "check") {
    auto* box = dynamic_cast<vcl::TCheckBox*>(control(step.Arg(0)));
    Check(box != nullptr, step, "no check box " + step.Arg(0) + " in the dialog");
    box->SetChecked(YesNo(step, step.Arg(1)));
    return;
  }
  if (c == "press") {
    vcl::TControl* target = control(step.Arg(0));
    Check(target != nullptr, step, "no button " + step.Arg(0) + " in the dialog");
    Check(target->Enabled(), step, step.Arg(0) + " is disabled");
    if (auto* button = dynamic_cast<vcl::TButton*>(target)) {
      button->Click();
    } else if (auto* win = dynamic_cast<vcl::TWinControl*>(target)) {
      vcl::SendMessage(form->Handle(), vcl::WM_COMMAND,
                       vcl::MakeWParam(win->ControlID(), vcl::BN_CLICKED),
                       reinterpret_cast<vcl::LPARAM>(win->Handle()));
    }
    vcl::Application()->ProcessMessages();
    return;
  }
  if (c == "result") {
    form->SetModalResult(ModalResultOf(step.Arg(0)));
    return;
  }
  if (c == "select") {
    vcl::TControl* target = control(step.Arg(0));
    auto* list = dynamic_cast<vcl::TCustomListBox*>(target);
    auto* combo = dynamic_cast<vcl::TCustomComboBox*>(target);
    Check(list || combo, step, step.Arg(0) + " is no list or combo box");
    const rtl::TStrings* items = list ? list->Items() : combo->Items();
    const std::string& entry = step.Arg(1);
    int index = -1;
    if (!entry.empty() && entry[0] == '#')
      index = rtl::StrToIntDef(entry.substr(1), -1);
    else
      index = items->IndexOf(entry);
    Check(index >= 0 && index < items->Count(), step, "no entry " + entry + " in " + step.Arg(0));
    if (list)
      list->SetItemIndex(index);
    else
      combo->SetItemIndex(index);
    vcl::Application()->ProcessMessages();
    return;
  }
  if (c == "screenshot") return Screenshot(step, form, step.Arg(1));
  if (c == "expect-control") {
    vcl::TControl* target = control(step.Arg(1));
    Check(target != nullptr, step, "no control " + step.Arg(1) + " in the dialog");
    if (step.Arg(2) == "text")
      return Check(target->Text() == step.Arg(3), step, "the text is \"" + target->Text() + "\"");
    if (step.Arg(2) == "enabled")
      return Check(target->Enabled() == YesNo(step, step.Arg(3)), step, step.Arg(1) + " differs");
    if (step.Arg(2) == "default") {
      auto* button = dynamic_cast<vcl::TButton*>(target);
      Check(button != nullptr, step, step.Arg(1) + " is no button");
      return Check(button->Default() == YesNo(step, step.Arg(3)), step,
                   step.Arg(1) + (button->Default() ? " is" : " is not") + " the default button");
    }
    Fail(step, "unknown control state '" + step.Arg(2) + "'");
  }
  Fail(step, c + " cannot be used in a dialog block");
}

void TMacroRunner::MenuScreenshot(const TMacroStep& step, vcl::TCustomForm* form,
                                  vcl::TMenuItem* root, const std::string& path,
                                  const std::string& file) {
  struct TCloseMenus {
    ~TCloseMenus() { vcl::CloseMenus(); }
  } closeMenus;
  vcl::TMenuItem* item = root;
  for (const auto& part : path.empty() ? std::vector<std::string>{} : SplitPath(path)) {
    vcl::TMenuItem* next = FindCaption(item, part);
    Check(next != nullptr, step, "no menu item \"" + part + "\" in " + path);
    Check(next->DropDown(), step, "the menu \"" + part + "\" did not open");
    if (!deferredFailure_.empty()) throw EMacroError(std::exchange(deferredFailure_, {}));
    item = next;
  }
  Screenshot(step, form, file);
}

void TMacroRunner::Screenshot(const TMacroStep& step, vcl::TCustomForm* form,
                              const std::string& file) {
  std::filesystem::path path = file;
  if (path.is_relative()) path = screenshotFolder_ / path;
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  vcl::Application()->ProcessMessages();
  vcl::TBitmap bitmap;
  vcl::SnapshotWindow(form, bitmap);
  shotNote_ = ": " + path.string() + " (" + std::to_string(bitmap.Width()) + "x" +
              std::to_string(bitmap.Height()) + ")";
  try {
    bitmap.SaveToFile(path);
  } catch (const rtl::Exception& e) {
    Fail(step, "cannot save the screenshot " + path.string() + ": " + e.Message());
  }
  Check(std::filesystem::exists(path), step, "no screenshot was written to " + path.string());
}

}  // namespace hostide
