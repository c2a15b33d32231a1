#pragma once
// Type libraries as the host IDEs keep them, and the sources the type-library importer
// (TLibImp.exe) makes from them.
//
// File layout (little-endian): "QTLB", u16 format version (1), then the library: name, GUID,
// u16 major and minor version, u16 interface count; per interface: name, GUID, u16 method count;
// per method: name, parameter list (Pascal syntax, "const Value: WideString; out Count: Integer"),
// result type (empty for a procedure). Strings are a u16 byte length followed by UTF-8 bytes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/Exception.h"

namespace hostide {

class ETypeLibraryError : public rtl::Exception {
  RTL_DECLARE_CLASS(ETypeLibraryError)
 public:
  using Exception::Exception;
};

struct TTypeLibMethod {
  std::string Name;
  std::string Params;
  std::string Result;
};

struct TTypeLibInterface {
  std::string Name;
  std::string Guid;
  std::vector<TTypeLibMethod> Methods;
};

struct TTypeLibrary {
  std::string Name;
  std::string Guid;
  uint16_t MajorVersion = 1;
  uint16_t MinorVersion = 0;
  std::vector<TTypeLibInterface> Interfaces;

  std::string Write() const;
  // Raises ETypeLibraryError for anything that is not a complete type library.
  static TTypeLibrary Read(std::string_view bytes);

  // The Pascal import unit "<unitName>" (the type library's base name followed by "_TLB").
  std::string PascalUnit(const std::string& unitName) const;
  // The interface definition text.
  std::string Idl() const;
  // The C++ header of the import.
  std::string CppHeader(const std::string& unitName) const;
};

}  // namespace hostide
