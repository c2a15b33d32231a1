/*
 * Stores a type library as a compact byte string, reads it back, and writes it out as a Pascal
 * unit, IDL text or a C++ header. Write and Read mirror each other field by field: magic, format
 * version, library fields, then counted interfaces with their counted methods. TReader keeps the
 * position while reading and throws ETypeLibraryError when the bytes run out. The three text
 * generators work only from the fields in memory, so they serve a library that was read and one
 * built by hand alike.
 */
#include "hostide/TypeLibrary.h"

namespace hostide {

RTL_DEFINE_ABSTRACT_CLASS(ETypeLibraryError, rtl::Exception)

namespace {

constexpr std::string_view kMagic = "QTLB";
constexpr uint16_t kFormatVersion = 1;

// Low byte first, whatever the machine's own order: 0x0102 is stored as 02 01. TReader::U16 relies
// on this order.
void PutU16(std::string& out, uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}

void PutString(std::string& out, const std::string& s) {
  // The length goes in front of the text as 16 bits, so 65535 bytes is the longest text that fits.
  // A longer one is refused, because its length would wrap and Read would lose its place.
  if (s.size() > 0xFFFF) throw ETypeLibraryError("Type library text too long: " + s.substr(0, 40));
  PutU16(out, static_cast<uint16_t>(s.size()));
  out += s;
}

class TReader {
 public:
  explicit TReader(std::string_view bytes) : bytes_(bytes) {}
  uint16_t U16() {
    Need(2);
    // Each char goes through uint8_t first: where char is signed, a low byte of 0xFF would
    // otherwise become -1 and overwrite the high byte.
    uint16_t v = static_cast<uint8_t>(bytes_[pos_]) | (static_cast<uint8_t>(bytes_[pos_ + 1]) << 8);
    pos_ += 2;
    return v;
  }
  std::string String() {
    uint16_t n = U16();
    Need(n);
    std::string s(bytes_.substr(pos_, n));
    pos_ += n;
    return s;
  }
  // The result is a view into the caller's bytes and is valid only as long as they are, whereas
  // String returns a copy.
  std::string_view Raw(size_t n) {
    Need(n);
    auto s = bytes_.substr(pos_, n);
    pos_ += n;
    return s;
  }
  bool AtEnd() const { return pos_ == bytes_.size(); }

 private:
  void Need(size_t n) const {
    // Each move of pos_ follows a successful check, so pos_ never passes the end and the
    // subtraction cannot wrap below zero.
    if (bytes_.size() - pos_ < n)
      throw ETypeLibraryError("The type library ends early (at byte " + std::to_string(pos_) + ")");
  }
  std::string_view bytes_;
  size_t pos_ = 0;
};

}  // namespace

// The order of the calls is the file format. Read takes the fields in the same order, so a field
// added or moved here must change there too, and older files then need another kFormatVersion to
// be told apart.
std::string TTypeLibrary::Write() const {
  std::string out(kMagic);
  PutU16(out, kFormatVersion);
  PutString(out, Name);
  PutString(out, Guid);
  PutU16(out, MajorVersion);
  PutU16(out, MinorVersion);
  PutU16(out, static_cast<uint16_t>(Interfaces.size()));
  for (const auto& intf : Interfaces) {
    PutString(out, intf.Name);
    PutString(out, intf.Guid);
    PutU16(out, static_cast<uint16_t>(intf.Methods.size()));
    for (const auto& m : intf.Methods) {
      PutString(out, m.Name);
      PutString(out, m.Params);
      PutString(out, m.Result);
    }
  }
  return out;
}

TTypeLibrary TTypeLibrary::Read(std::string_view bytes) {
  TReader in(bytes);
  // The size is tested first so that input shorter than the magic is reported as no type library,
  // not as one that ends early.
  if (bytes.size() < kMagic.size() || in.Raw(kMagic.size()) != kMagic)
    throw ETypeLibraryError("Not a type library");
  if (uint16_t version = in.U16(); version != kFormatVersion)
    throw ETypeLibraryError("Unknown type library format " + std::to_string(version));
  TTypeLibrary lib;
  lib.Name = in.String();
  lib.Guid = in.String();
  lib.MajorVersion = in.U16();
  lib.MinorVersion = in.U16();
  // The count is read once, when the loop starts, and the interfaces follow it directly. A count
  // larger than the data ends in the exception from Need.
  for (int i = in.U16(); i > 0; --i) {
    TTypeLibInterface intf;
    intf.Name = in.String();
    intf.Guid = in.String();
    for (int m = in.U16(); m > 0; --m) {
      TTypeLibMethod method;
      method.Name = in.String();
      method.Params = in.String();
      method.Result = in.String();
      intf.Methods.push_back(std::move(method));
    }
    lib.Interfaces.push_back(std::move(intf));
  }
  // Leftover bytes mean that the counts and the data disagree, so the library is refused rather
  // than returned in part.
  if (!in.AtEnd()) throw ETypeLibraryError("Unexpected data after the type library");
  if (lib.Name.empty()) throw ETypeLibraryError("The type library has no name");
  return lib;
}

std::string TTypeLibrary::PascalUnit(const std::string& unitName) const {
  std::string s = "unit " + unitName + ";\r\n\r\n";
  s += "// Imported from the type library " + Name + " version " + std::to_string(MajorVersion) +
       "." + std::to_string(MinorVersion) + "\r\n\r\n";
  s += "interface\r\n\r\nuses Windows, ActiveX, Classes, Graphics, OleCtrls, StdVCL;\r\n\r\n";
  s += "const\r\n  LIBID_" + Name + ": TGUID = '" + Guid + "';\r\n";
  for (const auto& intf : Interfaces)
    s += "  IID_" + intf.Name + ": TGUID = '" + intf.Guid + "';\r\n";
  s += "\r\ntype\r\n";
  for (const auto& intf : Interfaces) {
    s += "  " + intf.Name + " = interface(IDispatch)\r\n    ['" + intf.Guid + "']\r\n";
    for (const auto& m : intf.Methods) {
      // A method without parameters gets no parentheses. An empty Result makes it a procedure;
      // otherwise Name "Add", Params "a: Integer" and Result "Integer" give "function Add(a:
      // Integer): Integer; safecall;".
      std::string params = m.Params.empty() ? "" : "(" + m.Params + ")";
      if (m.Result.empty())
        s += "    procedure " + m.Name + params + "; safecall;\r\n";
      else
        s += "    function " + m.Name + params + ": " + m.Result + "; safecall;\r\n";
    }
    s += "  end;\r\n\r\n";
  }
  s += "implementation\r\n\r\nend.\r\n";
  return s;
}

std::string TTypeLibrary::Idl() const {
  // The uuid is written without the first and last character of Guid, which are its braces: 38
  // characters give the 36 from index 1. An empty Guid starts at 0, because substr throws when the
  // start lies past the end.
  std::string s = "[\r\n  uuid(" +
                  Guid.substr(Guid.empty() ? 0 : 1, Guid.size() >= 2 ? Guid.size() - 2 : 0) +
                  "),\r\n  version(" + std::to_string(MajorVersion) + "." +
                  std::to_string(MinorVersion) + ")\r\n]\r\nlibrary " + Name + "\r\n{\r\n";
  for (const auto& intf : Interfaces) {
    std::string uuid = intf.Guid.size() >= 2 ? intf.Guid.substr(1, intf.Guid.size() - 2) : "";
    s += "  [uuid(" + uuid + "), dual, oleautomation]\r\n  interface " + intf.Name +
         ": IDispatch\r\n  {\r\n";
    for (const auto& m : intf.Methods)
      s += "    HRESULT " + m.Name + "(" + m.Params +
           (m.Result.empty()
                ? ""
                : std::string(m.Params.empty() ? "" : "; ") + "[out, retval] " + m.Result) +
           ");\r\n";
    s += "  };\r\n";
  }
  s += "};\r\n";
  return s;
}

std::string TTypeLibrary::CppHeader(const std::string& unitName) const {
  std::string s = "// " + unitName + ".h: imported from the type library " + Name + "\r\n";
  s += "#ifndef " + unitName + "H\r\n#define " + unitName + "H\r\n\r\n";
  for (const auto& intf : Interfaces) {
    s += "interface " + intf.Name + " : public IDispatch\r\n{\r\n";
    for (const auto& m : intf.Methods) s += "  virtual HRESULT __stdcall " + m.Name + "() = 0;\r\n";
    s += "};\r\n\r\n";
  }
  s += "#endif\r\n";
  return s;
}

}  // namespace hostide
