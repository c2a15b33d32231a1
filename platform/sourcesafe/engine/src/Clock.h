#pragma once
// TDateTime (days since 1899-12-30, local time) from and to the host's clocks.

#include <ctime>

#include "sourcesafe/Engine.h"

namespace sourcesafe {

TDateTime FromUnixSeconds(double seconds);  // local time
double ToUnixSeconds(TDateTime date);

}  // namespace sourcesafe
