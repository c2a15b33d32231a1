/*
 * Reads and edits the list of units inside a project's main source text, in two syntaxes: a Delphi
 * uses clause, or Builder lines with USEUNIT and USEFORM. FindUses and FindBuilderLines record
 * where entries stand as offsets into the text, and the public functions use these to list, insert
 * or cut. Edits are made on a copy that is returned, so text around the entry stays as written.
 * Offsets hold only for the text they were taken from, and an edit shifts those behind it. Paths
 * are relative in the source and full in TProjectUnit.
 */
#include "hostide/ProjectSource.h"

#include <cctype>
#include <optional>

#include "rtl/Paths.h"
#include "rtl/Strings.h"

namespace hostide {

std::string TProjectUnit::FormFile(std::string_view formExt) const {
  // An empty FormName marks a unit without a form. Otherwise the form file is the unit's path with
  // another extension: Unit1.pas with .dfm gives Unit1.dfm.
  if (FormName.empty()) return {};
  return rtl::ChangeFileExt(FileName, formExt);
}

namespace {

std::string FullPath(std::string_view path, std::string_view projectFile) {
  return rtl::ExpandFileName(path, rtl::ExtractFileDir(projectFile));
}

std::string RelativePath(std::string_view projectFile, std::string_view fileName) {
  return rtl::ExtractRelativePath(projectFile, fileName);
}

bool IsIdentChar(char c) {
  // The dot keeps a dotted unit name in one piece, and bytes from 0x80 up keep names with
  // non-ASCII letters whole.
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// One entry of a Delphi uses clause with its place in the source.
struct TUsesEntry {
  size_t begin = 0, end = 0;  // [begin, end) from the unit name to after its form comment
  std::string name, path, form;
};

struct TUsesClause {
  size_t keywordBegin = 0;
  size_t semicolon = 0;  // position of the closing ';'
  std::vector<TUsesEntry> entries;
};

// Skips blanks and comments other than brace comments (which may name a form); returns the
// position of the next significant character.
size_t SkipBlanks(std::string_view s, size_t i, bool skipBraces) {
  // Blanks and comments may alternate, so the loop goes on until a pass finds neither. An unclosed
  // comment runs to the end of the text.
  for (;;) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    if (i + 1 < s.size() && s[i] == '/' && s[i + 1] == '/') {
      while (i < s.size() && s[i] != '\n' && s[i] != '\r') ++i;
    } else if (i + 1 < s.size() && s[i] == '(' && s[i + 1] == '*') {
      size_t e = s.find("*)", i + 2);
      i = e == std::string_view::npos ? s.size() : e + 2;
    } else if (skipBraces && i < s.size() && s[i] == '{') {
      size_t e = s.find('}', i);
      i = e == std::string_view::npos ? s.size() : e + 1;
    } else {
      return i;
    }
  }
}

// Finds the first uses clause, passing over comments and string literals so that the word inside
// them does not count. A clause that breaks the expected pattern gives nullopt, so callers never
// work with half a list.
std::optional<TUsesClause> FindUses(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    i = SkipBlanks(s, i, true);
    if (i >= s.size()) break;
    if (s[i] == '\'') {  // string literal
      size_t e = s.find('\'', i + 1);
      i = e == std::string_view::npos ? s.size() : e + 1;
      continue;
    }
    if (!IsIdentChar(s[i])) {
      ++i;
      continue;
    }
    size_t start = i;
    while (i < s.size() && IsIdentChar(s[i])) ++i;
    // The whole identifier is compared, so a name that merely contains uses does not match.
    if (!rtl::SameText(s.substr(start, i - start), "uses")) continue;
    TUsesClause clause;
    clause.keywordBegin = start;
    for (;;) {
      i = SkipBlanks(s, i, true);
      if (i >= s.size()) return std::nullopt;
      TUsesEntry entry;
      entry.begin = i;
      size_t n = i;
      while (n < s.size() && IsIdentChar(s[n])) ++n;
      if (n == i) return std::nullopt;
      entry.name = std::string(s.substr(i, n - i));
      i = n;
      entry.end = i;
      // j looks ahead while i stays behind the name, so an entry without a path ends right there
      // and not after the blanks.
      size_t j = SkipBlanks(s, i, true);
      if (j + 2 <= s.size() && rtl::SameText(s.substr(j, 2), "in") &&
          (j + 2 == s.size() || !IsIdentChar(s[j + 2]))) {
        j = SkipBlanks(s, j + 2, true);
        if (j >= s.size() || s[j] != '\'') return std::nullopt;
        std::string_view rest = s.substr(j);
        entry.path = rtl::AnsiExtractQuotedStr(rest, '\'');
        // AnsiExtractQuotedStr has moved rest past the closing quote, so its remaining length
        // gives the position: with 40 characters in s and 12 left, i is 28.
        i = s.size() - rest.size();
        entry.end = i;
        // Braces are not skipped this time, because a brace comment after the path holds the form
        // name.
        j = SkipBlanks(s, i, false);
        if (j < s.size() && s[j] == '{') {
          size_t e = s.find('}', j);
          if (e == std::string_view::npos) return std::nullopt;
          std::string form = rtl::Trim(s.substr(j + 1, e - j - 1));
          // Keeps the part before a colon: {Form1: TDataModule} gives Form1.
          if (auto colon = form.find(':'); colon != std::string::npos)
            form = rtl::Trim(form.substr(0, colon));
          entry.form = form;
          i = e + 1;
          entry.end = i;
        }
      }
      clause.entries.push_back(std::move(entry));
      i = SkipBlanks(s, i, true);
      if (i < s.size() && s[i] == ',') {
        ++i;
        continue;
      }
      if (i < s.size() && s[i] == ';') {
        clause.semicolon = i;
        return clause;
      }
      return std::nullopt;
    }
  }
  return std::nullopt;
}

struct TBuilderLine {
  size_t begin = 0, end = 0;  // the whole line with its line break
  std::string path, form;
};

std::vector<TBuilderLine> FindBuilderLines(std::string_view s) {
  std::vector<TBuilderLine> result;
  size_t pos = 0;
  while (pos < s.size()) {
    size_t eol = s.find_first_of("\r\n", pos);
    size_t next = eol == std::string_view::npos ? s.size() : eol;
    // Takes CR LF, a lone CR or a lone LF as one break. For "ab\r\ncd" eol is 2 and next is 4, so
    // cutting from begin to end removes the line with its break.
    if (next < s.size() && s[next] == '\r') ++next;
    if (next < s.size() && s[next] == '\n') ++next;
    std::string line =
        rtl::Trim(s.substr(pos, (eol == std::string_view::npos ? s.size() : eol) - pos));
    bool isForm = rtl::SameText(line.substr(0, 8), "USEFORM(");
    bool isUnit = rtl::SameText(line.substr(0, 8), "USEUNIT(");
    if (isForm || isUnit) {
      // Without any quote, open + 1 wraps round to 0 and the second search fails too; the check
      // below covers both.
      auto open = line.find('"'), close = line.find('"', open + 1);
      if (open != std::string::npos && close != std::string::npos) {
        TBuilderLine entry{pos, next, line.substr(open + 1, close - open - 1), {}};
        if (isForm) {
          // Searching from the closing quote keeps a comma inside the path from being taken for
          // the separator.
          auto comma = line.find(',', close), paren = line.rfind(')');
          if (comma != std::string::npos && paren != std::string::npos && paren > comma)
            entry.form = rtl::Trim(line.substr(comma + 1, paren - comma - 1));
        }
        result.push_back(std::move(entry));
      }
    }
    pos = next;
  }
  return result;
}

std::string UnitNameOf(std::string_view fileName) {
  return rtl::ChangeFileExt(rtl::ExtractFileName(fileName), "");
}

}  // namespace

std::vector<TProjectUnit> ParseProjectUnits(std::string_view source, TProjectSyntax syntax,
                                            std::string_view projectFile) {
  std::vector<TProjectUnit> units;
  if (syntax == TProjectSyntax::Delphi) {
    if (auto uses = FindUses(source))
      for (const auto& e : uses->entries)
        if (!e.path.empty()) units.push_back({e.name, FullPath(e.path, projectFile), e.form});
  } else {
    for (const auto& line : FindBuilderLines(source)) {
      std::string full = FullPath(line.path, projectFile);
      units.push_back({UnitNameOf(full), full, line.form});
    }
  }
  return units;
}

// Returns the source with one more entry. It does not look for an existing one, so a file already
// listed would be listed twice.
std::string AddProjectUnit(std::string_view source, TProjectSyntax syntax,
                           std::string_view projectFile, std::string_view fileName,
                           std::string_view formName) {
  std::string s(source);
  std::string rel = RelativePath(projectFile, fileName);
  if (syntax == TProjectSyntax::Builder) {
    std::string line = formName.empty()
                           ? "USEUNIT(\"" + rel + "\");\r\n"
                           : "USEFORM(\"" + rel + "\", " + std::string(formName) + ");\r\n";
    auto lines = FindBuilderLines(s);
    size_t at = lines.empty() ? s.size() : lines.back().end;
    // If the text ends without a line break, one is added first, or the new line would run on from
    // the last.
    if (at == s.size() && !s.empty() && s.back() != '\n') s += "\r\n", at = s.size();
    s.insert(at, line);
    return s;
  }
  std::string entry = UnitNameOf(fileName) + " in " + rtl::QuotedStr(rel);
  if (!formName.empty()) entry += " {" + std::string(formName) + "}";
  if (auto uses = FindUses(s)) {
    // Inserting in front of the semicolon makes the new entry the last: "A in 'A.pas';" becomes "A
    // in 'A.pas', B in 'B.pas';", with a line break after the comma.
    s.insert(uses->semicolon, ",\r\n  " + entry);
    return s;
  }
  // No uses clause yet: one goes after the program heading.
  size_t heading = s.find(';');
  std::string clause = "\r\n\r\nuses\r\n  " + entry + ";";
  if (heading == std::string::npos) return s + clause + "\r\n";
  s.insert(heading + 1, clause);
  return s;
}

std::string RemoveProjectUnit(std::string_view source, TProjectSyntax syntax,
                              std::string_view projectFile, std::string_view fileName) {
  std::string s(source);
  if (syntax == TProjectSyntax::Builder) {
    auto lines = FindBuilderLines(s);
    // Goes backwards, because erasing a line shifts only what follows it and the offsets of
    // earlier lines stay right. Every line for the file is removed, whereas the Delphi branch
    // stops at its first match.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
      if (rtl::SameFileName(FullPath(it->path, projectFile), fileName))
        s.erase(it->begin, it->end - it->begin);
    return s;
  }
  auto uses = FindUses(s);
  if (!uses) return s;
  auto& entries = uses->entries;
  for (size_t k = 0; k < entries.size(); ++k) {
    const auto& e = entries[k];
    // Both paths are made full before comparing, since the source holds them relative to the
    // project.
    if (e.path.empty() || !rtl::SameFileName(FullPath(e.path, projectFile), fileName)) continue;
    if (entries.size() == 1) {  // the clause goes with its only entry
      size_t end = uses->semicolon + 1;
      while (end < s.size() && (s[end] == '\r' || s[end] == '\n')) ++end;
      s.erase(uses->keywordBegin, end - uses->keywordBegin);
    } else if (k > 0) {  // from the end of the previous entry
      // Cutting from the previous entry's end takes the comma in front along and leaves the one
      // behind: removing B from "A, B, C" leaves "A, C".
      size_t from = entries[k - 1].end;
      s.erase(from, e.end - from);
    } else {  // the first entry: up to the next one
      // There is no comma in front of the first entry, so the one behind it goes instead: removing
      // A from "A, B" leaves "B".
      s.erase(e.begin, entries[k + 1].begin - e.begin);
    }
    return s;
  }
  return s;
}

// Forms has no path, so ParseProjectUnits lists no units for a new Delphi project, yet its clause
// gives AddProjectUnit a place to insert. A new Builder source has no unit lines, so the first
// goes at the end.
std::string NewProjectSource(TProjectSyntax syntax, std::string_view projectFile) {
  std::string name = UnitNameOf(projectFile);
  if (syntax == TProjectSyntax::Builder)
    return "// " + name + "\r\n#include <vcl.h>\r\n#pragma hdrstop\r\n";
  return "program " + name +
         ";\r\n\r\nuses\r\n  Forms;\r\n\r\n{$R *.RES}\r\n\r\nbegin\r\n"
         "  Application.Initialize;\r\n  Application.Run;\r\nend.\r\n";
}

}  // namespace hostide
