// Pictures of windows as the screen shows them: the frame with the caption, and the drop-downs and
// pop-up menus that are open over the window, opened the way a user's clicks open them.

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CanvasTarget.h"
#include "ListsTestSupport.h"
#include "MenuPeer.h"
#include "vcl/ComboBox.h"
#include "vcl/Menus.h"
#include "vcl/Snapshot.h"

using namespace vcl;
using namespace vcl::testing;

namespace {

// A shown form with the menu bar File (Open, -, Reopen (One, Two), Exit) and Tools (no items).
class Snapshots : public ::testing::Test {
 protected:
  Snapshots() {
    form = MakeForm(360, 160);
    form->SetCaption("Snapshot - Sample");
    menu = new TMainMenu(form.get());
    file = Add(menu->Items(), "&File");
    Add(file, "&Open");
    Add(file, "-");
    reopen = Add(file, "&Reopen");
    Add(reopen, "One");
    Add(reopen, "Two");
    Add(file, "E&xit");
    tools = Add(menu->Items(), "&Tools");
    form->SetMenu(menu);
    form->Show();
    QApplication::processEvents();
  }
  ~Snapshots() override { CloseMenus(); }

  TMenuItem* Add(TMenuItem* parent, const std::string& caption) {
    auto* item = new TMenuItem(form.get());
    item->SetCaption(caption);
    item->OnClick = [this, caption](TObject*) { clicks.push_back(caption); };
    parent->Add(item);
    return item;
  }

  static QImage Picture(TBitmap& bitmap) { return bitmap.Image()->Picture; }

  // The menu's own look, where it sits in a picture whose window area starts at own.
  static bool ShowsMenu(const QImage& picture, const TRect& own, QWidget* window, QMenu* menu) {
    QPoint at =
        menu->geometry().topLeft() - window->mapToGlobal(QPoint(0, 0)) + QPoint(own.Left, own.Top);
    QImage look = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return !look.isNull() && picture.copy(QRect(at, look.size())) == look;
  }

  std::unique_ptr<TForm> form;
  TMainMenu* menu;
  TMenuItem* file;
  TMenuItem* reopen;
  TMenuItem* tools;
  std::vector<std::string> clicks;
};

TEST_F(Snapshots, TheWindowHasItsFrameAndCaptionBar) {
  TBitmap bitmap;
  TRect own = SnapshotWindow(form.get(), bitmap);
  EXPECT_EQ(own.Width(), 360);
  EXPECT_EQ(own.Height(), 160);
  EXPECT_EQ(bitmap.Width(), 360 + 2 * kSnapshotFrameWidth);
  EXPECT_EQ(bitmap.Height(), 160 + 2 * kSnapshotFrameWidth + kSnapshotCaptionHeight + 1);
  EXPECT_EQ(own.Top, kSnapshotFrameWidth + kSnapshotCaptionHeight + 1);
  // The caption bar in the active caption colour, with the caption's text in white on it.
  int barY = kSnapshotFrameWidth + kSnapshotCaptionHeight / 2;
  EXPECT_EQ(bitmap.Pixel(own.Left + 200, barY), GetSysColor(COLOR_ACTIVECAPTION));
  int white = 0;
  for (int x = own.Left + 20; x < own.Left + 150; ++x)
    for (int y = kSnapshotFrameWidth; y < own.Top - 1; ++y) white += bitmap.Pixel(x, y) == clWhite;
  EXPECT_GT(white, 40);

  form->SetBorderStyle(bsNone);
  TBitmap bare;
  SnapshotWindow(form.get(), bare);
  EXPECT_EQ(bare.Width(), 360);
  EXPECT_EQ(bare.Height(), 160);
}

TEST_F(Snapshots, ADroppedDownMenuAndItsSubMenuAreInThePicture) {
  TBitmap closed;
  TRect own = SnapshotWindow(form.get(), closed);

  ASSERT_TRUE(file->DropDown());
  EXPECT_EQ(clicks, (std::vector<std::string>{"&File"}));  // once, as the user's click
  ASSERT_TRUE(reopen->DropDown());
  EXPECT_EQ(clicks, (std::vector<std::string>{"&File", "&Reopen"}));
  QMenu* fileMenu = file->Peer()->SubMenu();
  QMenu* reopenMenu = reopen->Peer()->SubMenu();
  ASSERT_TRUE(fileMenu->isVisible());
  ASSERT_TRUE(reopenMenu->isVisible());
  EXPECT_EQ(fileMenu->activeAction(), reopen->Peer()->Action());  // highlighted on the way

  TBitmap open;
  TRect ownOpen = SnapshotWindow(form.get(), open);
  EXPECT_EQ(ownOpen, own);  // the menus fit below the bar, inside the window
  EXPECT_NE(Picture(open), Picture(closed));
  QWidget* window = WidgetOf(form.get());
  EXPECT_TRUE(ShowsMenu(Picture(open), ownOpen, window, reopenMenu));  // the sub-menu on top
  // The drop-down shows its items (the separator without text), above the window's own area.
  std::vector<std::string> texts;
  for (QAction* a : fileMenu->actions()) texts.push_back(a->text().toStdString());
  EXPECT_EQ(texts, (std::vector<std::string>{"&Open", "", "&Reopen", "E&xit"}));
  QPoint at = fileMenu->geometry().topLeft() - window->mapToGlobal(QPoint(0, 0)) +
              QPoint(own.Left, own.Top);
  QRect openItem = fileMenu->actionGeometry(fileMenu->actions()[0]).translated(at);
  EXPECT_NE(Picture(open).copy(openItem), Picture(closed).copy(openItem));

  CloseMenus();
  EXPECT_FALSE(fileMenu->isVisible());
  TBitmap again;
  SnapshotWindow(form.get(), again);
  EXPECT_EQ(Picture(again), Picture(closed));
}

TEST_F(Snapshots, AnItemWithoutSubItemsDropsDownEmpty) {
  TBitmap closed;
  SnapshotWindow(form.get(), closed);
  ASSERT_TRUE(tools->DropDown());
  EXPECT_EQ(clicks, (std::vector<std::string>{"&Tools"}));
  QMenu* drop = tools->Peer()->SubMenu();
  ASSERT_TRUE(drop->isVisible());
  EXPECT_TRUE(drop->actions().empty());
  EXPECT_GE(drop->height(), 4);  // a box to be seen, though empty
  TBitmap open;
  TRect own = SnapshotWindow(form.get(), open);
  EXPECT_TRUE(ShowsMenu(Picture(open), own, WidgetOf(form.get()), drop));
  EXPECT_NE(Picture(open), Picture(closed));
}

TEST_F(Snapshots, AMenuOnlyOpensFromAShowingMenuAndForEnabledItems) {
  EXPECT_FALSE(reopen->DropDown());  // File is not open
  file->SetEnabled(false);
  EXPECT_FALSE(file->DropDown());
  EXPECT_TRUE(clicks.empty());
  TMainMenu loose;
  auto* item = new TMenuItem(&loose);
  loose.Items()->Add(item);
  EXPECT_FALSE(item->DropDown());  // in no form's bar
}

TEST_F(Snapshots, APopupMenuBeyondTheWindowGrowsThePicture) {
  TBitmap closed;
  TRect own = SnapshotWindow(form.get(), closed);
  TPopupMenu popup;
  for (const char* caption : {"Cu&t", "&Copy", "&Paste"}) {
    auto* item = new TMenuItem(&popup);
    item->SetCaption(caption);
    popup.Items()->Add(item);
  }
  QWidget* window = WidgetOf(form.get());
  QPoint corner = window->mapToGlobal(QPoint(window->width() - 20, window->height() - 20));
  popup.Popup(corner.x(), corner.y());
  QApplication::processEvents();
  ASSERT_TRUE(popup.Showing());
  TBitmap open;
  TRect ownOpen = SnapshotWindow(form.get(), open);
  EXPECT_GT(open.Width(), closed.Width());
  EXPECT_GT(open.Height(), closed.Height());
  EXPECT_EQ(ownOpen.Width(), own.Width());
  EXPECT_TRUE(ShowsMenu(Picture(open), ownOpen, window, popup.Items()->Peer()->SubMenu()));
}

// A combo box's open drop-down list is in the picture too, below the box and beyond the window.
TEST_F(Snapshots, AnOpenComboBoxListIsInThePicture) {
  auto* box = new TComboBox(form.get());
  box->SetParent(form.get());
  box->SetBounds(8, 100, 200, 21);
  for (int i = 0; i < 8; ++i) box->Items()->Add("Entry " + std::to_string(i));
  TBitmap closed;
  SnapshotWindow(form.get(), closed);
  box->SetDroppedDown(true);
  QApplication::processEvents();
  ASSERT_TRUE(box->DroppedDown());
  QWidget* list = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowType() == Qt::Popup) list = w;
  ASSERT_NE(list, nullptr);
  TBitmap open;
  TRect own = SnapshotWindow(form.get(), open);
  EXPECT_GT(open.Height(), closed.Height());
  QPoint at = list->geometry().topLeft() - WidgetOf(form.get())->mapToGlobal(QPoint(0, 0)) +
              QPoint(own.Left, own.Top);
  QImage look = list->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(Picture(open).copy(QRect(at, look.size())), look);
  box->SetDroppedDown(false);
}

}  // namespace
