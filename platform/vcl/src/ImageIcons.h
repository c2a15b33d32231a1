#pragma once
// Pictures of an image list as Qt icons, for the controls that show them in Qt item views.

#include <QIcon>

namespace vcl {

class TImageList;

// The picture at Index drawn into an icon; a null icon for no list or a wrong index.
QIcon ImageListIcon(TImageList* Images, int Index);

}  // namespace vcl
