#pragma once
// The form the IDE's designer holds, written as a form file is: its description as text (the form
// and its components with their published properties, as the designer reports them) and that text
// as a form resource. The difference view compares an open form in this state, unsaved changes
// included.

#include <string>

namespace ota {
class TIComponentInterface;
}

namespace qrv {

// "object Form1: TForm1" (or "inherited ..." for a form that inherits from another) with one line
// per property and the components inside, CR LF line breaks.
std::string DesignedFormText(ota::TIComponentInterface& Form, bool Inherited);
// The same as a form file's bytes; the text itself when it cannot be turned into a resource.
std::string DesignedFormResource(ota::TIComponentInterface& Form, bool Inherited);

}  // namespace qrv
