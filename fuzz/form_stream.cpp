// Reads arbitrary bytes as a binary form file (a form resource or a bare stream) and as form text.
// What the binary reader accepts must convert to text that converts back without error, and the
// binary written from that text must be a fixed point: its text gives the same binary again.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "vcl/ObjectStreams.h"

using fuzz::Check;

namespace {

// The text's binary and that binary's text converted again give the same binary and text of the
// same size (only the letter case of True, False and nil written as identifiers may change).
void CheckFixedPoint(const std::string& text) {
  const std::string binary = vcl::ObjectTextToBinary(text);
  const std::string again = vcl::ObjectBinaryToText(binary);
  Check(again.size() == text.size());
  Check(vcl::ObjectTextToBinary(again) == binary);
  const std::string resource = vcl::ObjectTextToResource(again);
  Check(vcl::ObjectResourceToText(resource) == again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string text;
  bool read = false;
  try {
    text = vcl::ObjectResourceToText(bytes);
    read = true;
  } catch (const vcl::EReadError&) {
  }
  if (read) {
    Check(vcl::TestStreamFormat(bytes) == vcl::sofBinary || bytes.substr(0, 4) == "TPF0");
    CheckFixedPoint(text);
  }

  std::string parsed;
  try {
    parsed = vcl::ObjectBinaryToText(vcl::ObjectTextToBinary(bytes));
  } catch (const vcl::EParserError&) {
    return 0;
  }
  CheckFixedPoint(parsed);
  return 0;
}
