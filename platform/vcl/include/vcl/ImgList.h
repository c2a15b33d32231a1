#pragma once
// Image lists: pictures of one size, drawn by index (tree views, list views, menus).

#include <memory>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/Graphics.h"

namespace vcl {

class TImageList : public TComponent {
  RTL_DECLARE_CLASS(TImageList)
 public:
  explicit TImageList(TComponent* AOwner = nullptr);
  ~TImageList() override;
  int Width() const { return width_; }
  void SetWidth(int Value);
  int Height() const { return height_; }
  void SetHeight(int Value);
  int Count() const { return static_cast<int>(images_.size()); }
  // Adds the image (cut into Width-wide pieces when wider) and returns the index of the first.
  int Add(const TBitmap* Image, const TBitmap* Mask = nullptr);
  // As Add; pixels of MaskColor are transparent.
  int AddMasked(const TBitmap* Image, TColor MaskColor);
  void Delete(int Index);
  void Clear();
  // Draws image Index at (X, Y); a disabled image is drawn greyed.
  void Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled = true) const;
  // Copies image Index into Image (resized to the list's size).
  void GetBitmap(int Index, TBitmap* Image) const;
  TNotifyEvent OnChange;

 private:
  struct TEntry {
    std::unique_ptr<TBitmap> Image;
    bool Masked = false;
    TColor MaskColor = clNone;
  };
  int AddPieces(const TBitmap* Image, bool Masked, TColor MaskColor);
  void Changed();
  int width_ = 16;
  int height_ = 16;
  std::vector<TEntry> images_;
};

}  // namespace vcl
