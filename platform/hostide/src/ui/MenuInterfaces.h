#pragma once
// The tool interface's view of the IDE's main menu, over the class library's menu items. An
// interface holds the item by pointer and checks, at every call, that the item is still in the
// menu: an item deleted meanwhile answers "nothing".

#include "ota/ToolIntf.h"

namespace vcl {
class TMainMenu;
class TMenuItem;
class TComponent;
}  // namespace vcl

namespace hostide {

// A new main-menu interface (one reference). Items inserted through it belong to owner.
ota::TIMainMenuIntf* NewMainMenuInterface(vcl::TMainMenu* menu, vcl::TComponent* owner);

}  // namespace hostide
