#pragma once
// The automation flag words as the engine's options.

#include "sourcesafe/Engine.h"

namespace ssserver {

sourcesafe::TGetOptions GetOptionsOf(int flags);
sourcesafe::TCheckoutOptions CheckoutOptionsOf(int flags);
sourcesafe::TCheckinOptions CheckinOptionsOf(int flags);
sourcesafe::TUndoLocalMode UndoLocalOf(int flags);
sourcesafe::TAddOptions AddOptionsOf(int flags);
sourcesafe::TCompareMode CompareModeOf(int flags);

}  // namespace ssserver
