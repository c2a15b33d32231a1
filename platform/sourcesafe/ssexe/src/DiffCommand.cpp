// SS Diff: the differences between two files, each a local file or a SourceSafe item, in
// SourceSafe's -Ds format.

#include <cctype>
#include <memory>

#include "Command.h"
#include "MappedFile.h"
#include "ssdiff/DiffWriter.h"
#include "ssdiff/LineDiff.h"
#include "ssdiff/TextLines.h"
#include "win/EnvironmentVariables.h"

namespace ssexe {

namespace {

bool IsItemName(const std::string& name) { return !name.empty() && name[0] == '$'; }

// A single argument names an item when it starts with "$", or when it is a name without a
// drive or backslash that the current project holds ("Main.pas"); else it is a local file.
bool IsSingleItem(TCommandContext& context, const std::string& name) {
  if (IsItemName(name)) return true;
  if (name.find_first_of("\\:") != std::string::npos) return false;
  auto item = context.Database().Find(context.Session().FullSpec(name));
  return item && item->type == sourcesafe::TItemType::File;
}

// One side of the comparison: a SourceSafe version, or a local file mapped into memory.
struct TDiffSide {
  std::string name;  // as the header shows it
  std::string content;
  std::unique_ptr<TMappedFile> file;

  std::string_view Text() const { return file ? file->Text() : std::string_view(content); }
};

TDiffSide ItemSide(TCommandContext& context, const std::string& name) {
  const sourcesafe::TItemInfo item = context.Session().LookupFile(name);
  const int version = context.VersionNumber();
  TDiffSide side{item.spec, context.Database().Content(item.id, version), nullptr};
  if (version > 0) side.name += ";" + std::to_string(version);
  return side;
}

TDiffSide LocalSide(const std::string& path) {
  return {path, {}, std::make_unique<TMappedFile>(HostPath(path), path)};
}

ssdiff::TDiffOptions IgnoreOptions(const TOptions& options) {
  ssdiff::TDiffOptions diff;
  for (const std::string& value : options.Values("I")) {
    if (value == "-") {
      diff.IgnoreBlanks = diff.IgnoreCase = false;
      continue;
    }
    for (char c : value) {
      switch (std::toupper(static_cast<unsigned char>(c))) {
        case 'W':
          diff.IgnoreBlanks = true;
          break;
        case 'C':
          diff.IgnoreCase = true;
          break;
        case 'E':
          break;  // line ends never count: every line break is one break
        default:
          throw ECommandError("Invalid option: -I" + value);
      }
    }
  }
  return diff;
}

ssdiff::TDiffKeywords Keywords(const TOptions& options) {
  std::string language =
      options.Value("LANG=").value_or(win::GetEnvironmentVariable("SSLANG").value_or("English"));
  auto keywords = ssdiff::DiffKeywordsForLanguage(language);
  if (!keywords) throw ECommandError("Unknown language: " + language);
  return *keywords;
}

void RunDiff(TCommandContext& context) {
  context.ExpectArguments(1, 2);
  const auto& args = context.Arguments();
  const ssdiff::TDiffOptions options = IgnoreOptions(context.Options());
  const ssdiff::TDiffKeywords keywords = Keywords(context.Options());

  TDiffSide left, right;
  if (args.size() == 1 && IsSingleItem(context, args[0])) {
    // An item against its local copy in the working folder.
    left = ItemSide(context, args[0]);
    const sourcesafe::TItemInfo item = context.Session().LookupFile(args[0]);
    right = LocalSide(context.Session().LocalPath(item, std::nullopt));
  } else if (args.size() == 1) {
    // A local copy against the version of the item whose working folder holds it.
    const sourcesafe::TItemInfo item = context.Session().LookupLocalFile(args[0]);
    left = ItemSide(context, item.spec);
    right = LocalSide(FullWindowsPath(args[0]));
  } else {
    left = IsItemName(args[0]) ? ItemSide(context, args[0]) : LocalSide(args[0]);
    right = IsItemName(args[1]) ? ItemSide(context, args[1]) : LocalSide(args[1]);
  }
  const ssdiff::TTextLines leftLines(left.Text());
  const ssdiff::TTextLines rightLines(right.Text());
  const auto hunks = ssdiff::DiffLines(leftLines, rightLines, options);
  ssdiff::WriteSourceSafeDiff(context.Out().Text(), left.name, right.name, hunks, leftLines,
                              rightLines, keywords);
}

}  // namespace

std::vector<TCommand> DiffCommands() {
  return {
      {"Diff",
       {{"DS"}, {"LANG=", true}, {"V", true}},
       "SS Diff <file1> <file2> | <item> | <local file> [-I-|-IW|-IC] [-Ds] [-V<n>] [-LANG=<l>]\n"
       "Shows the differences between two files.\n"
       "\n"
       "Each file is a local file or a SourceSafe item ($/Project/File.pas); a single item\n"
       "is compared with its local copy in the working folder, a single local file in a\n"
       "working folder with its item. The output names both files in two header lines, then\n"
       "has one entry per differing line: the line number, the keyword and the line. Change\n"
       "and Del count lines of the first file, Ins lines of the second; the new text of a\n"
       "changed line follows on a line of its own.\n"
       "\n"
       "  -I-          compare every character (the default)\n"
       "  -IW          ignore blanks and tabs\n"
       "  -IC          ignore the case of letters\n"
       "  -Ds          SourceSafe's format (the only one, and the default)\n"
       "  -V<n>        the version of the SourceSafe items to compare (default: the latest)\n"
       "  -LANG=<l>    keywords in English (Change, Del, Ins), German or French; the default\n"
       "               comes from the SSLANG environment variable, else English",
       RunDiff}};
}

}  // namespace ssexe
