#pragma once
// Every call of the automation interface runs inside Guard, which turns the engine's and the
// platform's errors into the automation error the client expects: SourceSafe's message, result
// code and help context.

#include <cstdint>
#include <exception>

#include "sourcesafe/Errors.h"
#include "ssapi/OleErrors.h"
#include "win/Errors.h"

namespace ssserver {

inline constexpr const char* kErrorSource = "SourceSafe";
// The help context of failures that are not SourceSafe's own (file system, paths).
inline constexpr std::uint32_t kSystemHelpContext = 10999;

[[noreturn]] void RaiseOle(sourcesafe::TErrorCode code, const std::string& message);

template <class Body>
auto Guard(Body&& body) -> decltype(body()) {
  try {
    return body();
  } catch (const ssapi::EOleSysError&) {
    throw;
  } catch (const sourcesafe::ESourceSafeError& e) {
    throw ssapi::EOleException(e.Message(), e.Code(), kErrorSource, "", e.HelpContext());
  } catch (const win::EOSError& e) {
    throw ssapi::EOleException(e.Message(), ssapi::HRESULT_FROM_WIN32(e.ErrorCode()), kErrorSource,
                               "", kSystemHelpContext);
  } catch (const std::exception& e) {
    throw ssapi::EOleException(e.what(), ssapi::E_FAIL, kErrorSource, "", kSystemHelpContext);
  }
}

}  // namespace ssserver
