/*
 * Turns HRESULT codes into message texts and exceptions. OleCheck throws with an empty message,
 * which makes the EOleSysError constructor fetch the text from OleSysErrorMessage; EOleException
 * passes through the same constructor and adds a source and a help file.
 */
#include "ssapi/OleErrors.h"

#include <cstdio>

#include "win/Errors.h"

namespace ssapi {

RTL_DEFINE_ABSTRACT_CLASS(EOleError, rtl::Exception)
RTL_DEFINE_ABSTRACT_CLASS(EOleSysError, EOleError)
RTL_DEFINE_ABSTRACT_CLASS(EOleException, EOleSysError)

std::string OleSysErrorMessage(HRESULT code) {
  switch (code) {
    case S_OK:
      return "The operation completed successfully.";
    case E_NOINTERFACE:
      return "No such interface supported";
    case E_POINTER:
      return "Invalid pointer";
    case E_FAIL:
      return "Unspecified error";
    case E_UNEXPECTED:
      return "Catastrophic failure";
    case CLASS_E_CLASSNOTAVAILABLE:
      return "ClassFactory cannot supply requested class";
    case CLASS_E_NOAGGREGATION:
      return "Class does not support aggregation (or class object is remote)";
    case REGDB_E_CLASSNOTREG:
      return "Class not registered";
    case CO_E_CLASSSTRING:
      return "Invalid class string";
    case CO_E_ERRORINDLL:
      return "Error in the DLL";
    case SELFREG_E_CLASS:
      return "Error registering the class";
    case DISP_E_OVERFLOW:
      return "Out of present range.";
    case 0x8002000Bu:
      return "Invalid index.";
    default:
      break;
  }
  // Codes of the form 0x8007xxxx wrap a system error in their low 16 bits: 0x8007007E yields 0x7E,
  // so the text is that of system error 126. The switch runs first, so its texts win.
  if ((code & 0xFFFF0000u) == 0x80070000u) return win::SysErrorMessage(code & 0xFFFFu);
  char text[64];
  std::snprintf(text, sizeof text, "Unspecified error (0x%08X)", code);
  return text;
}

// A caller's non-empty message is kept as it is; the code is stored either way, so handlers can
// test it without reading the text.
EOleSysError::EOleSysError(const std::string& message, HRESULT errorCode, std::uint32_t helpContext,
                           rtl::TRaiseAddress at)
    : EOleError(message.empty() ? OleSysErrorMessage(errorCode) : message, at),
      errorCode_(errorCode),
      helpContext_(helpContext) {}

EOleException::EOleException(const std::string& message, HRESULT errorCode,
                             const std::string& source, const std::string& helpFile,
                             std::uint32_t helpContext, rtl::TRaiseAddress at)
    : EOleSysError(message, errorCode, helpContext, at), source_(source), helpFile_(helpFile) {}

// FAILED tests the severity bit, so success codes other than S_OK, such as S_FALSE, also return
// without throwing.
void OleCheck(HRESULT code, rtl::TRaiseAddress at) {
  if (FAILED(code)) throw EOleSysError("", code, 0, at);
}

}  // namespace ssapi
