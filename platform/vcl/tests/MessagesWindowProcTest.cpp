// Window procedures, subclassing, hooks and the translation of Qt events into messages.

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QScrollBar>

#include "CoreTestHelpers.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/Windows.h"

namespace vcl {
namespace {

using test::TypeKey;
using test::TypeText;

// Follows messages on their way to a control and checks each place where code can watch, change or
// stop them. The fixture shows a form with a focused edit, and the tests type into it or send
// messages to its handle. Thread hooks, a handle's window procedure, the control's WindowProc and
// its key events are tried in turn. Code that replaces a procedure keeps the former one and calls
// it for whatever it does not handle itself. Hooks, application handlers and keyboard state
// outlast a single test, so tests that set them also put them back.
struct MessagesFixture : ::testing::Test {
  void SetUp() override {
    form = std::make_unique<TForm>();
    edit = new TEdit(form.get());
    edit->SetParent(form.get());
    edit->SetBounds(10, 10, 120, 21);
    test::ShowAndSettle(form.get());
    edit->SetFocus();
  }
  std::unique_ptr<TForm> form;
  TEdit* edit = nullptr;
};

TEST_F(MessagesFixture, ReplacedWindowProcedureSeesTypedKeysAndCanSwallowOrPassThem) {
  std::vector<UINT> seen;
  // The former procedure is copied before it is replaced; the new one calls it, and without that
  // call the edit would not handle its messages.
  TWndMethod previous = edit->WindowProc;
  edit->WindowProc = [&](TMessage& m) {
    if (m.Msg == WM_KEYDOWN || m.Msg == WM_CHAR) seen.push_back(m.Msg);
    // Swallows the letter x; everything else goes on.
    if (m.Msg == WM_CHAR && m.WParam == 'x') return;
    previous(m);
  };
  TypeText(edit, "axb");
  EXPECT_EQ(edit->Text(), "ab");
  // The inner Qt widget must agree with the control, or the swallowed letter would still show on
  // the screen.
  EXPECT_EQ(test::KeyTarget(edit)->property("text").toString(), "ab");
  EXPECT_EQ(seen,
            (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYDOWN, WM_CHAR, WM_KEYDOWN, WM_CHAR}));
}

TEST_F(MessagesFixture, SubclassedHandleProcedureChainsAndCanBeRemoved) {
  HWND h = edit->Handle();
  int calls = 0;
  // The lambda captures old by reference because old gets its value only when SetWindowProc
  // returns; the lambda reads it later, when a message comes.
  WNDPROC old = SetWindowProc(h, [&](HWND w, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
    if (msg == WM_KEYDOWN) {
      ++calls;
      // The key code is the upper-case letter even though a small q is typed. The character is
      // made in the handling that follows the key-down, so stopping here leaves no WM_CHAR either.
      if (wp == 'Q') return 0;  // swallowed: no character, nothing typed
    }
    return CallWindowProc(old, w, msg, wp, lp);
  });
  ASSERT_TRUE(old);
  TypeText(edit, "pq");
  EXPECT_EQ(edit->Text(), "p");
  // Both key-downs are counted, since the count goes up before the Q is swallowed.
  EXPECT_EQ(calls, 2);
  // With the former procedure back, q types again and the count stays at 2.
  SetWindowProc(h, old);
  TypeText(edit, "q");
  EXPECT_EQ(edit->Text(), "pq");
  EXPECT_EQ(calls, 2);
}

TEST_F(MessagesFixture, AKeyAnsweredInTheControlNotificationGoesNoFurther) {
  // The editor hook's check-out guard answers CN_KEYDOWN with 1 to stop a key.
  HWND h = edit->Handle();
  std::vector<UINT> later;
  WNDPROC old = SetWindowProc(h, [&](HWND w, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
    // A non-zero answer to the notification means the key has been dealt with, so neither
    // WM_KEYDOWN nor WM_CHAR follows for g.
    if (msg == CN_KEYDOWN && wp == 'G') return 1;
    if (msg == WM_KEYDOWN || msg == WM_CHAR) later.push_back(msg);
    return CallWindowProc(old, w, msg, wp, lp);
  });
  TypeText(edit, "gh");
  SetWindowProc(h, old);
  EXPECT_EQ(edit->Text(), "h");
  // Just one pair is left, and it belongs to h.
  EXPECT_EQ(later, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR}));
}

TEST_F(MessagesFixture, KeyDownSentByCodeTypesIntoTheControl) {
  // The guard of a read-only editor re-sends the key after checking a file out.
  SendMessage(edit->Handle(), WM_KEYDOWN, 'K', 0);
  EXPECT_EQ(edit->Text(), "k");
  TKeyboardState state{};
  // The high bit, 0x80, marks a key as held down. The same WM_KEYDOWN for K then types a capital
  // letter.
  state[VK_SHIFT] = 0x80;
  SetKeyboardState(state);
  SendMessage(edit->Handle(), WM_KEYDOWN, 'K', 0);
  EXPECT_EQ(edit->Text(), "kK");
  // An empty state releases Shift again, so that it does not carry over into later tests.
  SetKeyboardState({});
}

TEST_F(MessagesFixture, OnKeyPressCanDropOrReplaceTheCharacter) {
  edit->OnKeyPress = [](TObject*, char32_t& key) {
    // The character comes by reference: setting it to 0 drops it, and another value is typed in
    // its place, which turns "a1b" into "Ab".
    if (key == '1') key = 0;
    if (key == 'a') key = 'A';
  };
  TypeText(edit, "a1b");
  EXPECT_EQ(edit->Text(), "Ab");
}

TEST_F(MessagesFixture, KeyPreviewGivesTheFormTheKeyFirst) {
  std::vector<std::string> order;
  form->SetKeyPreview(true);
  form->OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
    order.push_back("form");
    // Zeroing the key in the form's handler ends it there. For y the order is form, then edit; for
    // z it is the form alone.
    if (key == 'Z') key = 0;
  };
  edit->OnKeyDown = [&](TObject*, WORD&, TShiftState) { order.push_back("edit"); };
  TypeText(edit, "yz");
  EXPECT_EQ(order, (std::vector<std::string>{"form", "edit", "form"}));
  EXPECT_EQ(edit->Text(), "y");
}

TEST_F(MessagesFixture, ThreadHookSeesEveryMessageAndChains) {
  std::vector<UINT> first, second;
  HHOOK h1 = SetWindowsHookEx(WH_CALLWNDPROC, [&](int code, WPARAM wp, LPARAM lp) -> LRESULT {
    first.push_back(reinterpret_cast<CWPSTRUCT*>(lp)->message);
    // Each hook has to pass the message on, or the other one might not see it. Both lists hold the
    // message, so both hooks chain.
    return CallNextHookEx(nullptr, code, wp, lp);
  });
  HHOOK h2 = SetWindowsHookEx(WH_CALLWNDPROC, [&](int code, WPARAM wp, LPARAM lp) -> LRESULT {
    second.push_back(reinterpret_cast<CWPSTRUCT*>(lp)->message);
    return CallNextHookEx(nullptr, code, wp, lp);
  });
  SendMessage(edit->Handle(), WM_USER + 7);
  EXPECT_EQ(first, (std::vector<UINT>{WM_USER + 7}));
  EXPECT_EQ(second, (std::vector<UINT>{WM_USER + 7}));
  EXPECT_TRUE(UnhookWindowsHookEx(h2));
  SendMessage(edit->Handle(), WM_USER + 8);
  // With the second hook gone, only the first list grows, to two entries, and the second stays at
  // one.
  EXPECT_EQ(first.size(), 2u);
  EXPECT_EQ(second.size(), 1u);
  EXPECT_TRUE(UnhookWindowsHookEx(h1));
  // Removing a hook that is already gone is reported as false.
  EXPECT_FALSE(UnhookWindowsHookEx(h1));
}

TEST(MessagesHook, SeesTheActivationOfAForm) {
  std::vector<std::pair<HWND, WORD>> activations;
  // Installed before the form is shown, since the activation happens during showing.
  HHOOK hook = SetWindowsHookEx(WH_CALLWNDPROC, [&](int code, WPARAM wp, LPARAM lp) -> LRESULT {
    auto* cwp = reinterpret_cast<CWPSTRUCT*>(lp);
    // The low word of wParam says how the window was activated; it is kept with the handle so both
    // can be checked later.
    if (cwp->message == WM_ACTIVATE) activations.push_back({cwp->hwnd, LoWord(cwp->wParam)});
    return CallNextHookEx(nullptr, code, wp, lp);
  });
  TForm form;
  form.SetCaption("Activated");
  bool onActivate = false;
  form.OnActivate = [&](TObject*) { onActivate = true; };
  test::ShowAndSettle(&form);
  UnhookWindowsHookEx(hook);
  ASSERT_FALSE(activations.empty());
  // The last activation is the one checked, as showing the form may bring more than one.
  EXPECT_EQ(activations.back().first, form.Handle());
  EXPECT_EQ(activations.back().second, WA_ACTIVE);
  EXPECT_TRUE(onActivate);
  EXPECT_EQ(Screen()->ActiveForm(), &form);
}

TEST(MessagesPost, PostedMessagesArriveInOrderWhenTheLoopRuns) {
  TForm form;
  std::vector<WPARAM> got;
  TWndMethod previous = form.WindowProc;
  form.WindowProc = [&](TMessage& m) {
    if (m.Msg == WM_USER) got.push_back(m.WParam);
    previous(m);
  };
  HWND h = form.Handle();
  EXPECT_TRUE(PostMessage(h, WM_USER, 1));
  EXPECT_TRUE(PostMessage(h, WM_USER, 2));
  // Posting only queues the messages; the procedure sees nothing until ProcessMessages runs.
  EXPECT_TRUE(got.empty());
  Application()->ProcessMessages();
  EXPECT_EQ(got, (std::vector<WPARAM>{1, 2}));
  // Without a window there is nowhere to post to, and the result says so.
  EXPECT_FALSE(PostMessage(nullptr, WM_USER));
}

TEST(MessagesGuard, ExceptionsInHandlersGoToTheApplicationsExceptionEvent) {
  TForm form;
  auto* button = new TButton(&form);
  button->SetParent(&form);
  button->OnClick = [](TObject*) { throw rtl::Exception("click failed"); };
  std::string caught;
  TObject* sender = nullptr;
  Application()->OnException = [&](TObject* s, rtl::Exception& e) {
    caught = e.Message();
    sender = s;
  };
  test::ShowAndSettle(&form);
  // This is how a button reports a click to its parent: the notification code in the high word of
  // wParam and the button's handle in lParam.
  SendMessage(form.Handle(), WM_COMMAND, MakeWParam(0, BN_CLICKED),
              reinterpret_cast<LPARAM>(button->Handle()));
  // The handler refers to locals of this test and the application object outlives them, so it is
  // taken out first.
  Application()->OnException = nullptr;
  EXPECT_EQ(caught, "click failed");
  // The sender is the form, whose window got the message, and not the button whose handler threw.
  EXPECT_EQ(sender, &form);
}

// A key typed by the user passes hooks and subclassed procedures before the control: whichever
// of them raises, the exception reaches the application's exception event, with the control as
// sender, and the program goes on.
TEST_F(MessagesFixture, ExceptionsFromHooksAndSubclassedProceduresReachTheExceptionEvent) {
  // Both ways of raising run through the same checks; the trace names the one that failed.
  for (bool fromHook : {true, false}) {
    SCOPED_TRACE(fromHook ? "thread hook" : "subclassed procedure");
    std::vector<std::string> caught;
    TObject* sender = nullptr;
    Application()->OnException = [&](TObject* s, rtl::Exception& e) {
      caught.push_back(e.Message());
      sender = s;
    };
    HWND h = edit->Handle();
    // Each pass sets either hook or old, and the two tests after the key press undo only what was
    // set.
    HHOOK hook = nullptr;
    WNDPROC old;
    if (fromHook) {
      hook = SetWindowsHookEx(WH_CALLWNDPROC, [&](int code, WPARAM wp, LPARAM lp) -> LRESULT {
        if (reinterpret_cast<CWPSTRUCT*>(lp)->message == WM_KEYDOWN)
          throw rtl::Exception("hook failed");
        return CallNextHookEx(nullptr, code, wp, lp);
      });
    } else {
      old = SetWindowProc(h, [&](HWND w, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
        if (msg == WM_KEYDOWN) throw rtl::Exception("hook failed");
        return CallWindowProc(old, w, msg, wp, lp);
      });
    }
    TypeKey(edit, Qt::Key_K, "k");
    if (hook) UnhookWindowsHookEx(hook);
    if (old) SetWindowProc(h, old);
    // Everything is put back before the assertion, which leaves the test at once if it fails and
    // would otherwise leave a handler that refers to dead locals.
    Application()->OnException = nullptr;
    ASSERT_FALSE(caught.empty());
    EXPECT_EQ(caught.front(), "hook failed");
    EXPECT_EQ(sender, edit);
    // Still alive and working: the next key types as usual.
    edit->SetText("");
    TypeText(edit, "ok");
    // Typing works again once the throwing code is gone, so the exception left the edit's key
    // handling intact.
    EXPECT_EQ(edit->Text(), "ok");
  }
}

TEST(MessagesKeyboard, StateFollowsTypedKeysAndCanBeSet) {
  TForm form;
  auto* edit = new TEdit(&form);
  edit->SetParent(&form);
  test::ShowAndSettle(&form);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
  QApplication::sendEvent(test::KeyTarget(edit), &press);
  // GetKeyState returns a signed value whose top bit means held down, so a pressed key reads as
  // negative.
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  EXPECT_TRUE(KeyboardStateToShiftState().Contains(ssShift));
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
  QApplication::sendEvent(test::KeyTarget(edit), &release);
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  TKeyboardState state{};
  // Here the state is set by code with no key event, and both GetKeyState and GetKeyboardState
  // must report it.
  state[VK_CONTROL] = 0x80;
  SetKeyboardState(state);
  EXPECT_LT(GetKeyState(VK_CONTROL), 0);
  TKeyboardState read;
  GetKeyboardState(read);
  EXPECT_EQ(read[VK_CONTROL], 0x80);
  SetKeyboardState({});
}

}  // namespace
}  // namespace vcl

namespace vcl {
namespace {

TEST(MessagesScroll, ScrollBarActionsArriveAsScrollMessagesAndCanBeRefused) {
  TForm form;
  auto* memo = new TMemo(&form);
  memo->SetParent(&form);
  memo->SetBounds(0, 0, 100, 60);
  memo->SetScrollBars(ssVertical);
  // Fifty lines in a box 60 pixels high leave plenty to scroll, so a single step has room to move.
  for (int i = 0; i < 50; ++i) memo->Lines()->Add("line " + std::to_string(i));
  test::ShowAndSettle(&form);
  auto* area = qobject_cast<QAbstractScrollArea*>(test::WidgetOf(memo));
  ASSERT_NE(area, nullptr);
  QScrollBar* bar = area->verticalScrollBar();
  std::vector<WORD> codes;
  bool refuse = false;
  TWndMethod previous = memo->WindowProc;
  memo->WindowProc = [&](TMessage& m) {
    if (m.Msg == WM_VSCROLL) {
      // The code is recorded before the refusal, so a refused scroll is listed too.
      codes.push_back(LoWord(m.WParam));
      if (refuse) return;
    }
    previous(m);
  };
  // Runs the bar's action as a user's click on its arrow would, which must come through the window
  // procedure as SB_LINEDOWN.
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  int scrolled = bar->value();
  EXPECT_GT(scrolled, 0);
  refuse = true;
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  // The refused message did not reach the former procedure, so the bar has to stay at the value of
  // the first step.
  EXPECT_EQ(bar->value(), scrolled);
  EXPECT_EQ(codes, (std::vector<WORD>{SB_LINEDOWN, SB_LINEDOWN}));
  // Performed by code, the message scrolls by the default handling, once.
  refuse = false;
  codes.clear();
  memo->PerformQuiet(WM_VSCROLL, MakeWParam(SB_BOTTOM, 0));
  EXPECT_EQ(bar->value(), bar->maximum());
  // One code in the list means that moving the bar in the default handling did not send a second
  // message.
  EXPECT_EQ(codes, (std::vector<WORD>{SB_BOTTOM}));
}

TEST(MessagesSettings, AChangeOfTheSystemFontReachesWindowsAsSettingChange) {
  TForm form;
  test::ShowAndSettle(&form);
  int seen = 0;
  TWndMethod previous = form.WindowProc;
  form.WindowProc = [&](TMessage& m) {
    if (m.Msg == WM_SETTINGCHANGE) ++seen;
    previous(m);
  };
  QFont font = QApplication::font();
  // One point more than the current size makes sure the font really differs, so that Qt reports a
  // change.
  font.setPointSize(font.pointSize() + 1);
  QApplication::setFont(font);
  Application()->ProcessMessages();
  // A lower bound, because a font change may reach the form more than once.
  EXPECT_GE(seen, 1);
  // The add-in broadcasts it itself after its options changed.
  SendMessage(HWND_BROADCAST, WM_SETTINGCHANGE);
  EXPECT_GE(seen, 2);
}

}  // namespace
}  // namespace vcl
