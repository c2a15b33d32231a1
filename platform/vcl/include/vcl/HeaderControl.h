#pragma once
// The header control: a row of column headings (sections) the user can click and resize between
// each section's minimum and maximum width.

#include <functional>
#include <string>

#include "vcl/Collections.h"
#include "vcl/Controls.h"

namespace vcl {

class THeaderControl;

class THeaderSection : public TCollectionItem {
  RTL_DECLARE_CLASS(THeaderSection)
 public:
  explicit THeaderSection(TCollection* Collection = nullptr);

  const std::string& Text() const { return text_; }
  void SetText(const std::string& Value);
  // Kept between MinWidth and MaxWidth.
  int Width() const { return width_; }
  void SetWidth(int Value);
  int MinWidth() const { return minWidth_; }
  void SetMinWidth(int Value);
  int MaxWidth() const { return maxWidth_; }
  void SetMaxWidth(int Value);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment Value);
  bool AllowClick() const { return allowClick_; }
  void SetAllowClick(bool Value) { allowClick_ = Value; }
  // The section's left and right edges in the control's client coordinates.
  int Left() const;
  int Right() const { return Left() + width_; }
  std::string DisplayName() const override { return text_; }

 private:
  friend class THeaderControl;
  friend class THeaderControlWidget;
  std::string text_;
  int width_ = 50;
  int minWidth_ = 0;
  int maxWidth_ = 10000;
  TAlignment alignment_ = taLeftJustify;
  bool allowClick_ = true;
};

class THeaderSections : public TCollection {
  RTL_DECLARE_CLASS(THeaderSections)
 public:
  explicit THeaderSections(THeaderControl* Header) : header_(Header) {}
  THeaderSection* Add() { return static_cast<THeaderSection*>(TCollection::Add()); }
  THeaderSection* Items(int Index) const {
    return static_cast<THeaderSection*>(TCollection::Items(Index));
  }
  THeaderSection* operator[](int Index) const { return Items(Index); }
  THeaderControl* Header() const { return header_; }

 protected:
  TCollectionItem* CreateItem() override { return new THeaderSection(this); }
  void Update(TCollectionItem* Item) override;

 private:
  THeaderControl* header_;
};

enum TSectionTrackState { tsTrackBegin, tsTrackMove, tsTrackEnd };

using TSectionNotifyEvent =
    std::function<void(THeaderControl* HeaderControl, THeaderSection* Section)>;
using TSectionTrackEvent = std::function<void(
    THeaderControl* HeaderControl, THeaderSection* Section, int Width, TSectionTrackState State)>;

class THeaderControl : public TWinControl {
  RTL_DECLARE_CLASS(THeaderControl)
 public:
  explicit THeaderControl(TComponent* AOwner = nullptr);
  ~THeaderControl() override;

  THeaderSections* Sections() const { return sections_.get(); }

  // A click on a section that allows clicks.
  TSectionNotifyEvent OnSectionClick;
  // After the user changed a section's width (while dragging its right edge, at each step).
  TSectionNotifyEvent OnSectionResize;
  // While the user drags a section's edge: begin, each move, end.
  TSectionTrackEvent OnSectionTrack;

 protected:
  virtual void SectionClick(THeaderSection* Section);
  virtual void SectionResize(THeaderSection* Section);
  virtual void SectionTrack(THeaderSection* Section, int Width, TSectionTrackState State);
  void WndProc(TMessage& Message) override;
  void CreateWidget(TWidgetPeer& Peer) override;
  void InitializeWidget() override;

 private:
  friend class THeaderSections;
  friend class THeaderControlWidget;
  void SectionsChanged();
  void UserResized(int Index, int OldWidth, int NewWidth);

  std::unique_ptr<THeaderSections> sections_;
  THeaderSection* tracking_ = nullptr;  // the section whose edge is being dragged
};

}  // namespace vcl
