// Precompiled for the add-in's objects: the standard headers nearly every one of them reads
// through its own includes and the class library's.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
