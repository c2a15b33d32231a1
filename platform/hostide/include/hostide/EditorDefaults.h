#pragma once
// The editor's colour and font settings in the host's registry layout, written at the first start
// so that programs reading the IDE's settings find them.

#include "hostide/HostVariant.h"

namespace hostide {

// Writes every editor setting that does not exist yet under the host's base key
// (HKEY_CURRENT_USER); existing values are left as the user set them.
void WriteEditorDefaults(const THostVariant& variant);

}  // namespace hostide
