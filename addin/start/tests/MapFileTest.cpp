// The map file written beside each add-in library: its addresses are those of the loaded image
// (minus the load address and 0x1000), in the sections the error report searches.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "win/Drives.h"
#include "win/Module.h"

namespace qrv {
namespace {

namespace fs = std::filesystem;

fs::path BinDir() {
  const char* dir = std::getenv("QRV_BIN_DIR");
  return dir ? fs::path(dir) : fs::current_path();
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Hex8(std::uintptr_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "%08llX", static_cast<unsigned long long>(value));
  return text;
}

TEST(MapFileTest, EntryPointIsFoundByItsLoadedAddress) {
  for (const char* name : {"VssD3", "VssB4"}) {
    SCOPED_TRACE(name);
    std::string map = ReadAll(BinDir() / (std::string(name) + ".map"));
    ASSERT_FALSE(map.empty());
    std::size_t detailed = map.find("Detailed map"), publics = map.find("Publics by Value"),
                lines = map.find("Line numbers");
    ASSERT_NE(detailed, std::string::npos);
    ASSERT_LT(detailed, publics);
    ASSERT_LT(publics, lines);

    win::HMODULE library =
        win::LoadLibrary(win::ToWindowsPath(BinDir() / (std::string(name) + ".dll")));
    ASSERT_NE(library, nullptr);
    const void* entry = win::GetProcAddress(library, "QRVENTRY");
    ASSERT_NE(entry, nullptr);
    std::optional<win::TModuleInfo> module = win::ModuleFromAddress(entry);
    ASSERT_TRUE(module);
    std::string address = Hex8(reinterpret_cast<std::uintptr_t>(entry) -
                               reinterpret_cast<std::uintptr_t>(module->base) - 0x1000);
    EXPECT_TRUE(win::FreeLibrary(library));  // the start and stop code run in between

    // "Publics by Value": the address, then the name on the rest of the line.
    std::size_t p = map.find(address, publics);
    ASSERT_LT(p, lines) << address;
    EXPECT_EQ(map.substr(p + 8, map.find("\r\n", p) - p - 8), "       QRVENTRY");
    // "Line numbers": the entry's first line, in its unit's section.
    std::size_t row = map.find("0001:" + address, lines);
    ASSERT_NE(row, std::string::npos);
    std::size_t section = map.rfind("Line numbers for ", row);
    EXPECT_EQ(map.substr(section, map.find("\r\n", section) - section),
              "Line numbers for QRVEntry(QRVEntry.cpp) segment .text");
  }
}

}  // namespace
}  // namespace qrv
