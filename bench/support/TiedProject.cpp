/*
 * Lays out a minimal project folder, replacing the .dpr and vss.qrv of an earlier call.
 */
#include "support/TiedProject.h"

#include <fstream>

#include "win/Drives.h"

namespace qrv::bench {

void WriteTiedProject(const std::filesystem::path& folder, const std::string& name,
                      const std::filesystem::path& ini) {
  std::filesystem::create_directories(folder);
  // Each temporary stream closes at the end of its statement, so both files are complete on
  // return.
  std::ofstream(folder / (name + ".dpr"), std::ios::binary)
      << "program " << name << ";\r\n\r\nbegin\r\nend.\r\n";
  std::ofstream(folder / "vss.qrv", std::ios::binary)
      << "[" << name << ".dpr]\r\nSCPATH=$/" << name << "\r\nSCDB=" << win::ToWindowsPath(ini)
      << "\r\n";
}

}  // namespace qrv::bench
