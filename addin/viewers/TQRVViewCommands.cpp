/*
 * Shows files, compares versions and runs merges by first turning each source into a file on disk
 * and then handing that file to a viewer, a difference program or a modal window. SourceSafe
 * versions, editor contents and converted forms all become temporary files named by
 * MakeTempFileName, which records them in tempFiles_ for the destructor to delete. Comparisons ask
 * SourceSafe whether anything differs before they fetch what is still lacking, and then meet in
 * ShowFileDifferences, which converts both sides and picks the way to show them. Viewers and paths
 * are read from the settings once, in the constructor.
 */
#include "addin/viewers/TQRVViewCommands.h"

#include <random>

#include "addin/core/EQRVException.h"
#include "addin/core/Globals.h"
#include "addin/forms/TQRVFormFactory.h"
#include "addin/operations/TQRVConvert.h"
#include "addin/operations/TQRVConvertFactory.h"
#include "addin/settings/TQRVRegFactory.h"
#include "addin/settings/TRegDiffView.h"
#include "addin/settings/TRegOptions.h"
#include "addin/settings/TRegVSS.h"
#include "addin/sourcesafe/QRVCommandRunner.h"
#include "addin/sourcesafe/QRVUtils.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/viewers/TFormText.h"
#include "addin/viewers/TFrmFileDiff.h"
#include "addin/viewers/TFrmFileMerge.h"
#include "ota/EditIntf.h"
#include "ota/ToolIntf.h"
#include "rtl/Paths.h"
#include "rtl/Strings.h"
#include "win/Files.h"
#include "win/Process.h"
#include "win/Shell.h"

namespace qrv {

RTL_DEFINE_CLASS(TQRVViewCommands, rtl::TObject)

std::unique_ptr<IQRVViewCommands> CreateViewCommands() {
  return std::make_unique<TQRVViewCommands>();
}

namespace {

// Keeps a path with spaces together as one command line argument. Nothing is escaped, so the text
// must not contain a quote itself.
std::string Quoted(const std::string& text) {
  std::string result = "\"";
  result += text;
  result += '"';
  return result;
}

std::string VersionTitle(TQRVItem& item, ssapi::IVSSItem& vssItem) {
  std::string title = item.GetSpec();
  title += " Version:";
  title += rtl::IntToStr(vssItem.VersionNumber());
  return title;
}

// Throws instead of returning null, so callers can use the result unchecked. ShowDifferences calls
// GetVSSItem itself because it reports a missing item in a message and returns.
ssapi::ComPtr<ssapi::IVSSItem> VSSItemOf(TQRVItem& item) {
  ssapi::ComPtr<ssapi::IVSSItem> vssItem = item.GetVSSItem();
  if (!vssItem) {
    std::string message = item.GetSpec();
    message += " is not in ";
    message += QRVGlobals()->VCSName;
    throw EQRVException(message);
  }
  return vssItem;
}

}  // namespace

TQRVViewCommands::TQRVViewCommands() {
  {
    std::unique_ptr<TRegOptions> options = QRVRegFactory()->CreateRegOptions();
    AsciiViewer = options->GetAsciiViewer();
    DifferenceViewer = options->GetDifferenceViewer();
  }
  IgnoreSpaces = QRVRegFactory()->CreateRegDiffView()->GetIgnoreSpaces();
  SSExePath = QRVRegFactory()->CreateRegVSS()->GetSSExePath();
}

TQRVViewCommands::~TQRVViewCommands() { DeleteTempFiles(); }

// ---- Temporary files ----

std::string TQRVViewCommands::MakeTempFileName(const std::string& Name) {
  // One generator serves all objects of this class and is seeded on the first call.
  static std::mt19937 random{std::random_device{}()};
  const std::string folder = win::GetTempPath();
  const std::string fileName = rtl::ExtractFileName(Name);
  const std::string extension = rtl::ExtractFileExt(fileName);
  // The extension includes its dot: "Unit1.pas" has 9 characters less 4, which leaves "Unit1", and
  // a taken name becomes something like "Unit1-417.pas".
  const std::string stem = fileName.substr(0, fileName.size() - extension.size());
  // At least 1, because the random number is taken modulo this value and zero would divide by
  // zero.
  const int range = std::max(QRVGlobals()->TempNameRange, 1);
  std::string candidate = folder + fileName;
  // Only files on disk count as taken, not names already handed out. A caller has to create its
  // file before asking for another path with the same name, or it gets the same path again.
  while (win::FileExists(candidate)) {
    candidate = folder;
    candidate += stem;
    candidate += '-';
    candidate += rtl::IntToStr(static_cast<int>(random() % static_cast<unsigned>(range)));
    candidate += extension;
  }
  tempFiles_.push_back(candidate);
  return candidate;
}

void TQRVViewCommands::DeleteTempFiles() {
  for (const std::string& file : tempFiles_) {
    const win::DWORD attributes = win::GetFileAttributes(file);
    // A recorded path may never have been written, for instance after a failed conversion, so
    // missing files are skipped.
    if (attributes == win::INVALID_FILE_ATTRIBUTES ||
        (attributes & win::FILE_ATTRIBUTE_DIRECTORY) != 0)
      continue;
    // Windows refuses to delete a read-only file, so the attribute has to go first.
    win::SetFileAttributes(
        file, attributes & ~(win::FILE_ATTRIBUTE_READONLY | win::FILE_ATTRIBUTE_HIDDEN |
                             win::FILE_ATTRIBUTE_SYSTEM));
    win::DeleteFile(file);
  }
  tempFiles_.clear();
}

std::string TQRVViewCommands::GetVCSCopy(TQRVItem& Item) {
  // The copy keeps the item's own file name and extension, from the local path if there is one, so
  // that converters and the shell can still tell the file type.
  std::string path =
      MakeTempFileName(Item.GetLocalSpec().empty() ? Item.GetSpec() : Item.GetLocalSpec());
  VSSItemOf(Item)->Get(path, 0);
  return path;
}

std::string TQRVViewCommands::ConvertToText(const std::string& FileName, bool& IsBinary) {
  try {
    std::unique_ptr<TQRVConvert> converter = QRVConvertFactory()->CreateConverter(FileName);
    const std::string target = MakeTempFileName(FileName);
    converter->Convert(target);
    // Set only after Convert has succeeded, so a failure leaves the caller's flag as it was.
    IsBinary = converter->IsBinary();
    return target;
  } catch (...) {
    return FileName;  // no converter, or the conversion failed: the file as it is
  }
}

// ---- The file as the IDE holds it ----

std::string TQRVViewCommands::GetEditorCopy(const std::string& FileName) {
  ota::TIToolServices* services = QRVGlobals()->ToolServices;
  if (!services) return FileName;
  // The IDE may know a form through its unit: for "Main.dfm" the module to look for is then
  // "Main.pas".
  const std::string unit = rtl::ChangeFileExt(FileName, ".pas");
  if (!services->IsFileOpen(FileName) && !services->IsFileOpen(unit)) return FileName;
  // A module under the file's own name supplies its editor text. Otherwise the unit's module
  // supplies the form from the designer. If saving either one fails, the file on disk is used.
  if (ota::TIRef<ota::TIModuleInterface> module(services->GetModuleInterface(FileName)); module) {
    const std::string target = MakeTempFileName(FileName);
    return SaveEditorText(*module, target) ? target : FileName;
  }
  if (ota::TIRef<ota::TIModuleInterface> module(services->GetModuleInterface(unit)); module) {
    const std::string target = MakeTempFileName(FileName);
    return SaveFormResource(*module, target) ? target : FileName;
  }
  return FileName;
}

bool TQRVViewCommands::SaveEditorText(ota::TIModuleInterface& Module, const std::string& FileName) {
  ota::TIRef<ota::TIEditorInterface> editor(Module.GetEditorInterface());
  if (!editor) return false;
  ota::TIRef<ota::TIEditReader> reader(editor->CreateReader());
  if (!reader) return false;
  constexpr int kRequest = 16385;
  std::string text;
  std::vector<char> buffer(kRequest);
  int position = 0;
  for (;;) {
    std::fill(buffer.begin(), buffer.end(), '\0');
    const int read = reader->GetText(position, buffer.data(), kRequest);
    if (read <= 0) break;
    text.append(buffer.data(), static_cast<std::size_t>(read));
    position += read;
    // A short read marks the end. A text of 20000 bytes comes as 16385 and then 3615. One of
    // exactly 16385 takes a second read, which returns 0 and ends the loop above.
    if (read < kRequest) break;
  }
  return win::WriteFileText(FileName, text);
}

bool TQRVViewCommands::SaveFormResource(ota::TIModuleInterface& Module,
                                        const std::string& FileName) {
  ota::TIRef<ota::TIFormInterface> form(Module.GetFormInterface());
  if (!form) return false;
  ota::TIRef<ota::TIComponentInterface> component(form->GetFormComponent());
  if (!component || !component->GetComponentHandle()) return false;
  // Only the presence of an ancestor matters here; it tells DesignedFormResource that the form is
  // an inherited one.
  ota::TIRef<ota::TIModuleInterface> ancestor(Module.GetAncestorModule());
  return win::WriteFileText(FileName, DesignedFormResource(*component, ancestor.get() != nullptr));
}

bool TQRVViewCommands::IsFormFile(const std::string& FileName) {
  return rtl::AnsiUpperCase(rtl::ExtractFileExt(FileName)) == ".DFM";
}

// ---- Viewing ----

void TQRVViewCommands::ViewVCSVersion(TQRVItem& Item) {
  const std::string path = GetVCSCopy(Item);
  ViewFile(path, VSSItemOf(Item)->Binary());
}

void TQRVViewCommands::ViewFile(const std::string& FileName, bool IsBinary) {
  // The converter may change IsBinary, so the choice below goes by the converted file and not by
  // what the caller passed.
  const std::string path = ConvertToText(FileName, IsBinary);
  if (IsBinary)
    OpenWithShell(path);
  else
    ViewAsText(path);
}

void TQRVViewCommands::ViewAsText(const std::string& FileName) {
  RunProgram(AsciiViewer, Quoted(FileName));
}

void TQRVViewCommands::OpenWithShell(const std::string& FileName) {
  win::TShellExecuteInfo info;
  info.file = FileName;
  {
    TWaitCursor wait;
    if (!win::ShellExecuteEx(info)) throw EQRVException(win::SysErrorMessage(win::GetLastError()));
  }
  // The shell can open a file without starting a process, for example in a program that is already
  // running, and then there is nothing to wait for. Where there is one, the wait gives it time to
  // start before this object is freed and deletes its temporary files.
  if (info.process)
    info.process->WaitForInputIdle(static_cast<win::DWORD>(QRVGlobals()->InputIdleTimeout));
}

void TQRVViewCommands::RunProgram(const std::string& Program, const std::string& Arguments) {
  std::string commandLine = Quoted(Program);
  commandLine += ' ';
  commandLine += Arguments;
  std::unique_ptr<win::TProcess> process = win::TProcess::Create(commandLine);
  if (!process) {
    std::string message = "Can not run '";
    message += Program;
    message += "' - ";
    message += win::SysErrorMessage(win::GetLastError());
    throw EQRVException(message);
  }
  process->WaitForInputIdle(static_cast<win::DWORD>(QRVGlobals()->InputIdleTimeout));
}

// ---- Differences ----

void TQRVViewCommands::ShowDifferences(TQRVItem& Item) {
  ssapi::ComPtr<ssapi::IVSSItem> vssItem = Item.GetVSSItem();
  const std::string local = Item.GetLocalSpec();
  if (!vssItem) {
    std::string message = local;
    message += " is not in ";
    message += QRVGlobals()->VCSName;
    ShowError(message);
    return;
  }
  const std::string titleA = VersionTitle(Item, *vssItem);
  const bool binary = vssItem->Binary();
  // Binary files other than forms are compared straight from disk. Text files and forms go through
  // GetEditorCopy so that unsaved edits count.
  const std::string fileB = binary && !IsFormFile(local) ? local : GetEditorCopy(local);
  if (!win::FileExists(fileB)) {
    std::string message = "File ";
    message += fileB;
    message += " does not exist";
    ShowMessageBox(message, vcl::MB_OK | vcl::MB_ICONWARNING);
    return;
  }
  // SourceSafe compares against the file directly, so its version is fetched only when there is a
  // difference to show.
  if (!vssItem->IsDifferent(fileB)) {
    ShowMessageBox("The files are identical", vcl::MB_OK | vcl::MB_ICONINFORMATION);
    return;
  }
  // An editor copy already occupies the plain name in the temporary folder by now, so this copy
  // gets a numbered one.
  const std::string fileA = GetVCSCopy(Item);
  ShowFileDifferences(titleA, local, fileA, fileB, binary);
}

void TQRVViewCommands::CompareVersions(TQRVItem& ItemA, TQRVItem& ItemB) {
  ssapi::ComPtr<ssapi::IVSSItem> a = VSSItemOf(ItemA), b = VSSItemOf(ItemB);
  const std::string titleA = VersionTitle(ItemA, *a), titleB = VersionTitle(ItemB, *b);
  // Only A is fetched for the test against B. Two versions of one file share a name, so B's copy,
  // made later, gets a number while A's still exists.
  const std::string fileA = GetVCSCopy(ItemA);
  if (!b->IsDifferent(fileA)) {
    ShowMessageBox("The files are identical", vcl::MB_OK | vcl::MB_ICONINFORMATION);
    return;
  }
  const std::string fileB = GetVCSCopy(ItemB);
  ShowFileDifferences(titleA, titleB, fileA, fileB, a->Binary() || b->Binary());
}

void TQRVViewCommands::ShowFileDifferences(const std::string& TitleA, const std::string& TitleB,
                                           std::string FileA, std::string FileB, bool IsBinary) {
  // One flag for both: a converted form or type library counts as text.
  FileA = ConvertToText(FileA, IsBinary);
  // The flag left by the first conversion goes into the second, which keeps it if FileB cannot be
  // converted.
  FileB = ConvertToText(FileB, IsBinary);
  if (IsBinary)
    ShowMessageBox("Binary files are different", vcl::MB_OK | vcl::MB_ICONINFORMATION);
  else if (DifferenceViewer.empty())
    ShowInternalDifferences(TitleA, TitleB, FileA, FileB);
  else
    ShowExternalDifferences(FileA, FileB);
}

void TQRVViewCommands::ShowExternalDifferences(const std::string& FileA, const std::string& FileB) {
  // Names are compared without case, as Windows does. Only the two files passed in leave the list;
  // the unconverted copies they may have come from stay on it and are still deleted.
  std::erase_if(tempFiles_, [&](const std::string& file) {
    return rtl::AnsiSameText(file, FileA) || rtl::AnsiSameText(file, FileB);
  });
  RunProgram(DifferenceViewer, Quoted(FileA) + " " + Quoted(FileB));
}

std::string TQRVViewCommands::DiffArguments(const std::string& FileA, const std::string& FileB,
                                            const std::string& Output) const {
  // With IgnoreSpaces set, files a and b and output o give: Diff "a" "b"  -I- -IW -Ds "-O&o"
  // "-O@o". The quotes enclose each output option together with its path, so a path with spaces
  // stays part of the option.
  std::string arguments = "Diff ";
  arguments += Quoted(FileA);
  arguments += " ";
  arguments += Quoted(FileB);
  arguments += "  -I-";
  arguments += IgnoreSpaces ? " -IW " : " ";
  arguments += "-Ds \"-O&";
  arguments += Output;
  arguments += "\"";
  arguments += " \"-O@";
  arguments += Output;
  arguments += "\"";
  return arguments;
}

void TQRVViewCommands::ShowInternalDifferences(const std::string& TitleA, const std::string& TitleB,
                                               const std::string& FileA, const std::string& FileB) {
  const std::string output = MakeTempFileName("Diff.txt");
  {
    TWaitCursor wait;
    RunCommandLine(SSExePath, DiffArguments(FileA, FileB, output));
  }
  TFormPtr<TFrmFileDiff> window =
      QRVFormFactory()->CreateFrmFileDiff(FileA, FileB, output, TitleA, TitleB);
  // Callers in this class have already found the files different, so no differences with
  // IgnoreSpaces set means that only blanks differ. Without IgnoreSpaces the window opens even
  // when the count is zero.
  if (window->DiffCount > 0 || !IgnoreSpaces)
    window->ShowModal();
  else
    ShowMessageBox("The files are identical", vcl::MB_OK | vcl::MB_ICONINFORMATION);
}

// ---- Merge ----

bool TQRVViewCommands::MergeConflicts(const std::string& LocalFile, const std::string& BackupFile,
                                      TQRVItem& Item) {
  // SourceSafe's merge leaves conflict blocks in the local file. Without them the backup is not
  // this file's own version (a stale one, or the unit's beside its form, which shares the name):
  // leaving the window then keeps the local file as it is rather than copying that over it.
  const bool localIsMerge =
      TFrmFileMerge::HoldsConflictBlocks(win::ReadFileText(LocalFile).value_or(""));
  const std::string vcsCopy = GetVCSCopy(Item);
  // The window works on copies; failures here show as a window over what could be read.
  const std::string mergedCopy = MakeTempFileName(vcsCopy);
  // Written before the next name is requested, since MakeTempFileName would otherwise return the
  // same path for the backup copy.
  win::CopyFile(LocalFile, mergedCopy, false);
  const std::string backupCopy = MakeTempFileName(vcsCopy);
  win::CopyFile(BackupFile, backupCopy, false);
  const std::string output = MakeTempFileName("Diff.txt");
  {
    TWaitCursor wait;
    // The differences are taken between SourceSafe's version and the user's own. The merged file
    // is not part of this comparison.
    RunCommandLine(SSExePath, DiffArguments(vcsCopy, backupCopy, output));
  }
  TFormPtr<TFrmFileMerge> window = QRVFormFactory()->CreateFrmFileMerge(
      vcsCopy, backupCopy, mergedCopy, output, "SourceSafe version", "Local version");
  const bool saved = window->ShowModal() == vcl::mrYes;
  // Nothing has touched LocalFile so far, as the window was given only copies, so returning here
  // leaves it unchanged.
  if (!saved && !localIsMerge) return false;
  const std::string& source = saved ? mergedCopy : BackupFile;
  // The last argument false lets the copy replace the existing LocalFile.
  if (!win::CopyFile(source, LocalFile, false)) {
    std::string message = "Coult not copy ";
    message += source;
    message += " to ";
    message += LocalFile;
    message += " - ";
    message += win::SysErrorMessage(win::GetLastError());
    throw EQRVException(message);
  }
  // False also covers the case where the backup has just been copied over LocalFile.
  return saved;
}

}  // namespace qrv
