/*
 * Reads the host IDE's editor look from the registry below the base key that the tool services
 * report. Colours and styles take one path: ReadHighlight fetches an element's string,
 * ParseHighlight takes it apart, and ApplyHighlight or the editor colour getters use the result.
 * Without tool services the base key is empty and the reads fall back to their defaults. The
 * read-only word comes from the add-in's own language key instead.
 */
#include "addin/settings/TRegIDE.h"

#include <vector>

#include "addin/core/Globals.h"
#include "addin/settings/TQRVRegFactory.h"
#include "addin/settings/TRegIntl.h"
#include "rtl/Paths.h"
#include "rtl/Strings.h"
#include "win/Module.h"

namespace qrv {

RTL_DEFINE_CLASS(TRegIDE, TReg)

namespace {

constexpr const char* kDefaultHighlight = "0,0,,1,1,0,0";
constexpr const char* kDefaultFontName = "Courier New";
constexpr int kDefaultFontSize = 10;

// Field n (1-based) is the text between the (n-1)-th and the n-th comma; a field that no comma
// ends counts as empty.
std::string Field(const std::string& text, int n) {
  // For "0,0,BI,1,1,0,0" and n = 3, start moves from 0 to 2 to 4, the next comma is at 6, and the
  // result is "BI".
  std::size_t start = 0;
  for (int i = 1; i < n; ++i) {
    start = text.find(',', start);
    if (start == std::string::npos) return {};
    ++start;
  }
  const std::size_t end = text.find(',', start);
  if (end == std::string::npos) return {};
  return text.substr(start, end - start);
}

}  // namespace

TRegIDE::THighlight TRegIDE::ParseHighlight(const std::string& highlight) {
  THighlight result;
  // "255,0,B,0,1,0,0" gives bold text in colour 255 on clWindow: field 4 is "0", so field 1
  // counts, while field 5 is "1", so field 2 is ignored. A flag that is missing or not "0", or a
  // colour that is no number, leaves the window default.
  const std::string style = Field(highlight, 3);
  if (style.find('B') != std::string::npos) result.Style.Include(vcl::fsBold);
  if (style.find('I') != std::string::npos) result.Style.Include(vcl::fsItalic);
  if (style.find('U') != std::string::npos) result.Style.Include(vcl::fsUnderline);
  if (Field(highlight, 4) == "0")
    result.Foreground = rtl::StrToIntDef(Field(highlight, 1), vcl::clWindowText);
  if (Field(highlight, 5) == "0")
    result.Background = rtl::StrToIntDef(Field(highlight, 2), vcl::clWindow);
  return result;
}

void TRegIDE::PrepareRegistry(TQRVRegistry& registry) {
  registry.SetRootKey(win::HKEY_CURRENT_USER);
  registry.SetKeyPath(GetIDEBaseKey());
}

std::string TRegIDE::GetIDEBaseKey() {
  ota::TIToolServices* services = QRVGlobals()->ToolServices;
  return services ? services->GetBaseRegistryKey() : std::string();
}

std::string TRegIDE::ReadIDEString(const std::string& subKey, const std::string& name,
                                   const std::string& defaultValue) {
  const std::string base = GetIDEBaseKey();
  // Without this test the path would start with a backslash and name a key outside the IDE's.
  if (base.empty()) return defaultValue;
  TKeyPathScope scope(Registry(), base + "\\" + subKey);
  return Registry().ReadString(name, defaultValue);
}

int TRegIDE::ReadIDEInteger(const std::string& subKey, const std::string& name, int defaultValue) {
  const std::string base = GetIDEBaseKey();
  if (base.empty()) return defaultValue;
  TKeyPathScope scope(Registry(), base + "\\" + subKey);
  return Registry().ReadInteger(name, defaultValue);
}

// Being virtual, this is the one place to override for another storage layout; the fonts and
// editor colours follow, as they all read through it.
std::string TRegIDE::ReadHighlight(const std::string& element) {
  return ReadIDEString("Highlight", element, kDefaultHighlight);
}

std::string TRegIDE::GetReadOnlyWord() {
  // TRegIntl supplies only the path; the value is read through this object's registry, which
  // PrepareRegistry set to HKEY_CURRENT_USER.
  const std::string languageKey = QRVRegFactory()->CreateRegIntl()->GetIDELanguageKey();
  TKeyPathScope scope(Registry(), languageKey);
  return Registry().ReadString("Read Only", "Read Only");
}

// The background is returned because the font has only style and colour set here; the caller has
// to paint it.
vcl::TColor TRegIDE::ApplyHighlight(const std::string& element, vcl::TFont& font) {
  const THighlight highlight = ParseHighlight(ReadHighlight(element));
  font.SetStyle(highlight.Style);
  font.SetColor(highlight.Foreground);
  return highlight.Background;
}

vcl::TColor TRegIDE::GetIdentifierFont(vcl::TFont& font) {
  return ApplyHighlight("Identifier", font);
}

vcl::TColor TRegIDE::GetReservedWordFont(vcl::TFont& font) {
  return ApplyHighlight("Reserved_word", font);
}

vcl::TColor TRegIDE::GetCommentFont(vcl::TFont& font) { return ApplyHighlight("Comment", font); }

std::string TRegIDE::GetEditorFontName() {
  return ReadIDEString("Editor", "FontName", kDefaultFontName);
}

// The size is read as a string and then converted, so both a missing value and text that is no
// number give 10.
int TRegIDE::GetEditorFontSize() {
  return rtl::StrToIntDef(ReadIDEString("Editor", "FontSize", rtl::IntToStr(kDefaultFontSize)),
                          kDefaultFontSize);
}

vcl::TColor TRegIDE::GetEditorBackground() {
  return ParseHighlight(ReadHighlight("Identifier")).Background;
}

vcl::TColor TRegIDE::GetEditorForeground() {
  return ParseHighlight(ReadHighlight("Identifier")).Foreground;
}

std::string TRegIDE::GetTLibImpPath() {
  // A null module stands for the running program, so this is the IDE's folder and not that of the
  // add-in's library.
  return rtl::ExtractFilePath(win::GetModuleFileName(nullptr)) + "TLibImp.exe";
}

}  // namespace qrv
