/*
 * Reads the text of a form file into a tree of objects with ordered properties and children, and
 * writes it back. Parse runs the recursive ParseObject over a shared TLineReader, one call per
 * object; WriteTo walks the tree the same way. ReadFile and FileContent add the binary format by
 * converting to or from the text. Values stay raw text in the file's own syntax, and the getters
 * decode them only on request.
 */
#include "hostide/FormFile.h"

#include "rtl/Strings.h"
#include "vcl/ObjectStreams.h"

namespace hostide {

RTL_DEFINE_ABSTRACT_CLASS(EFormFileError, rtl::Exception)

namespace {

// A cursor over the lines, passed by reference so that nested objects go on where the outer one
// stopped.
struct TLineReader {
  std::vector<std::string> lines;
  size_t next = 0;

  explicit TLineReader(std::string_view text) : lines(rtl::SplitLines(text)) {}
  // Also moves past blank lines, so it has to be called before lines[next] is read as an object, a
  // property or an end.
  bool AtEnd() {
    while (next < lines.size() && rtl::Trim(lines[next]).empty()) ++next;
    return next >= lines.size();
  }
  int LineNumber() const { return static_cast<int>(next) + 1; }
  [[noreturn]] void Fail(const std::string& what) const {
    throw EFormFileError("Form file line " + std::to_string(next + 1) + ": " + what);
  }
};

// "object Name: TClass" or "inherited Name: TClass".
bool ParseHeader(const std::string& line, TFormObject& obj) {
  std::string t = rtl::Trim(line);
  std::string keyword;
  // The space is part of the test, so a longer word beginning with "object" is not taken for a
  // header.
  if (rtl::SameText(t.substr(0, 7), "object ")) {
    keyword = "object";
  } else if (rtl::SameText(t.substr(0, 10), "inherited ")) {
    keyword = "inherited";
    obj.Inherited = true;
  } else {
    return false;
  }
  std::string rest = rtl::Trim(t.substr(keyword.size()));
  auto colon = rest.find(':');
  if (colon == std::string::npos) {
    obj.ClassName = rest;  // an unnamed object
  } else {
    obj.Name = rtl::Trim(rest.substr(0, colon));
    obj.ClassName = rtl::Trim(rest.substr(colon + 1));
  }
  // "object Button1: TButton" gives both names; "object Button1:" has no class and is refused.
  return !obj.ClassName.empty();
}

// The closing character of a value that starts a bracket, or 0.
char CloseOf(const std::string& value) {
  if (value.empty()) return 0;
  // Only these three brackets may span lines; a value starting with "[" gives 0 and is taken from
  // its one line.
  return value.front() == '(' ? ')' : value.front() == '<' ? '>' : value.front() == '{' ? '}' : 0;
}

// How many brackets the line opens minus how many it closes, quoted text left out.
int BracketBalance(const std::string& line, char open, char close) {
  bool quoted = false;
  int balance = 0;
  for (char c : line) {
    // A doubled quote inside a string flips the state twice and so changes nothing. The line ('a)'
    // gives 1, because its closing bracket is quoted.
    if (c == '\'') quoted = !quoted;
    if (quoted) continue;
    if (c == open) ++balance;
    if (c == close) --balance;
  }
  return balance;
}

// Takes the header, then properties and nested objects in whatever order they come, up to this
// object's own "end". Anything else raises EFormFileError with the line number.
std::unique_ptr<TFormObject> ParseObject(TLineReader& in) {
  auto obj = std::make_unique<TFormObject>();
  if (in.AtEnd()) in.Fail("object expected");
  if (!ParseHeader(in.lines[in.next], *obj)) in.Fail("object expected");
  ++in.next;
  for (;;) {
    if (in.AtEnd()) in.Fail("end expected");
    std::string line = rtl::Trim(in.lines[in.next]);
    if (rtl::SameText(line, "end")) {
      ++in.next;
      return obj;
    }
    // Only a trial: the reader does not advance, so the recursive call reads the same header
    // again.
    TFormObject probe;
    if (ParseHeader(line, probe)) {
      obj->Children.push_back(ParseObject(in));
      continue;
    }
    auto eq = line.find('=');
    if (eq == std::string::npos || eq == 0) in.Fail("property expected: " + line);
    std::string name = rtl::Trim(line.substr(0, eq));
    std::string value = rtl::Trim(line.substr(eq + 1));
    // Moved on before the brackets are followed, as the continuation starts on the next line.
    ++in.next;
    // A value in brackets runs until they are all closed again (lists and collections nest).
    if (char close = CloseOf(value)) {
      const char open = value.front();
      // The lines "(", "'a'" and "'b')" take the depth from 1 over 1 to 0, and the value becomes
      // "(\n'a'\n'b')". The indentation is dropped here and made anew by WriteTo. An empty "<>"
      // has depth 0 and reads no further line.
      for (int depth = BracketBalance(value, open, close); depth > 0;) {
        // Tests the raw line count, not AtEnd, which would skip blank lines inside the value.
        if (in.next >= in.lines.size()) in.Fail("'" + std::string(1, close) + "' expected");
        std::string more = rtl::Trim(in.lines[in.next++]);
        depth += BracketBalance(more, open, close);
        value += "\n" + more;
      }
    }
    obj->Properties.emplace_back(std::move(name), std::move(value));
  }
}

}  // namespace

std::unique_ptr<TFormObject> TFormObject::Parse(std::string_view text) {
  TLineReader in(text);
  auto root = ParseObject(in);
  // One root object per file; only blank lines may follow it.
  if (!in.AtEnd()) in.Fail("text after the last end");
  return root;
}

void TFormObject::WriteTo(std::string& out, int depth) const {
  std::string indent(depth * 2, ' ');
  out += indent + (Inherited ? "inherited " : "object ");
  out += Name.empty() ? ClassName : Name + ": " + ClassName;
  out += "\r\n";
  for (const auto& [name, value] : Properties) {
    out += indent + "  " + name + " = ";
    // Each '\n' in a value starts a new file line, indented four spaces deeper than the object.
    // Parse trims that off again, so a value survives writing and reading unchanged.
    size_t start = 0;
    for (;;) {
      size_t nl = value.find('\n', start);
      out += value.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
      out += "\r\n";
      if (nl == std::string::npos) break;
      out += indent + "    ";
      start = nl + 1;
    }
  }
  for (const auto& child : Children) child->WriteTo(out, depth + 1);
  out += indent + "end\r\n";
}

std::string TFormObject::Write() const {
  std::string out;
  WriteTo(out, 0);
  return out;
}

// The caller may pass null for binary; otherwise it learns the format, to hand back to FileContent
// when saving. A read error of the converter becomes EFormFileError, the type callers catch.
std::unique_ptr<TFormObject> TFormObject::ReadFile(std::string_view content, bool* binary) {
  const bool isBinary = vcl::TestStreamFormat(content) == vcl::sofBinary;
  if (binary) *binary = isBinary;
  if (!isBinary) return Parse(content);
  try {
    return Parse(vcl::ObjectResourceToText(content));
  } catch (const vcl::EReadError& e) {
    throw EFormFileError(e.Message());
  }
}

std::string TFormObject::FileContent(bool binary) const {
  if (!binary) return Write();
  try {
    return vcl::ObjectTextToResource(Write());
  } catch (const vcl::EParserError& e) {
    throw EFormFileError("The binary form of " + Name + " cannot be written: " + e.Message());
  }
}

// The pointer leads into Properties, so it holds only until a property is added.
const std::string* TFormObject::FindValue(std::string_view name) const {
  for (const auto& [n, v] : Properties)
    if (rtl::SameText(n, name)) return &v;
  return nullptr;
}

// A missing property and a value that is no integer both give nullopt.
std::optional<int> TFormObject::GetInt(std::string_view name) const {
  const std::string* v = FindValue(name);
  int value = 0;
  if (v && rtl::TryStrToInt(*v, value)) return value;
  return std::nullopt;
}

// An existing property keeps its place and the spelling of its name; a new one goes to the end.
void TFormObject::SetValue(std::string_view name, std::string value) {
  for (auto& [n, v] : Properties)
    if (rtl::SameText(n, name)) {
      v = std::move(value);
      return;
    }
  Properties.emplace_back(std::string(name), std::move(value));
}

// Only a value that begins with a quote counts as a string. The extraction advances the local view
// and leaves the stored value as it is.
std::optional<std::string> TFormObject::GetString(std::string_view name) const {
  const std::string* v = FindValue(name);
  if (!v || v->empty() || v->front() != '\'') return std::nullopt;
  std::string_view src = *v;
  return rtl::AnsiExtractQuotedStr(src, '\'');
}

void TFormObject::SetString(std::string_view name, std::string_view text) {
  SetValue(name, QuoteFormString(text));
}

// Looks at the object itself before its children, depth first, so the outermost match on a branch
// wins.
TFormObject* TFormObject::Find(std::string_view name) {
  if (rtl::SameText(Name, name)) return this;
  for (auto& child : Children)
    if (TFormObject* found = child->Find(name)) return found;
  return nullptr;
}

// Each object comes before its children. The pointers own nothing and last only as long as the
// tree.
std::vector<TFormObject*> TFormObject::All() {
  std::vector<TFormObject*> all{this};
  for (auto& child : Children) {
    auto sub = child->All();
    all.insert(all.end(), sub.begin(), sub.end());
  }
  return all;
}

std::string QuoteFormString(std::string_view text) { return rtl::QuotedStr(text); }

}  // namespace hostide
