/*
 * Turns a designed form into form-file text by walking its component tree: WriteComponent writes a
 * heading, the readable properties, the children indented by two more blanks, then "end".
 * ValueText spells a value, and an empty spelling leaves the property out. DesignedFormResource
 * hands the finished text on for conversion.
 */
#include "addin/viewers/TFormText.h"

#include "ota/EditIntf.h"
#include "rtl/Exception.h"
#include "rtl/Strings.h"
#include "vcl/ObjectStreams.h"

namespace qrv {

namespace {

// Integers, flags and strings have a spelling; another alternative of the value yields an empty
// text. The type matters for strings alone: a ptString value Main is written as 'Main'.
std::string ValueText(const ota::TPropValue& value, ota::TPropertyType type) {
  if (const auto* number = std::get_if<int32_t>(&value)) return rtl::IntToStr(*number);
  if (const auto* flag = std::get_if<bool>(&value)) return *flag ? "True" : "False";
  if (const auto* text = std::get_if<std::string>(&value))
    return type == ota::ptString ? rtl::QuotedStr(*text) : *text;  // identifiers stay bare
  return {};
}

void WriteComponent(ota::TIComponentInterface& component, const std::string& keyword,
                    const std::string& indent, std::string& out) {
  out += indent + keyword + " " + component.GetComponentName() + ": " +
         component.GetComponentType() + "\r\n";
  for (int i = 0; i < component.GetPropCount(); ++i) {
    const std::string name = component.GetPropName(i);
    ota::TPropValue value;
    // A property whose value cannot be had is skipped, so it does not stop the rest of the form.
    if (!component.GetPropValueByName(name, value)) continue;
    const std::string text = ValueText(value, component.GetPropType(i));
    if (!text.empty()) out += indent + "  " + name + " = " + text + "\r\n";
  }
  for (int i = 0; i < component.GetComponentCount(); ++i) {
    ota::TIRef<ota::TIComponentInterface> child(component.GetComponent(i));
    if (child) WriteComponent(*child, keyword, indent + "  ", out);
  }
  out += indent + "end\r\n";
}

}  // namespace

std::string DesignedFormText(ota::TIComponentInterface& Form, bool Inherited) {
  std::string text;
  WriteComponent(Form, Inherited ? "inherited" : "object", "", text);
  return text;
}

std::string DesignedFormResource(ota::TIComponentInterface& Form, bool Inherited) {
  const std::string text = DesignedFormText(Form, Inherited);
  // Exceptions of other types pass through to the caller.
  try {
    return vcl::ObjectTextToResource(text);
  } catch (const rtl::Exception&) {
    return text;
  }
}

}  // namespace qrv
