// Menus: building item trees, separators, radio groups, short-cuts and their text, commands that
// reach their items through WM_COMMAND, pop-up menus and a form's menu bar.

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ListsTestSupport.h"
#include "MenuPeer.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

using namespace vcl;
using namespace vcl::testing;

namespace {

// Builds menus in code and checks them as item trees, as Qt actions and by the commands they send.
// MakeItem makes a loose item, which can log its caption when clicked; Captions reads the tree,
// and ActionTexts reads what the Qt menu or bar shows. The Qt side is looked at once a menu has
// been popped up or given to a form. A choice travels from the QAction as WM_COMMAND to a window,
// and from there to the item's OnClick, so the logs show which items were reached and in what
// order.
TMenuItem* MakeItem(const std::string& Caption, std::vector<std::string>* Log = nullptr) {
  auto* item = new TMenuItem();
  item->SetCaption(Caption);
  if (Log) item->OnClick = [Log, Caption](TObject*) { Log->push_back(Caption); };
  return item;
}

std::vector<std::string> Captions(const TMenuItem* Parent) {
  std::vector<std::string> out;
  for (int i = 0; i < Parent->Count(); ++i) out.push_back(Parent->Items(i)->Caption());
  return out;
}

// The texts of a Qt menu's actions, separators as "-".
std::vector<std::string> ActionTexts(QWidget* Menu) {
  std::vector<std::string> out;
  // Hidden actions are left out, while disabled ones stay in the list; the tests use this to tell
  // SetVisible from SetEnabled.
  for (QAction* a : Menu->actions())
    if (a->isVisible()) out.push_back(a->isSeparator() ? "-" : a->text().toStdString());
  return out;
}

TEST(MenuItems, InsertAddDeleteAndRemoveKeepTheTreeInOrder) {
  TPopupMenu menu;
  TMenuItem* root = menu.Items();
  root->Add(MakeItem("&Get"));
  root->Add(MakeItem("Check &In"));
  // Inserting at 1 gives Get, Check Out, Check In; inserting at 0 then pushes all three back by
  // one.
  root->Insert(1, MakeItem("Check &Out"));
  root->Insert(0, MakeItem("First"));
  EXPECT_EQ(Captions(root), (std::vector<std::string>{"First", "&Get", "Check &Out", "Check &In"}));
  // Find passes over the ampersand and the case: "check out" matches "Check &Out".
  EXPECT_EQ(root->Find("check out"), root->Items(2));
  EXPECT_EQ(root->Items(2)->MenuIndex(), 2);
  EXPECT_EQ(root->Items(2)->GetParentMenu(), &menu);

  // The pointer is kept because Delete only detaches the item; without it there would be no way to
  // put the item back.
  TMenuItem* taken = root->Items(0);
  root->Delete(0);  // out of the menu, not freed
  EXPECT_EQ(taken->Parent(), nullptr);
  // Three items remain, so 9 is out of range, while 3, the position just past the last item, is
  // allowed and appends.
  EXPECT_THROW(root->Insert(9, taken), EMenuError);
  root->Insert(3, taken);
  EXPECT_THROW(root->Add(taken), EMenuError);  // an item lives in one place only
  delete root->Items(1);                       // a freed item leaves its parent
  EXPECT_EQ(Captions(root), (std::vector<std::string>{"&Get", "Check &In", "First"}));
  // Setting the index moves the item within its parent: First goes from 2 to 0 and the others move
  // back by one.
  root->Items(2)->SetMenuIndex(0);
  EXPECT_EQ(Captions(root), (std::vector<std::string>{"First", "&Get", "Check &In"}));
}

TEST(MenuItems, CommandIdentifiersAreUniqueWhileItemsLive) {
  auto a = std::make_unique<TMenuItem>();
  auto b = std::make_unique<TMenuItem>();
  EXPECT_NE(a->Command(), 0);
  EXPECT_NE(a->Command(), b->Command());
  // The number is copied before the item goes, so it can be compared with the one the next item
  // gets.
  WORD freed = b->Command();
  b.reset();
  auto c = std::make_unique<TMenuItem>();
  EXPECT_EQ(c->Command(), freed);  // the lowest free identifier comes back
}

TEST(MenuItems, RadioItemsUncheckTheirGroupOnly) {
  TPopupMenu menu;
  TMenuItem* sort = MakeItem("&Sort");
  menu.Items()->Add(sort);
  std::vector<TMenuItem*> group;
  for (const char* caption : {"&Name", "&Status", "&User"}) {
    TMenuItem* item = MakeItem(caption);
    item->SetRadioItem(true);
    // The three items share group 1 and the one added below them is in group 2, all under the same
    // parent, so only the group number keeps them apart.
    item->SetGroupIndex(1);
    sort->Add(item);
    group.push_back(item);
  }
  TMenuItem* other = MakeItem("Other");
  other->SetRadioItem(true);
  other->SetGroupIndex(2);
  other->SetChecked(true);
  sort->Add(other);

  group[0]->SetChecked(true);
  // Checking the third item has to clear the first, as both are in group 1.
  group[2]->SetChecked(true);
  EXPECT_FALSE(group[0]->Checked());
  EXPECT_TRUE(group[2]->Checked());
  EXPECT_TRUE(other->Checked());  // another group

  menu.Popup(50, 50);
  QAction* user = group[2]->Peer()->Action();
  EXPECT_TRUE(user->isCheckable());
  EXPECT_TRUE(user->isChecked());
  // Done while the menu is open: both the action that loses the check and the one that gains it
  // must follow.
  group[1]->SetChecked(true);
  EXPECT_FALSE(user->isChecked());
  EXPECT_TRUE(group[1]->Peer()->Action()->isChecked());
  menu.CloseMenu();
}

TEST(MenuItems, SeparatorsAndShortCutsShowInTheMenu) {
  TPopupMenu menu;
  TMenuItem* selectAll = MakeItem("Select &All");
  TMenuItem* invert = MakeItem("&Invert Selection");
  invert->SetShortCut(ShortCut('I', {ssCtrl}));
  TMenuItem* purge = MakeItem("&Purge...");
  purge->SetShortCut(ShortCut(VK_DELETE, {ssShift}));
  // The braced list fixes the order, with the separator from NewLine at index 1.
  for (TMenuItem* item : {selectAll, NewLine(), invert, purge}) menu.Items()->Add(item);
  EXPECT_TRUE(menu.Items()->Items(1)->IsLine());
  // The text is the caption, a tab and the short-cut's name; Qt menus show what follows the tab in
  // a column of its own.
  EXPECT_EQ(invert->DisplayText(), "&Invert Selection\tCtrl+I");

  menu.Popup(10, 10);
  QMenu* shown = menu.Items()->Peer()->SubMenu();
  EXPECT_EQ(ActionTexts(shown),
            (std::vector<std::string>{"Select &All", "-", "&Invert Selection\tCtrl+I",
                                      "&Purge...\tShift+Del"}));
  invert->SetShortCut(ShortCut(VK_F5, {}));  // changes show at once
  EXPECT_EQ(invert->Peer()->Action()->text().toStdString(), "&Invert Selection\tF5");
  // A hidden item drops out of the shown texts, while the disabled one keeps its place and only
  // its action's enabled state changes.
  purge->SetVisible(false);
  selectAll->SetEnabled(false);
  EXPECT_EQ(ActionTexts(shown),
            (std::vector<std::string>{"Select &All", "-", "&Invert Selection\tF5"}));
  EXPECT_FALSE(selectAll->Peer()->Action()->isEnabled());
  menu.CloseMenu();
}

TEST(MenuItems, AShortCutClicksItsItemAfterItsParents) {
  TMainMenu menu;
  std::vector<std::string> log;
  TMenuItem* file = MakeItem("&File", &log);
  TMenuItem* open = MakeItem("&Open", &log);
  open->SetShortCut(ShortCut('O', {ssCtrl}));
  menu.Items()->Add(file);
  file->Add(open);
  // IsShortCut does more than answer: when the key matches, it also clicks. The parent goes first,
  // so a handler there can update its items before the chosen one runs.
  EXPECT_TRUE(menu.IsShortCut('O', {ssCtrl}));
  EXPECT_EQ(log, (std::vector<std::string>{"&File", "&Open"}));
  log.clear();
  EXPECT_FALSE(menu.IsShortCut('O', {ssShift}));
  open->SetEnabled(false);
  EXPECT_TRUE(menu.IsShortCut('O', {ssCtrl}));  // known, but a disabled item is not clicked
  // The parent is still clicked although the item below it is disabled.
  EXPECT_EQ(log, std::vector<std::string>{"&File"});
}

// The pop-up's choice becomes WM_COMMAND to the pop-up list window, whose procedure clicks the
// item carrying the command; a thread hook sees the message on its way.
TEST(PopupMenus, AChosenItemArrivesAsACommandMessage) {
  TPopupMenu menu;
  std::vector<std::string> log;
  int popups = 0;
  // The handler adds a second item while the menu is opening, so that item must already have its
  // action when Popup returns.
  menu.OnPopup = [&](TObject*) {
    ++popups;
    menu.Items()->Add(MakeItem("&History", &log));  // filled as it opens
  };
  menu.Items()->Add(MakeItem("&View", &log));
  std::vector<CWPSTRUCT> commands;
  HHOOK hook = SetWindowsHookEx(WH_CALLWNDPROC, [&](int Code, WPARAM W, LPARAM L) {
    auto* cwp = reinterpret_cast<CWPSTRUCT*>(L);
    // The structure is copied, since the pointer in L is only good during the hook call and the
    // checks come later.
    if (cwp->message == WM_COMMAND) commands.push_back(*cwp);
    return CallNextHookEx(nullptr, Code, W, L);
  });

  menu.Popup(120, 80);
  EXPECT_EQ(popups, 1);
  QMenu* shown = menu.Items()->Peer()->SubMenu();
  EXPECT_TRUE(menu.Showing());
  EXPECT_EQ(shown->pos(), QPoint(120, 80));
  // View was added before the pop-up and History during it, which puts History at index 1.
  TMenuItem* history = menu.Items()->Items(1);
  history->Peer()->Action()->trigger();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].hwnd, PopupListWindow());
  // The low word of wParam carries the item's command identifier, which is how the window
  // procedure finds the item.
  EXPECT_EQ(LoWord(commands[0].wParam), history->Command());
  EXPECT_EQ(log, std::vector<std::string>{"&History"});

  // A command sent by code reaches the item the same way.
  SendMessage(PopupListWindow(), WM_COMMAND, MakeWParam(menu.Items()->Items(0)->Command(), 0));
  EXPECT_EQ(log, (std::vector<std::string>{"&History", "&View"}));
  // The hook writes to the local vector, so it has to be removed before that vector goes out of
  // scope.
  UnhookWindowsHookEx(hook);
  menu.CloseMenu();
  EXPECT_FALSE(menu.Showing());
}

TEST(PopupMenus, ARightClickOnAControlPopsUpItsMenuThere) {
  auto form = MakeForm(300, 200);
  form->Show();
  auto* menu = new TPopupMenu(form.get());
  menu->Items()->Add(MakeItem("&View..."));
  // The start value is off the panel's area, so it cannot pass for the expected point if OnPopup
  // does not fire.
  TPoint popupAt{-1, -1};
  menu->OnPopup = [&](TObject*) { popupAt = menu->PopupPoint(); };
  auto* panel = new TWinControl(form.get());
  panel->SetParent(form.get());
  panel->SetBounds(10, 10, 100, 80);
  panel->SetPopupMenu(menu);

  QWidget* w = WidgetOf(panel);
  QPoint local(20, 30);
  // The event carries the position in the panel and on the screen. The menu must open at the
  // screen point that ClientToScreen gives for the same (20, 30).
  QContextMenuEvent event(QContextMenuEvent::Mouse, local, w->mapToGlobal(local));
  QCoreApplication::sendEvent(w, &event);
  TPoint expected = panel->ClientToScreen({20, 30});
  EXPECT_EQ(popupAt, expected);
  EXPECT_TRUE(menu->Showing());
  EXPECT_EQ(menu->PopupComponent(), panel);
  menu->CloseMenu();
}

TEST(PopupMenus, OpeningASubMenuClicksItsParentFirst) {
  TPopupMenu menu;
  std::vector<std::string> log;
  TMenuItem* get = MakeItem("&Get Latest Version", &log);
  TMenuItem* current = MakeItem("&Current File", &log);
  // Replaces the logging handler MakeItem installed, so the log reads "refresh" and not the
  // caption.
  get->OnClick = [&](TObject*) {
    log.push_back("refresh");
    current->SetCaption("&Main.pas");
    current->SetEnabled(false);
  };
  menu.Items()->Add(get);
  get->Add(current);
  menu.Popup(10, 10);
  QMenu* sub = get->Peer()->SubMenu();
  // Opens the submenu directly through Qt. The parent's handler must have run by the time popup
  // returns, as the next checks look for its changes in the action.
  sub->popup(QPoint(40, 10));
  EXPECT_EQ(log, std::vector<std::string>{"refresh"});
  EXPECT_EQ(current->Peer()->Action()->text().toStdString(), "&Main.pas");
  EXPECT_FALSE(current->Peer()->Action()->isEnabled());
  sub->hide();
  menu.CloseMenu();
}

TEST(MainMenus, TheFormShowsTheBarAndDispatchesItsCommands) {
  auto form = MakeForm(300, 200);
  // Measured before the menu is set, to compare with the height while the bar is there and after
  // it has gone.
  int clientBefore = form->ClientHeight();
  auto* menu = new TMainMenu(form.get());
  std::vector<std::string> log;
  TMenuItem* file = MakeItem("&File", &log);
  TMenuItem* close = MakeItem("&Close", &log);
  menu->Items()->Add(file);
  file->Add(close);
  file->Add(NewLine());
  form->SetMenu(menu);

  auto* bar = WidgetOf(form.get())->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  // Only top-level items belong to the bar; Close and the separator sit in the File submenu.
  EXPECT_EQ(ActionTexts(bar), std::vector<std::string>{"&File"});
  EXPECT_LT(form->ClientHeight(), clientBefore);  // the bar takes its height from the client
  EXPECT_EQ(menu->Form(), form.get());

  menu->Items()->Add(MakeItem("&Help", &log));  // later items join the bar
  EXPECT_EQ(ActionTexts(bar), (std::vector<std::string>{"&File", "&Help"}));

  close->Peer()->Action()->trigger();  // chosen: WM_COMMAND to the form
  // A direct choice clicks just the chosen item, so "&File" is not logged, unlike with a
  // short-cut.
  EXPECT_EQ(log, std::vector<std::string>{"&Close"});
  SendMessage(form->Handle(), WM_COMMAND, MakeWParam(menu->Items()->Items(1)->Command(), 0));
  EXPECT_EQ(log, (std::vector<std::string>{"&Close", "&Help"}));

  // The menu is freed ahead of its owner; the form has to clear its pointer and give the bar's
  // height back to the client area.
  delete menu;  // the form lets go of its menu
  EXPECT_EQ(form->Menu(), nullptr);
  EXPECT_EQ(form->ClientHeight(), clientBefore);
}

TEST(MainMenus, AShortCutTypedIntoAControlClicksTheMenuItem) {
  auto form = MakeForm(300, 200);
  auto* menu = new TMainMenu(form.get());
  std::vector<std::string> log;
  // This item gets no log, so the click on the parent that comes before the short-cut's item
  // leaves no entry.
  TMenuItem* file = MakeItem("&File");
  TMenuItem* open = MakeItem("&Open", &log);
  open->SetShortCut(ShortCut('O', {ssCtrl}));
  menu->Items()->Add(file);
  file->Add(open);
  form->SetMenu(menu);
  auto* edit = new TEdit(form.get());
  edit->SetParent(form.get());
  form->Show();

  // The key goes to the edit's widget, not to the form, so the short-cut has to be found on the
  // way from the focused control to the form's menu.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_O, Qt::ControlModifier);
  QCoreApplication::sendEvent(WidgetOf(edit), &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_O, Qt::ControlModifier);
  QCoreApplication::sendEvent(WidgetOf(edit), &release);
  EXPECT_EQ(log, std::vector<std::string>{"&Open"});
  EXPECT_EQ(edit->Text(), "");
}

}  // namespace
