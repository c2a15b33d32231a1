#pragma once
// The status bar: a row of panels along the bottom of a window, or a single text (SimplePanel).
// Panels are laid out left to right with their widths; the last one reaches to the right edge.
// Owner-drawn panels (psOwnerDraw) are painted by OnDrawPanel on the status bar's Canvas.

#include <functional>
#include <string>

#include "vcl/Collections.h"
#include "vcl/Controls.h"

namespace vcl {

class TStatusBar;

enum TStatusPanelStyle { psText, psOwnerDraw };
enum TStatusPanelBevel { pbNone, pbLowered, pbRaised };

class TStatusPanel : public TCollectionItem {
  RTL_DECLARE_CLASS(TStatusPanel)
 public:
  explicit TStatusPanel(TCollection* Collection = nullptr);

  const std::string& Text() const { return text_; }
  void SetText(const std::string& Value);
  int Width() const { return width_; }
  void SetWidth(int Value);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment Value);
  TStatusPanelBevel Bevel() const { return bevel_; }
  void SetBevel(TStatusPanelBevel Value);
  TStatusPanelStyle Style() const { return style_; }
  void SetStyle(TStatusPanelStyle Value);
  std::string DisplayName() const override;

 private:
  std::string text_;
  int width_ = 50;
  TAlignment alignment_ = taLeftJustify;
  TStatusPanelBevel bevel_ = pbLowered;
  TStatusPanelStyle style_ = psText;
};

class TStatusPanels : public TCollection {
  RTL_DECLARE_CLASS(TStatusPanels)
 public:
  explicit TStatusPanels(TStatusBar* StatusBar) : statusBar_(StatusBar) {}
  TStatusPanel* Add() { return static_cast<TStatusPanel*>(TCollection::Add()); }
  TStatusPanel* Insert(int Index) { return static_cast<TStatusPanel*>(TCollection::Insert(Index)); }
  TStatusPanel* Items(int Index) const {
    return static_cast<TStatusPanel*>(TCollection::Items(Index));
  }
  TStatusPanel* operator[](int Index) const { return Items(Index); }
  TStatusBar* StatusBar() const { return statusBar_; }

 protected:
  TCollectionItem* CreateItem() override { return new TStatusPanel(this); }
  void Update(TCollectionItem* Item) override;

 private:
  TStatusBar* statusBar_;
};

using TDrawPanelEvent =
    std::function<void(TStatusBar* StatusBar, TStatusPanel* Panel, const TRect& Rect)>;

class TStatusBar : public TCustomControl {
  RTL_DECLARE_CLASS(TStatusBar)
 public:
  explicit TStatusBar(TComponent* AOwner = nullptr);
  ~TStatusBar() override;

  TStatusPanels* Panels() const { return panels_.get(); }
  // One text across the whole bar instead of the panels.
  bool SimplePanel() const { return simplePanel_; }
  void SetSimplePanel(bool Value);
  const std::string& SimpleText() const { return simpleText_; }
  void SetSimpleText(const std::string& Value);
  // The grip in the bottom-right corner for sizing the window (shown only on sizeable windows).
  bool SizeGrip() const { return sizeGrip_; }
  void SetSizeGrip(bool Value);

  // The panel's rectangle inside its bevel (the one OnDrawPanel gets), in client coordinates;
  // empty for a wrong index or in simple mode.
  TRect PanelRect(int Index) const;
  // The panel at a client position, -1 when none.
  int PanelAtPos(TPoint Pos) const;

  using TCustomControl::Canvas;
  TDrawPanelEvent OnDrawPanel;

 protected:
  // Fires OnDrawPanel; the canvas has the bar's font and colour.
  virtual void DrawPanel(TStatusPanel* Panel, const TRect& Rect);
  void Paint() override;
  void CreateWidget(TWidgetPeer& Peer) override;

 private:
  friend class TStatusPanels;
  bool GripShown() const;
  TRect PanelOuterRect(int Index) const;
  void DrawBevel(const TRect& R, TStatusPanelBevel Bevel);
  void DrawText(const std::string& Text, const TRect& R, TAlignment Alignment);

  std::unique_ptr<TStatusPanels> panels_;
  bool simplePanel_ = false;
  std::string simpleText_;
  bool sizeGrip_ = true;
};

}  // namespace vcl
