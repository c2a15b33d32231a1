/*
 * Converts a form file in memory, from reading the source to writing the target in one piece; each
 * failure it detects becomes an EQRVException naming the file concerned.
 */
#include "addin/operations/TQRVDfmConvert.h"

#include "addin/core/EQRVException.h"
#include "vcl/ObjectStreams.h"
#include "win/Files.h"

namespace qrv {

RTL_DEFINE_ABSTRACT_CLASS(TQRVDfmConvert, TQRVFileConverter)

void TQRVDfmConvert::Convert(const std::string& target) {
  // No value means the read failed; an empty file still has a value and goes on to the format
  // test.
  const std::optional<std::string> content = win::ReadFileText(Source());
  if (!content) {
    std::string message = "Cannot open file ";
    message += Source();
    message += ". ";
    message += win::SysErrorMessage(win::GetLastError());
    throw EQRVException(message);
  }
  std::string text;
  if (vcl::TestStreamFormat(*content) == vcl::sofText) {
    text = *content;
  } else {
    try {
      text = vcl::ObjectResourceToText(*content);
    } catch (const vcl::EReadError& e) {
      std::string message = Source();
      message += ": ";
      message += e.Message();
      throw EQRVException(message);
    }
  }
  // The target is first touched here, so a source that cannot be read or converted leaves an
  // existing target as it was.
  if (!win::WriteFileText(target, text)) {
    std::string message = "Cannot create file ";
    message += target;
    message += ". ";
    message += win::SysErrorMessage(win::GetLastError());
    throw EQRVException(message);
  }
}

}  // namespace qrv
