#pragma once
// Libraries loaded by their Windows paths over the host's dynamic loader, and the modules of the
// process: their file names and the module that holds an address.

#include <optional>
#include <string>

#include "win/Errors.h"

namespace win {

// A loaded module (the loader's handle). nullptr for the program itself where noted.
using HMODULE = struct HMODULE__*;
using FARPROC = void*;

// Loads a library by Windows path (".dll" added when the name has no extension; a bare name is
// looked for beside the program, in the Windows folders and in the current folder). Loading it
// again gives the same handle and counts a reference. nullptr on failure with ERROR_MOD_NOT_FOUND
// (126) or ERROR_BAD_EXE_FORMAT (193) in GetLastError().
HMODULE LoadLibrary(const std::string& path);
// Drops one reference; the library unloads with its last.
bool FreeLibrary(HMODULE module);
// The exported symbol; nullptr with ERROR_PROC_NOT_FOUND when it has none of that name.
FARPROC GetProcAddress(HMODULE module, const std::string& name);

// The Windows path of a module's file; nullptr means the program. Empty on failure.
std::string GetModuleFileName(HMODULE module);
// A module already loaded, by file name ("VssD4.dll") or full Windows path, compared without
// regard to case; an empty name is the program. No reference is counted. nullptr with
// ERROR_MOD_NOT_FOUND when none matches.
HMODULE GetModuleHandle(const std::string& name);

// The module that holds an address (code or data of a loaded image).
struct TModuleInfo {
  HMODULE module = nullptr;
  // The module's load address: address - base is the address in the file's own terms (the
  // virtual address that its symbol tables and map file use).
  const void* base = nullptr;
  std::string fileName;  // Windows path
};
// nullopt when no loaded module holds the address (heap, stack, unmapped memory).
std::optional<TModuleInfo> ModuleFromAddress(const void* address);

}  // namespace win
