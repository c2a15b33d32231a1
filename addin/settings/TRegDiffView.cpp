/*
 * Keeps the difference window's options as single registry values and supplies the line words that
 * depend on the SourceSafe language. The options sit directly under this class's own key, and each
 * read names the default for a missing value. The words come from a different key, whose path
 * TRegIntl works out, so ReadKeyword points the registry there before it reads.
 */
#include "addin/settings/TRegDiffView.h"

#include "addin/settings/TQRVRegFactory.h"
#include "addin/settings/TRegIntl.h"

namespace qrv {

RTL_DEFINE_CLASS(TRegDiffView, TReg)

namespace {

constexpr const char* kSyntax = "Syntax";
constexpr const char* kIgnoreSpaces = "IgnoreSpaces";
// These four name colours under this class's own key. ReadKeyword also looks up a value called
// "Change", but in the language key, so the colour and the word do not clash.
constexpr const char* kChange = "Change";
constexpr const char* kInsert = "Insert";
constexpr const char* kDelete = "Delete";
constexpr const char* kConflict = "Conflict";
constexpr const char* kMergeExt = "MergeExt";

}  // namespace

bool TRegDiffView::GetSyntax() { return Registry().ReadBool(kSyntax, true); }
void TRegDiffView::SetSyntax(bool value) { Registry().WriteBool(kSyntax, value); }

bool TRegDiffView::GetIgnoreSpaces() { return Registry().ReadBool(kIgnoreSpaces, false); }
void TRegDiffView::SetIgnoreSpaces(bool value) { Registry().WriteBool(kIgnoreSpaces, value); }

vcl::TColor TRegDiffView::GetChangeColor() { return Registry().ReadInteger(kChange, vcl::clRed); }
void TRegDiffView::SetChangeColor(vcl::TColor value) { Registry().WriteInteger(kChange, value); }

vcl::TColor TRegDiffView::GetInsertColor() { return Registry().ReadInteger(kInsert, vcl::clLime); }
void TRegDiffView::SetInsertColor(vcl::TColor value) { Registry().WriteInteger(kInsert, value); }

vcl::TColor TRegDiffView::GetDeleteColor() { return Registry().ReadInteger(kDelete, vcl::clAqua); }
void TRegDiffView::SetDeleteColor(vcl::TColor value) { Registry().WriteInteger(kDelete, value); }

vcl::TColor TRegDiffView::GetConflictColor() {
  return Registry().ReadInteger(kConflict, vcl::clGray);
}
void TRegDiffView::SetConflictColor(vcl::TColor value) {
  Registry().WriteInteger(kConflict, value);
}

std::string TRegDiffView::GetMergeExt() { return Registry().ReadString(kMergeExt, ".org"); }
void TRegDiffView::SetMergeExt(const std::string& value) {
  Registry().WriteString(kMergeExt, value);
}

// A language key without the value yields the name itself, so "Del" still becomes "Del:". The
// colon is added here and must not be part of the stored word.
std::string TRegDiffView::ReadKeyword(const std::string& name) {
  const std::string languageKey = QRVRegFactory()->CreateRegIntl()->GetSSLanguageKey();
  TKeyPathScope scope(Registry(), languageKey);
  return Registry().ReadString(name, name) + ":";
}

std::string TRegDiffView::GetChangeKeyword() { return ReadKeyword("Change"); }
std::string TRegDiffView::GetDeleteKeyword() { return ReadKeyword("Del"); }
std::string TRegDiffView::GetInsertKeyword() { return ReadKeyword("Ins"); }

}  // namespace qrv
