#pragma once
// The one place where the add-in shows a file, shows the differences between two versions of a
// file, and (with the merge window) runs the merge of a file a check-in left with conflicts. A
// caller makes one object per action, calls one operation and frees it. The object keeps a list of
// the temporary copies it made and deletes them when it is freed, except the two files handed to an
// external difference program, which may still read them afterwards.
//
// Differences come from SS.EXE's Diff command, written into a temporary file that the internal
// difference window reads; or, when the options name one, from an external difference program.

#include <string>
#include <vector>

#include "addin/sourcesafe/IQRVViewCommands.h"
#include "rtl/ClassInfo.h"
#include "ssapi/SourceSafe.h"

namespace ota {
class TIModuleInterface;
}
namespace vcl {
class TComponent;
}

namespace qrv {

class TQRVItem;

class TQRVViewCommands : public rtl::TObject, public IQRVViewCommands {
  RTL_DECLARE_CLASS(TQRVViewCommands)
 public:
  // Reads the viewers, the blank handling and SS.EXE's path from the settings.
  TQRVViewCommands();
  ~TQRVViewCommands() override;
  TQRVViewCommands(const TQRVViewCommands&) = delete;
  TQRVViewCommands& operator=(const TQRVViewCommands&) = delete;

  // The SourceSafe version of the item, in the text viewer (or by the shell when binary).
  void ViewVCSVersion(TQRVItem& Item) override;
  // A file on disk; forms and type libraries are turned into text first.
  void ViewFile(const std::string& FileName, bool IsBinary) override;
  // The differences between the SourceSafe versions two items stand for.
  void CompareVersions(TQRVItem& ItemA, TQRVItem& ItemB) override;
  // The differences between the SourceSafe version of the item and the local file as the IDE
  // holds it (unsaved edits included, a designed form as designed).
  void ShowDifferences(TQRVItem& Item) override;

  // After a check-in that SourceSafe refused because of conflicts: LocalFile holds SourceSafe's
  // merge with conflict blocks, BackupFile the user's own version. Opens the merge window over
  // SourceSafe's version and the user's; when the user saves the merge ("Yes") it is copied over
  // LocalFile, otherwise BackupFile is. Returns whether the user saved the merge. A failed copy
  // back raises EQRVException; SS.EXE's failures come from the command runner.
  bool MergeConflicts(const std::string& LocalFile, const std::string& BackupFile,
                      TQRVItem& Item) override;

  void ShowFileDifferences(const std::string& TitleA, const std::string& TitleB, std::string FileA,
                           std::string FileB, bool IsBinary);
  // SS.EXE's Diff into a temporary file, then the difference window (or "The files are identical"
  // when blanks are ignored and they were all that differed).
  void ShowInternalDifferences(const std::string& TitleA, const std::string& TitleB,
                               const std::string& FileA, const std::string& FileB);
  // The external program with both files; they are no longer deleted by this object.
  void ShowExternalDifferences(const std::string& FileA, const std::string& FileB);
  // SS.EXE's arguments for comparing two files into an output file.
  std::string DiffArguments(const std::string& FileA, const std::string& FileB,
                            const std::string& Output) const;

  void ViewAsText(const std::string& FileName);
  void OpenWithShell(const std::string& FileName);
  // Starts `"Program" Arguments` and waits until it is idle (at most InputIdleTimeout).
  void RunProgram(const std::string& Program, const std::string& Arguments);

  // A path in the temporary folder for the file's name; "-" and a random number go before the
  // extension while the name is taken. The path is remembered (the file is not made here).
  std::string MakeTempFileName(const std::string& Name);
  std::string GetVCSCopy(TQRVItem& Item);
  // The text form of a form or type library in a temporary file, IsBinary set by the converter;
  // the file itself, unchanged flag, when there is no converter or the conversion fails.
  std::string ConvertToText(const std::string& FileName, bool& IsBinary);
  // The file as the IDE holds it: a temporary copy of an open editor's text or of the form the
  // designer holds; the file itself when the IDE has neither open.
  std::string GetEditorCopy(const std::string& FileName);
  bool SaveEditorText(ota::TIModuleInterface& Module, const std::string& FileName);
  bool SaveFormResource(ota::TIModuleInterface& Module, const std::string& FileName);
  static bool IsFormFile(const std::string& FileName);
  void DeleteTempFiles();

  const std::vector<std::string>& TempFiles() const { return tempFiles_; }

  std::string AsciiViewer;
  std::string DifferenceViewer;
  bool IgnoreSpaces = false;
  std::string SSExePath;

 private:
  std::vector<std::string> tempFiles_;
};

}  // namespace qrv
