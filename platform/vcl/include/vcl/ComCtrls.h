#pragma once
// The common controls in one include, as the original's ComCtrls unit: list view, tree view,
// status bar, page control, hot key and header control.

#include "vcl/HeaderControl.h"
#include "vcl/HotKey.h"
#include "vcl/ListView.h"
#include "vcl/PageControl.h"
#include "vcl/StatusBar.h"
#include "vcl/TreeView.h"
