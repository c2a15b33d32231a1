// An IDE project on disk tied to a SourceSafe project, as the add-in's vss.qrv records it.
#pragma once

#include <filesystem>
#include <string>

namespace qrv::bench {

// Writes folder/<name>.dpr (an empty program) and folder/vss.qrv tying it to $/<name> of the
// database whose srcsafe.ini is ini (a host path).
void WriteTiedProject(const std::filesystem::path& folder, const std::string& name,
                      const std::filesystem::path& ini);

}  // namespace qrv::bench
