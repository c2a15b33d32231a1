#pragma once
// The pictures of a file's check-out state as SourceSafe reports it (VSSFILE_*): a page, with a red
// mark when another user has it checked out, a green one when the logged-in user has.
#include "vcl/ImgList.h"

namespace qrv {

// Appends the three state pictures (16x16) in the order of the states.
void AddFileStateImages(vcl::TImageList& Images);

// A 16x16 page marked in Mark (clNone: unmarked), appended to Images.
void AddFileImage(vcl::TImageList& Images, vcl::TColor Mark);

}  // namespace qrv
