#pragma once
// One login: the engine session that every object made from one Open shares.

#include <memory>
#include <string>

#include "sourcesafe/Engine.h"
#include "ssapi/SourceSafe.h"

namespace ssserver {

struct TSession {
  std::unique_ptr<sourcesafe::TDatabase> database;
  std::string srcSafeIni;  // Windows path
  std::string currentProject = "$/";
};

using TSessionPtr = std::shared_ptr<TSession>;

// The full Windows path of a local path as the client passed it (relative paths against the
// current folder); "" stays "".
std::string FullLocalPath(const std::string& local);

ssapi::ComPtr<ssapi::IVSSItem> MakeItem(const TSessionPtr& session, sourcesafe::TItemId id,
                                        int version);
ssapi::ComPtr<ssapi::IVSSItems> MakeItems(const TSessionPtr& session,
                                          const std::vector<sourcesafe::TItemInfo>& items);
ssapi::ComPtr<ssapi::IVSSCheckouts> MakeCheckouts(
    const std::string& project, const std::vector<sourcesafe::TCheckoutInfo>& checkouts);
ssapi::ComPtr<ssapi::IVSSVersions> MakeVersions(
    const TSessionPtr& session, const std::vector<sourcesafe::TVersionInfo>& versions);
ssapi::ComPtr<ssapi::IVSSDatabase> MakeDatabase();

}  // namespace ssserver
