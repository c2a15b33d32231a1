// WinHlp32.exe: the platform's help viewer. "WinHlp32.exe Quorx.hlp" finds the help file as
// WinHelp does (a path as given; a bare name through HKLM "Software\Microsoft\Windows\Help",
// where programs record the folder of their help files, then the Windows help folder, then the
// current folder) and shows its topics: their titles in a list, the chosen topic's text beside it.
// A help file is text: a line starting with "#" begins a topic and carries its title, ";" lines
// before the first topic are remarks. The contents file beside it (".cnt") gives the window title
// (":Title ..."). With -Screenshot=<host file.png> it draws its window into that picture and ends.

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "rtl/Paths.h"
#include "rtl/Strings.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"
#include "vcl/ListBox.h"
#include "vcl/Snapshot.h"
#include "vcl/StdCtrls.h"
#include "win/Files.h"
#include "win/Registry.h"

namespace {

struct TTopic {
  std::string title;
  std::string text;
};

std::optional<std::string> FindHelpFile(const std::string& name) {
  if (name.find_first_of("\\/:") != std::string::npos)
    return win::FileExists(name) ? std::optional<std::string>(name) : std::nullopt;
  std::vector<std::string> folders;
  win::TRegistry registry;
  registry.SetRootKey(win::HKEY_LOCAL_MACHINE);
  if (registry.OpenKeyReadOnly("Software\\Microsoft\\Windows\\Help") && registry.ValueExists(name))
    folders.push_back(registry.ReadString(name));
  folders.push_back("C:\\WINDOWS\\HELP");
  folders.push_back(win::GetCurrentDir());
  for (const std::string& folder : folders) {
    const std::string path = rtl::IncludeTrailingPathDelimiter(folder) + name;
    if (win::FileExists(path)) return path;
  }
  return std::nullopt;
}

// A topic's lines flow into paragraphs: a blank line ends one, a line starting with "- " is an
// item of its own, and the window wraps them at its width.
std::string Reflow(const std::vector<std::string>& lines) {
  std::string text;
  bool open = false;
  for (const std::string& line : lines) {
    const std::string words = rtl::Trim(line);
    if (words.empty()) {
      if (open) text += "\r\n";
      text += "\r\n";
      open = false;
    } else if (open && words.rfind("- ", 0) != 0) {
      text += " " + words;
    } else {
      if (open) text += "\r\n";
      text += words;
      open = true;
    }
  }
  return text;
}

std::vector<TTopic> ReadTopics(const std::string& text) {
  std::vector<TTopic> topics;
  std::vector<std::vector<std::string>> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '#') {
      topics.push_back({rtl::Trim(line.substr(1)), {}});
      lines.emplace_back();
    } else if (!topics.empty()) {
      lines.back().push_back(line);
    }
  }
  for (std::size_t i = 0; i < topics.size(); ++i) topics[i].text = Reflow(lines[i]);
  return topics;
}

std::string ContentsTitle(const std::string& helpFile) {
  const std::string contents = rtl::ChangeFileExt(helpFile, ".cnt");
  std::istringstream in(win::ReadFileText(contents).value_or(""));
  for (std::string line; std::getline(in, line);)
    if (line.rfind(":Title ", 0) == 0) return rtl::Trim(line.substr(7));
  return "Windows Help";
}

void Warn(const std::string& text) {
  vcl::Application()->MessageBox(text, "Windows Help", vcl::MB_OK | vcl::MB_ICONWARNING);
}

}  // namespace

int main(int argc, char** argv) {
  vcl::TApplication* app = vcl::Application();
  app->SetTitle("Windows Help");
  std::string name, screenshot;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("-Screenshot=", 0) == 0)
      screenshot = arg.substr(12);
    else if (name.empty())
      name = arg;
  }
  if (name.empty()) {
    Warn("Name the help file to show: WinHlp32 <file>.hlp");
    return 1;
  }
  const std::optional<std::string> file = FindHelpFile(name);
  const std::optional<std::string> text = file ? win::ReadFileText(*file) : std::nullopt;
  if (!text) {
    Warn("Cannot find the " + name + " file.");
    return 1;
  }
  const std::vector<TTopic> topics = ReadTopics(*text);
  if (topics.empty()) {
    Warn(*file + " is not a help file: it has no topics.");
    return 1;
  }

  auto* form = app->CreateForm<vcl::TForm>();
  form->SetName("WinHelp");
  form->SetCaption(ContentsTitle(*file));
  form->SetBounds(140, 100, 760, 460);
  auto* list = new vcl::TListBox(form);
  list->SetName("Topics");
  list->SetParent(form);
  list->SetAlign(vcl::alLeft);
  list->SetWidth(250);
  auto* page = new vcl::TMemo(form);
  page->SetName("Topic");
  page->SetParent(form);
  page->SetAlign(vcl::alClient);
  page->SetReadOnly(true);
  page->SetScrollBars(vcl::ssVertical);
  page->SetWordWrap(true);
  for (const TTopic& topic : topics) list->Items()->Add(topic.title);
  list->OnClick = [&topics, list, page](vcl::TObject*) {
    const int index = list->ItemIndex();
    if (index >= 0) page->Lines()->SetText(topics[static_cast<std::size_t>(index)].text);
  };
  list->SetItemIndex(0);
  page->Lines()->SetText(topics.front().text);
  if (!screenshot.empty()) {
    form->Show();
    app->ProcessMessages();
    vcl::TBitmap picture;
    vcl::SnapshotWindow(form, picture);
    picture.SaveToFile(std::filesystem::path(screenshot));
    return 0;
  }
  app->Run();
  return 0;
}
