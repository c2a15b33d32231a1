// TLibImp.exe, the IDE's type-library importer:
//   TLibImp [-D<folder>] [-F<file>] [-P+|-P-] [-C+|-C-] [-I+|-I-] <type library>
// -D: the output folder (default: the current folder); -P: the Pascal unit <base>_TLB.pas with its
// resource <base>_TLB.dcr (on by default); -C: the C++ header <base>_TLB.h; -I: the interface
// definition text, named by -F with the extension ".idl" (default: <base>.idl). Paths are Windows
// paths. Exit code 0 on success, 1 with a message on the error output otherwise.

#include <cstdio>
#include <string>
#include <vector>

#include "hostide/TypeLibrary.h"
#include "rtl/Paths.h"
#include "rtl/Strings.h"
#include "win/Drives.h"
#include "win/Files.h"

namespace {

struct TOptions {
  std::string folder;
  std::string fileName;
  bool pascal = true, cpp = false, idl = false;
  std::string source;
};

bool Switch(const std::string& arg, const char* name, bool& value) {
  if (arg.size() != 3 || !rtl::SameText(arg.substr(0, 2), name)) return false;
  if (arg[2] != '+' && arg[2] != '-') return false;
  value = arg[2] == '+';
  return true;
}

int Run(const std::vector<std::string>& args) {
  TOptions o;
  for (const auto& arg : args) {
    if (arg.size() >= 2 && (arg[0] == '-' || arg[0] == '/')) {
      std::string sw = "-" + arg.substr(1);
      if (Switch(sw, "-P", o.pascal) || Switch(sw, "-C", o.cpp) || Switch(sw, "-I", o.idl))
        continue;
      if (rtl::SameText(sw.substr(0, 2), "-D")) {
        o.folder = sw.substr(2);
        continue;
      }
      if (rtl::SameText(sw.substr(0, 2), "-F")) {
        o.fileName = sw.substr(2);
        continue;
      }
      std::fprintf(stderr, "Unknown option %s\n", arg.c_str());
      return 1;
    }
    o.source = arg;
  }
  if (o.source.empty()) {
    std::fprintf(stderr, "Usage: TLibImp [-D<folder>] [-F<file>] [-P+|-] [-C+|-] [-I+|-] <tlb>\n");
    return 1;
  }
  std::string source = win::ExpandWindowsPath(o.source);
  auto bytes = win::ReadFileText(source);
  if (!bytes) {
    std::fprintf(stderr, "Cannot open %s: %s\n", source.c_str(),
                 win::SysErrorMessage(win::GetLastError()).c_str());
    return 1;
  }
  hostide::TTypeLibrary lib = hostide::TTypeLibrary::Read(*bytes);
  std::string folder = rtl::IncludeTrailingBackslash(
      win::ExpandWindowsPath(o.folder.empty() ? win::GetCurrentDir() : o.folder));
  std::string base = rtl::ChangeFileExt(rtl::ExtractFileName(source), "");
  auto write = [](const std::string& path, const std::string& text) {
    if (!win::WriteFileText(path, text)) {
      std::fprintf(stderr, "Cannot write %s: %s\n", path.c_str(),
                   win::SysErrorMessage(win::GetLastError()).c_str());
      return false;
    }
    return true;
  };
  if (o.pascal) {
    if (!write(folder + base + "_TLB.pas", lib.PascalUnit(base + "_TLB"))) return 1;
    // The component resource of the import (the original holds the controls' palette bitmaps).
    if (!write(folder + base + "_TLB.dcr", std::string("DCR\0", 4) + lib.Name)) return 1;
  }
  if (o.cpp && !write(folder + base + "_TLB.h", lib.CppHeader(base + "_TLB"))) return 1;
  if (o.idl) {
    std::string name = o.fileName.empty() ? base : o.fileName;
    if (!write(folder + rtl::ChangeFileExt(name, ".idl"), lib.Idl())) return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const rtl::Exception& e) {
    std::fprintf(stderr, "%s\n", e.Message().c_str());
    return 1;
  }
}
