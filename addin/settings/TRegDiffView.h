#pragma once
// Settings of the difference and merge windows (key DiffView): syntax colouring, blank handling,
// the line colours, the backup extension of merges, and the words SS.EXE prints for changed,
// deleted and inserted lines in the chosen SourceSafe language.

#include <string>

#include "addin/settings/TReg.h"
#include "vcl/Graphics.h"

namespace qrv {

class TRegDiffView : public TReg {
  RTL_DECLARE_CLASS(TRegDiffView)
 public:
  virtual bool GetSyntax();
  virtual void SetSyntax(bool value);
  virtual bool GetIgnoreSpaces();
  virtual void SetIgnoreSpaces(bool value);
  virtual vcl::TColor GetChangeColor();
  virtual void SetChangeColor(vcl::TColor value);
  virtual vcl::TColor GetInsertColor();
  virtual void SetInsertColor(vcl::TColor value);
  virtual vcl::TColor GetDeleteColor();
  virtual void SetDeleteColor(vcl::TColor value);
  virtual vcl::TColor GetConflictColor();
  virtual void SetConflictColor(vcl::TColor value);
  virtual std::string GetMergeExt();
  virtual void SetMergeExt(const std::string& value);
  // "Change:", "Del:", "Ins:" in English.
  virtual std::string GetChangeKeyword();
  virtual std::string GetDeleteKeyword();
  virtual std::string GetInsertKeyword();

 private:
  std::string ReadKeyword(const std::string& name);
};

}  // namespace qrv
