/*
 * Works out companion file names from stored patterns: a file's extension selects the patterns,
 * and each is expanded with the base name and put behind the file's folder. This is text work
 * alone; whether the resulting files exist is not checked.
 */
#include "addin/sourcesafe/TQRVAssoc.h"

#include "addin/settings/TQRVRegFactory.h"
#include "addin/settings/TRegAssoc.h"
#include "rtl/Paths.h"

namespace qrv {

RTL_DEFINE_CLASS(TQRVAssoc, rtl::TObject)

namespace {

// Cuts off the last extension alone: "Main.pas" has 8 characters less 4, giving "Main".
std::string BaseName(const std::string& file) {
  const std::string name = rtl::ExtractFileName(file);
  return name.substr(0, name.size() - rtl::ExtractFileExt(name).size());
}

}  // namespace

std::string ExpandAssocPattern(const std::string& pattern, const std::string& baseName) {
  const std::size_t star = pattern.find('*');
  if (star == std::string::npos) return baseName + pattern;
  std::string expanded = pattern;
  // Later stars stay as they are: "*_*.txt" for Main becomes "Main_*.txt".
  expanded.replace(star, 1, baseName);
  return expanded;
}

TQRVAssoc::TQRVAssoc() : settings_(QRVRegFactory()->CreateRegAssoc()) {}

TQRVAssoc::~TQRVAssoc() = default;

// Appends to list without clearing it, so a caller can gather the companions of several files.
void TQRVAssoc::GetAssociatedFiles(const std::string& file, rtl::TStrings& list) {
  const std::string extension = rtl::ExtractFileExt(file);
  if (extension.empty()) return;
  rtl::TStringList patterns;
  settings_->ReadAssociations(extension, patterns);
  const std::string folder = rtl::ExtractFilePath(file);
  const std::string base = BaseName(file);
  for (int i = 0; i < patterns.Count(); ++i)
    list.Add(folder + ExpandAssocPattern(patterns[i], base));
}

std::string TQRVAssoc::GetAssociatedFile(const std::string& file, const std::string& pattern) {
  return rtl::ExtractFilePath(file) + ExpandAssocPattern(pattern, BaseName(file));
}

// The two lookups above do not consult this switch; a caller that wants to honour it has to ask
// first.
bool TQRVAssoc::IsEnabled() { return !settings_->GetDisableAssoc(); }

}  // namespace qrv
