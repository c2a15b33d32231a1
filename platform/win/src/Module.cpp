/*
 * Implements the Windows module calls on top of the dynamic loader, so an HMODULE here is a dlopen
 * handle cast to another type. Loading turns a Windows name into candidate paths, maps each to a
 * host file and opens the first that exists. Lookups by name or address instead walk a snapshot of
 * the loaded images, whose first entry is the program, and turn the match into a handle that
 * carries no reference of its own. Only handles from LoadLibrary are therefore to be paired with
 * FreeLibrary. Failures are reported through the last error code.
 */
#include "win/Module.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "SearchCandidates.h"
#include "rtl/Strings.h"
#include "win/Drives.h"
#include "win/Files.h"

namespace fs = std::filesystem;

namespace win {

namespace {

HMODULE ToHandle(void* handle) { return reinterpret_cast<HMODULE>(handle); }
void* FromHandle(HMODULE module) { return reinterpret_cast<void*>(module); }

std::string ProgramHostPath() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.string();
}

// A path that has no Windows form gives an empty string and leaves the exception's code as the
// last error; an empty input returns empty without touching it.
std::string WindowsPathOrEmpty(const std::string& host) {
  if (host.empty()) return {};
  try {
    return ToWindowsPath(host);
  } catch (const EOSError& error) {
    SetLastError(error.ErrorCode());
    return {};
  }
}

// One loaded image, as the dynamic loader lists it.
struct LoadedImage {
  std::string hostPath;  // empty name in the list means the program
  ElfW(Addr) base = 0;
  bool holdsAddress = false;
};

// Collects the images in loader order and marks the one with a loaded segment around address.
// Callers that only need the paths pass null.
std::vector<LoadedImage> LoadedImages(const void* address) {
  struct Context {
    std::vector<LoadedImage> images;
    ElfW(Addr) address;
  } context{{}, reinterpret_cast<ElfW(Addr)>(address)};
  ::dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* ctx = static_cast<Context*>(data);
        LoadedImage image;
        image.hostPath = info->dlpi_name ? info->dlpi_name : "";
        image.base = info->dlpi_addr;
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& segment = info->dlpi_phdr[i];
          if (segment.p_type != PT_LOAD) continue;
          const ElfW(Addr) start = info->dlpi_addr + segment.p_vaddr;
          // The end is exclusive: with base 0x10000, p_vaddr 0x1000 and p_memsz 0x500, addresses
          // 0x11000 to 0x114ff match.
          if (ctx->address >= start && ctx->address < start + segment.p_memsz)
            image.holdsAddress = true;
        }
        ctx->images.push_back(std::move(image));
        // A non-zero result would end the walk at this image.
        return 0;
      },
      &context);
  // The loader lists the program under an empty name (and the vDSO under its own).
  for (std::size_t i = 0; i < context.images.size(); ++i) {
    std::string& hostPath = context.images[i].hostPath;
    // Images without a file keep their entry with an empty path, so index 0 goes on meaning the
    // program for the callers.
    if (i == 0 && hostPath.empty())
      hostPath = ProgramHostPath();
    else if (hostPath.empty() || hostPath[0] != '/')
      hostPath.clear();  // the vDSO and the like: no file
  }
  return context.images;
}

std::string FileNamePart(const std::string& windowsPath) {
  const auto slash = windowsPath.find_last_of("\\/");
  return slash == std::string::npos ? windowsPath : windowsPath.substr(slash + 1);
}

// The handle of an image that is already loaded, without counting a reference.
HMODULE HandleOf(const LoadedImage& image, bool isProgram) {
  // This handle is not closed again, as the program itself is never unloaded.
  if (isProgram) return ToHandle(::dlopen(nullptr, RTLD_LAZY | RTLD_NOLOAD));
  void* handle = ::dlopen(image.hostPath.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  if (handle) ::dlclose(handle);  // NOLOAD counted one; the library stays loaded by the others
  return ToHandle(handle);
}

// The loader reports failures only as text, so the kind of error is read from its wording; a null
// message counts as no match.
bool LooksLikeBadImage(const char* message) {
  return message &&
         (std::strstr(message, "invalid ELF header") || std::strstr(message, "file too short") ||
          std::strstr(message, "wrong ELF class") || std::strstr(message, "not a dynamic") ||
          std::strstr(message, "ELF file"));
}

}  // namespace

HMODULE LoadLibrary(const std::string& path) {
  std::string name = path;
  if (name.empty()) {
    FailWith(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  // "Name." means a name without an extension; otherwise ".dll" is added when none is given.
  const auto slash = name.find_last_of("\\/");
  const auto dot = name.find_last_of('.');
  // "foo." becomes "foo", "foo" becomes "foo.dll" and "foo.drv" stays. In "C:\a.b\foo" the last
  // dot comes before the last slash, so it belongs to the folder and ".dll" is added.
  if (!name.empty() && name.back() == '.')
    name.pop_back();
  else if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    name += ".dll";

  for (const std::string& candidate : detail::SearchCandidates(name, detail::TSearchFor::Library)) {
    fs::path host;
    try {
      host = HostPathOf(candidate);
    } catch (const EOSError&) {
      // A candidate that cannot be mapped to a host path does not end the search.
      continue;
    }
    std::error_code ec;
    if (!fs::is_regular_file(host, ec)) continue;
    // RTLD_NOW makes an unresolved function fail here instead of at its first call. The first
    // existing file decides: if it does not load, later candidates are not tried.
    void* handle = ::dlopen(host.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      FailWith(LooksLikeBadImage(::dlerror()) ? ERROR_BAD_EXE_FORMAT : ERROR_MOD_NOT_FOUND);
      return nullptr;
    }
    SetLastError(ERROR_SUCCESS);
    return ToHandle(handle);
  }
  FailWith(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

bool FreeLibrary(HMODULE module) {
  if (!module) return FailWith(ERROR_INVALID_HANDLE);
  // This gives back one reference; the library stays loaded while others remain.
  if (::dlclose(FromHandle(module)) != 0) return FailWith(ERROR_INVALID_HANDLE);
  return true;
}

FARPROC GetProcAddress(HMODULE module, const std::string& name) {
  // Without a module the search covers the program's global scope, which leaves out libraries that
  // LoadLibrary opened with RTLD_LOCAL.
  void* handle = module ? FromHandle(module) : ::dlopen(nullptr, RTLD_LAZY);
  ::dlerror();
  void* symbol = ::dlsym(handle, name.c_str());
  if (!module) ::dlclose(handle);
  if (!symbol) FailWith(ERROR_PROC_NOT_FOUND);
  return symbol;
}

std::string GetModuleFileName(HMODULE module) {
  if (!module) return WindowsPathOrEmpty(ProgramHostPath());
  link_map* map = nullptr;
  if (::dlinfo(FromHandle(module), RTLD_DI_LINKMAP, &map) != 0 || !map) {
    FailWith(ERROR_INVALID_HANDLE);
    return {};
  }
  // The loader gives the program an empty name, so its path comes from /proc instead.
  if (!map->l_name || !*map->l_name) return WindowsPathOrEmpty(ProgramHostPath());
  return WindowsPathOrEmpty(map->l_name);
}

HMODULE GetModuleHandle(const std::string& name) {
  if (name.empty()) return ToHandle(::dlopen(nullptr, RTLD_LAZY | RTLD_NOLOAD));
  // A colon alone also makes the name a path, which is expanded and compared in full; otherwise
  // only file names are compared.
  const bool fullPath = name.find_first_of("\\/:") != std::string::npos;
  std::string wanted = fullPath ? ExpandWindowsPath(name) : name;
  const bool hasExtension = FileNamePart(wanted).find('.') != std::string::npos;
  const std::vector<LoadedImage> images = LoadedImages(nullptr);
  for (std::size_t i = 0; i < images.size(); ++i) {
    if (images[i].hostPath.empty()) continue;
    const std::string windowsPath = WindowsPathOrEmpty(images[i].hostPath);
    if (windowsPath.empty()) continue;
    std::string candidate = fullPath ? windowsPath : FileNamePart(windowsPath);
    // A wanted "foo" finds "foo.dll" because the candidate loses its extension, while a wanted
    // "foo.dll" is compared whole. Names of four characters or fewer are taken from position 0,
    // which keeps the unsigned subtraction from wrapping.
    if (!hasExtension &&
        rtl::SameText(candidate.substr(candidate.size() > 4 ? candidate.size() - 4 : 0), ".dll"))
      candidate.resize(candidate.size() - 4);
    if (rtl::SameText(candidate, wanted)) return HandleOf(images[i], i == 0);
  }
  FailWith(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

std::optional<TModuleInfo> ModuleFromAddress(const void* address) {
  const std::vector<LoadedImage> images = LoadedImages(address);
  for (std::size_t i = 0; i < images.size(); ++i) {
    // An address in an image without a file, such as the vDSO, ends in ERROR_MOD_NOT_FOUND like
    // one outside all images.
    if (!images[i].holdsAddress || images[i].hostPath.empty()) continue;
    TModuleInfo info;
    info.module = HandleOf(images[i], i == 0);
    info.base = reinterpret_cast<const void*>(images[i].base);
    info.fileName = WindowsPathOrEmpty(images[i].hostPath);
    return info;
  }
  FailWith(ERROR_MOD_NOT_FOUND);
  return std::nullopt;
}

}  // namespace win
