#pragma once
// The item of the Delphi 4 and C++Builder 4 builds: their IDEs take a changed file up only when its
// module is closed and opened again, which the project file and type libraries cannot be.

#include <string>

#include "addin/sourcesafe/TQRVItem.h"

namespace qrv {

class TQRVD4Item : public TQRVItem {
  RTL_DECLARE_CLASS(TQRVD4Item)
 public:
  using TQRVItem::TQRVItem;
  TQRVD4Item(const TQRVD4Item& other) = default;
  explicit TQRVD4Item(const TQRVItem& other) : TQRVItem(other) {}

  // Nothing when the IDE does not have the file open. Without force: a reload, then the module
  // saved with force. With force: a unit is closed and opened again; the project file and type
  // libraries are reloaded.
  void Reload(bool force) override;
};

// ".tlb" and ".bpg" files, and names holding "_tlb.pas" (without regard to case).
bool IsTypeLibraryFile(const std::string& fileName);

}  // namespace qrv
