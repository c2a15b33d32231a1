#pragma once
// Associated files: the companion files of a file, such as a unit's form. Each main extension
// (".pas", with its dot) has a list of patterns in the settings; a pattern's first "*" stands for
// the file's base name ("*.dfm" gives Main.dfm for Main.pas), a pattern without "*" is appended to
// it (".dcr" gives Main.dcr).

#include <memory>
#include <string>

#include "rtl/ClassInfo.h"
#include "rtl/StringList.h"

namespace qrv {

class TRegAssoc;

class TQRVAssoc : public rtl::TObject {
  RTL_DECLARE_CLASS(TQRVAssoc)
 public:
  TQRVAssoc();
  ~TQRVAssoc() override;
  TQRVAssoc(const TQRVAssoc&) = delete;
  TQRVAssoc& operator=(const TQRVAssoc&) = delete;

  // Adds the file's folder followed by each expanded pattern of the file's extension, in stored
  // order; an extension without an association adds nothing.
  virtual void GetAssociatedFiles(const std::string& file, rtl::TStrings& list);
  // The file's folder followed by the pattern expanded for the file's base name.
  virtual std::string GetAssociatedFile(const std::string& file, const std::string& pattern);
  // False when associations are switched off ("DisableAssoc").
  virtual bool IsEnabled();

 private:
  std::unique_ptr<TRegAssoc> settings_;
};

// The pattern for a base name: its first "*" replaced by the name, or the name followed by it.
std::string ExpandAssocPattern(const std::string& pattern, const std::string& baseName);

}  // namespace qrv
