// The widget layer's rules: hit edges, the button's press, drag and release,
// the looks it draws, choosers and lists stepping through their items, the
// thumb's fraction, the edit field's keys, the wheel, the radio group and the
// dialog's capture, moving and keyboard.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/window/Messages.h"
#include "soccer/frontend/UIDialog.h"
#include "soccer/frontend/UIScroller.h"
#include "soccer/frontend/UIText.h"
#include "soccer/graphics/Display.h"

using platform::Point;

namespace {

// Records what reached it.
class Recorder : public CUITarget {
 public:
  // Codes are kept in call order and compared as whole vectors, so a missing, extra or swapped
  // notification fails a test.
  int Notify(int code, CUITarget* sender) override {
    codes.push_back(code);
    senders.push_back(sender);
    return 0;
  }
  std::vector<int> codes;
  std::vector<CUITarget*> senders;
};

// A display with a target surface and four one-colour pictures: the look a
// control draws is told by the colour left at its position.
class Drawing : public ::testing::Test {
 protected:
  // The values double as palette indices: 0 is the cleared background, and 1 to 4 are the fills
  // SetUp gives the four pictures in the same order.
  enum Colour : std::uint8_t { kNone = 0, kHi = 1, kDown = 2, kDisabled = 3, kChecked = 4 };

  // The display comes first because the surfaces are created from it. A failed ASSERT here is
  // fatal, and gtest then skips the test body, so no test draws on a surface that was not made.
  void SetUp() override {
    ASSERT_EQ(g_DirectDraw.Create(1, platform::DDSCL_FULLSCREEN | platform::DDSCL_EXCLUSIVE), platform::DD_OK);
    ASSERT_EQ(m_target.Create(g_DirectDraw), platform::DD_OK);
    for (int i = 0; i < 4; ++i) {
      m_pictures[i] = std::make_unique<CSurface>(0, 8, 8, kNoColorKey);
      ASSERT_EQ(m_pictures[i]->Create(g_DirectDraw), platform::DD_OK);
      // The shift by one keeps 0 free for the background: picture 0 is filled with 1, which is
      // kHi, and picture 3 with 4, which is kChecked.
      ClearSurface(*m_pictures[i], static_cast<std::uint8_t>(i + 1));
    }
  }
  // The reverse of SetUp: the pictures and the target go before the display they were created
  // from.
  void TearDown() override {
    for (auto& p : m_pictures) p.reset();
    m_target.Release();
    g_DirectDraw.Release();
  }
  // Undoes the shift made in SetUp, so kChecked gives m_pictures[3]. kNone has no picture and must
  // not be passed, as it would index -1.
  CSurface* Picture(Colour c) { return m_pictures[c - 1].get(); }
  // Rows are Pitch() bytes apart, which may be more than the width of 200, so the offset must not
  // be worked out from the width. There is no bounds check: x must stay below 200 and y below 120.
  std::uint8_t At(int x, int y) const { return m_target->Pixels()[y * m_target->Pitch() + x]; }
  // What a control looks like drawn at the dialog origin `origin`.
  std::uint8_t LookOf(CUIControl& control, Point origin = {}) {
    // Without clearing first, a control that draws nothing would show the colour of the previous
    // call instead of kNone.
    ClearSurface(m_target, kNone);
    control.PaintPicture(m_target, origin);
    // One pixel stands for the whole look, the one at the control's position and not at its
    // bounds. With the dialog at (10, 5) and the button of MakeButton at (38, 64) that is (48,
    // 69).
    return At(origin.x + control.m_position.x, origin.y + control.m_position.y);
  }

  CSurface m_target{0, 200, 120, kNoColorKey};
  std::unique_ptr<CSurface> m_pictures[4];
};

// The bounds are relative to the position, so the button is hit from x 38 + 20 = 58 up to but not
// including 38 + 122 = 160, and from y 64 + 12 = 76 up to but not including 64 + 34 = 98. Its
// notification code is 1100. The tests pick their points from these numbers.
CUIButton MakeButton(CSurface* hi, CSurface* down, CSurface* disabled = nullptr) {
  return CUIButton(Point{38, 64}, UIRect{20, 12, 122, 34}, 1100, hi, down, disabled);
}

}  // namespace

TEST(UIControl, HitRectangleIncludesLeftAndTopOnly) {
  // The points come in pairs around the edges: 58 and 76 are the first column and row inside, 159
  // and 97 the last, and one pixel further out misses on each side.
  struct Case {
    Point p;
    bool hit;
  } cases[] = {
      {{58, 76}, true},   {{57, 76}, false},  {{58, 75}, false},  {{159, 97}, true},
      {{160, 97}, false}, {{159, 98}, false}, {{100, 80}, true},  {{0, 0}, false},
  };
  CUIButton button = MakeButton(nullptr, nullptr);
  for (const Case& c : cases) EXPECT_EQ(button.HitTest(c.p.x, c.p.y), c.hit) << c.p.x << "," << c.p.y;

  // Hidden or disabled controls are never hit.
  button.Show(false);
  // The same point was a hit in the table above, so the miss can come from the hidden state alone.
  EXPECT_FALSE(button.HitTest(100, 80));
  button.Show(true);
  // Shown again before it is disabled, so that the two states are tested apart.
  button.Enable(false);
  EXPECT_FALSE(button.HitTest(100, 80));
}

TEST_F(Drawing, ButtonPressDragAndRelease) {
  // A dialog at (10, 5) holding one button: every step is a message point,
  // and after it the look and the clicks so far.
  enum Step { kMoveOn, kMoveOff, kPressOn, kPressOff, kReleaseOn, kReleaseOff };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    // One look for each step. The loop indexes both vectors with the same i, so they must have the
    // same length.
    std::vector<std::uint8_t> looks;
    int clicks;
  } cases[] = {
      {"hover shows HI", {kMoveOn, kMoveOff}, {kHi, kNone}, 0},
      {"a click", {kMoveOn, kPressOn, kReleaseOn}, {kHi, kDown, kHi}, 1},
      {"dragged off: HI, no click", {kPressOn, kMoveOff, kReleaseOff}, {kDown, kHi, kNone}, 0},
      {"dragged off and back: a click", {kPressOn, kMoveOff, kMoveOn, kReleaseOn}, {kDown, kHi, kDown, kHi}, 1},
      {"pressed elsewhere, released on it: no click", {kPressOff, kMoveOn, kReleaseOn}, {kNone, kHi, kHi}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Parent, button and dialog are new for each case, so no hover or capture left by one sequence
    // can leak into the next.
    Recorder parent;
    CUIButton button = MakeButton(Picture(kHi), Picture(kDown));
    // The recorder stands in for the dialog as the button's parent, so a completed click arrives
    // here as code 1100.
    button.m_parent = &parent;
    CUIDialog dialog;
    dialog.SetPosition(Point{10, 5});
    dialog.AddControl(&button);
    // Mouse points include the dialog's origin. Taking (10, 5) off leaves (100, 80), inside the
    // button, and (30, 30), outside it.
    const Point on{10 + 100, 5 + 80}, off{10 + 30, 5 + 30};
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      switch (c.steps[i]) {
        case kMoveOn: dialog.OnMouseMove(0, &on); break;
        case kMoveOff: dialog.OnMouseMove(0, &off); break;
        case kPressOn: dialog.OnLButtonDown(platform::MK_LBUTTON, &on); break;
        case kPressOff: dialog.OnLButtonDown(platform::MK_LBUTTON, &off); break;
        case kReleaseOn: dialog.OnLButtonUp(0, &on); break;
        case kReleaseOff: dialog.OnLButtonUp(0, &off); break;
      }
      // Checked after every step and not just at the end, since the looks in between tell a
      // captured button from a merely hovered one: dragged off while pressed it still shows HI,
      // but moved off without a press it shows nothing.
      EXPECT_EQ(LookOf(button, dialog.m_origin), c.looks[i]) << "after step " << i;
    }
    // The parentheses choose the count-and-value constructor: one click gives {1100}, none gives
    // an empty vector. Braces would be read as a list of elements.
    EXPECT_EQ(parent.codes, std::vector<int>(static_cast<std::size_t>(c.clicks), 1100));
  }
}

TEST_F(Drawing, LooksOfButtonsAndCheckBoxes) {
  struct Case {
    const char* what;
    std::uint32_t flags;
    bool withDown, withDisabled;
    std::uint8_t look;
  } cases[] = {
      {"normal", kUIDefaultFlags, true, true, kNone},
      {"hover", kUIDefaultFlags | kUIHover, true, true, kHi},
      {"pressed and hovered", kUIDefaultFlags | kUIHover | kUIPressed, true, true, kDown},
      {"pressed without a down picture", kUIDefaultFlags | kUIHover | kUIPressed, false, true, kHi},
      {"disabled", kUIConstructed | kUIVisible, true, true, kDisabled},
      {"disabled without its picture, hovered", kUIConstructed | kUIVisible | kUIHover, true, false, kHi},
      {"hidden", kUIConstructed | kUIEnabled | kUIHover, true, true, kNone},
  };
  for (const Case& c : cases) {
    CUIButton button = MakeButton(Picture(kHi), c.withDown ? Picture(kDown) : nullptr,
                                  c.withDisabled ? Picture(kDisabled) : nullptr);
    // Replaces whatever the constructor set, so each case must spell out its whole state: a word
    // without kUIEnabled is a disabled button, one without kUIVisible a hidden one.
    button.m_flags = c.flags;
    EXPECT_EQ(LookOf(button), c.look) << c.what;
  }

  // A check box draws its button look and then the tick.
  CUICheckbox box(Point{24, 109}, UIRect{5, 3, 61, 27}, 2000, Picture(kHi), Picture(kDown), nullptr,
                  Picture(kChecked));
  EXPECT_EQ(LookOf(box), kNone);
  box.SetChecked(true);
  box.SetHover(true);
  // Hover alone would leave kHi at this pixel. Reading kChecked shows that the tick is painted
  // after the button look and covers it.
  EXPECT_EQ(LookOf(box), kChecked);
  // Hover is still set, so with the tick gone the HI picture underneath is seen again.
  box.SetChecked(false);
  EXPECT_EQ(LookOf(box), kHi);
}

TEST(UIControl, CheckBoxTogglesBeforeItTells) {
  CUICheckbox box(Point{0, 0}, UIRect{0, 0, 10, 10}, 7001, nullptr, nullptr, nullptr, nullptr);
  bool checkedWhenTold = false;
  // Reads the box from inside the notification. A look at it after Fire() had returned could not
  // tell whether the toggle came before or after the call.
  struct Watcher : CUITarget {
    CUICheckbox* box = nullptr;
    bool* seen = nullptr;
    int Notify(int, CUITarget*) override {
      *seen = box->IsChecked();
      return 0;
    }
  } watcher;
  watcher.box = &box;
  watcher.seen = &checkedWhenTold;
  box.m_parent = &watcher;
  box.Fire();
  EXPECT_TRUE(checkedWhenTold);
  // The second firing toggles back, from checked to unchecked.
  box.Fire();
  EXPECT_FALSE(box.IsChecked());
}

TEST(UIRadioGroup, TheClickedBoxIsTheOnlyOneCheckedAndTheParentHearsOfIt) {
  Recorder parent;
  // Two levels of notification: each box reports to the group, and the group passes the choice on
  // to this parent.
  CUIRadioGroup group(&parent);
  std::vector<CUICheckbox*> boxes;
  // Many boxes: the first ones must stay where they were (the dialog points to them).
  for (int id = 2000; id < 2040; ++id) boxes.push_back(&group.AddBox(Point{0, 0}, UIRect{0, 0, 10, 10}, id, nullptr, nullptr, nullptr));
  // Selecting from code is silent: the parent's list further down holds 2002 and nothing for 2000.
  group.Check(2000);
  EXPECT_TRUE(boxes[0]->IsChecked());

  // Firing box 2 must also clear box 0, which Check() had set.
  boxes[2]->Fire();
  for (std::size_t i = 0; i < boxes.size(); ++i) EXPECT_EQ(boxes[i]->IsChecked(), i == 2) << i;
  EXPECT_EQ(group.m_selectedId, 2002);
  EXPECT_EQ(parent.codes, std::vector<int>{2002});

  // Clicking the checked one again leaves it checked.
  boxes[2]->Fire();
  // Fire() toggles a box before it tells, so the box has just unchecked itself when the group
  // hears of it. The group has to check it again.
  EXPECT_TRUE(boxes[2]->IsChecked());

  // Only check boxes are answered.
  CUIButton button = MakeButton(nullptr, nullptr);
  // The group goes by the sender and not just the code: a plain button is ignored, and so is a
  // null sender, even with 2001, the id of a real box.
  EXPECT_EQ(group.Notify(1100, &button), 0);
  EXPECT_EQ(group.Notify(2001, nullptr), 0);
  // The two are the firings of box 2. Clicking the box that is already selected is still passed on
  // to the parent.
  EXPECT_EQ(parent.codes.size(), 2u);
}

TEST(UIChooser, StepsThroughItsItems) {
  enum Op { kNext, kPrev, kWheelDown, kWheelUp, kArrowRight, kArrowLeft };
  struct Case {
    const char* what;
    int items;
    bool wrap;
    std::vector<Op> ops;
    std::vector<int> indices;  // after each step
    // Not always the number of steps: without wrapping, a step against an end changes nothing and
    // tells nobody, so four steps from item 0 of 3 give two notifications. With wrapping, a single
    // item steps onto itself and still tells.
    int notifications;
  } cases[] = {
      {"wraps at both ends", 3, true, {kNext, kNext, kNext, kPrev}, {1, 2, 0, 2}, 4},
      {"one item stays and still tells", 1, true, {kNext, kPrev, kWheelDown}, {0, 0, 0}, 3},
      {"no wrap stops at the ends", 3, false, {kPrev, kNext, kNext, kNext}, {0, 1, 2, 2}, 2},
      {"no items: nothing", 0, true, {kNext, kPrev, kArrowRight}, {-1, -1, -1}, 0},
      {"wheel down is next, up is previous", 4, true, {kWheelDown, kWheelDown, kWheelUp}, {1, 2, 1}, 3},
      {"arrow buttons 7 and 6", 4, true, {kArrowRight, kArrowLeft, kArrowLeft}, {1, 0, 3}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Recorder listener;
    CUIChooser chooser(Point{121, 264}, UIRect{12, 13, 189, 37}, nullptr);
    chooser.m_wrap = c.wrap;
    chooser.m_listener = &listener;
    // The first item added becomes the current one, taking the index from -1 to 0. Adding is
    // silent: the listener is already attached, yet the expected counts cover the steps alone.
    for (int i = 0; i < c.items; ++i) chooser.AddItem(static_cast<std::uint32_t>(i), nullptr, "item");
    CUIButton right(Point{308, 259}, UIRect{10, 21, 31, 36}, kUINext, nullptr, nullptr, nullptr);
    CUIButton left(Point{84, 270}, UIRect{19, 16, 40, 31}, kUIPrevious, nullptr, nullptr, nullptr);
    // The arrows are ordinary buttons whose codes are kUINext and kUIPrevious. With the chooser as
    // their parent, firing one makes the chooser step.
    right.m_parent = left.m_parent = &chooser;
    for (std::size_t i = 0; i < c.ops.size(); ++i) {
      switch (c.ops[i]) {
        case kNext: chooser.Next(); break;
        case kPrev: chooser.Prev(); break;
        // A wheel notch is 120 on Windows, negative when turned towards the user.
        case kWheelDown: chooser.OnMouseWheel(0, -120, Point{}); break;
        case kWheelUp: chooser.OnMouseWheel(0, 120, Point{}); break;
        case kArrowRight: right.Fire(); break;
        case kArrowLeft: left.Fire(); break;
      }
      EXPECT_EQ(chooser.m_index, c.indices[i]) << "after step " << i;
    }
    // The listener hears kUIChanged whatever caused the step, never the arrow's own code.
    EXPECT_EQ(listener.codes, std::vector<int>(static_cast<std::size_t>(c.notifications), kUIChanged));
  }
}

TEST(UIChooser, AClickStepsOnOnlyWithAHiLook) {
  // Not created on a display, because nothing here draws it: what counts is whether the chooser
  // was given a picture at all.
  CSurface hi(0, 4, 4, kNoColorKey);
  for (bool withHi : {true, false}) {
    CUIChooser chooser(Point{0, 0}, UIRect{0, 0, 50, 20}, withHi ? &hi : nullptr);
    chooser.AddItem(1, nullptr, "a");
    chooser.AddItem(2, nullptr, "b");
    CUIDialog dialog;
    dialog.AddControl(&chooser);
    const Point on{10, 10}, off{100, 100};
    dialog.OnLButtonDown(platform::MK_LBUTTON, &on);
    dialog.OnLButtonUp(0, &on);
    // With a HI picture the press and release on the chooser step it from 0 to 1. Without one it
    // stays at 0.
    EXPECT_EQ(chooser.m_index, withHi ? 1 : 0);
    // Released off it: no step.
    dialog.OnLButtonDown(platform::MK_LBUTTON, &on);
    dialog.OnLButtonUp(0, &off);
    EXPECT_EQ(chooser.m_index, withHi ? 1 : 0);
  }
}

TEST(UIThumb, FractionAlongTheTrack) {
  // The thumb's middle follows the mouse, so half a thumb is taken off at the start and the travel
  // is the track less the thumb. Horizontally (150 - 100 - 5) / (100 - 10) = 0.5, vertically (80 -
  // 50 - 10) / (60 - 20) = 0.5. A thumb of 100 on a track of 100 has a travel of 0, and the answer
  // must be 0 and not a division by zero.
  struct Case {
    const char* what;
    int thumbSize;
    bool vertical;
    Point point;
    double fraction;
  } cases[] = {
      {"start", 10, false, {105, 0}, 0.0},
      {"middle", 10, false, {100 + 5 + 45, 0}, 0.5},
      {"end", 10, false, {100 + 5 + 90, 0}, 1.0},
      {"clamped below", 10, false, {50, 0}, 0.0},
      {"clamped above", 10, false, {400, 0}, 1.0},
      {"vertical", 20, true, {0, 50 + 10 + 20}, 0.5},
      {"a thumb as long as its track has nowhere to go", 100, false, {150, 0}, 0.0},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(g_DirectDraw.Create(1, platform::DDSCL_FULLSCREEN | platform::DDSCL_EXCLUSIVE), platform::DD_OK);
    // The thumb's length is given by its picture alone: the width on a horizontal track, the
    // height on a vertical one. The other side is 4 either way.
    CSurface picture(0, static_cast<std::uint32_t>(c.vertical ? 4 : c.thumbSize),
                     static_cast<std::uint32_t>(c.vertical ? c.thumbSize : 4), kNoColorKey);
    ASSERT_EQ(picture.Create(g_DirectDraw), platform::DD_OK);
    // A horizontal track of 100 at x 100, a vertical one of 60 at y 50.
    CUIThumb thumb(Point{100, 50}, c.vertical ? UIRect{0, 0, 4, 60} : UIRect{0, 0, 100, 4}, &picture, c.vertical,
                   nullptr);
    EXPECT_DOUBLE_EQ(thumb.FractionAt(c.point), c.fraction) << c.what;
    // The picture goes before the display it was created from, and both go in each round, as the
    // next one creates them anew.
    picture.Release();
    g_DirectDraw.Release();
  }
}

TEST(UIThumb, DraggingSelectsAndPlacesItAndTheWheelScrolls) {
  ASSERT_EQ(g_DirectDraw.Create(1, platform::DDSCL_FULLSCREEN | platform::DDSCL_EXCLUSIVE), platform::DD_OK);
  CSurface picture(0, 10, 4, kNoColorKey);
  ASSERT_EQ(picture.Create(g_DirectDraw), platform::DD_OK);
  Recorder listener;
  CUIList list(Point{0, 0}, UIRect{0, 0, 100, 60});
  list.m_listener = &listener;
  CUIThumb thumb(Point{100, 0}, UIRect{0, 0, 100, 4}, &picture, false, &list);
  // The link runs both ways: the thumb selects in the list, and the list places the thumb to match
  // its current line.
  list.m_thumb = &thumb;
  for (std::uint32_t i = 0; i < 5; ++i) list.AddItem(i, nullptr, "line");

  CUIDialog dialog;
  dialog.AddControl(&list);
  dialog.AddControl(&thumb);
  // Press at the middle of the track, drag to the end, let go there.
  const Point middle{100 + 5 + 45, 2}, end{100 + 5 + 90, 2};
  dialog.OnLButtonDown(platform::MK_LBUTTON, &middle);
  EXPECT_TRUE(thumb.m_dragging);
  EXPECT_EQ(list.m_index, 2);
  EXPECT_EQ(thumb.m_thumbOffset, (Point{45, 0}));
  dialog.OnMouseMove(platform::MK_LBUTTON, &end);
  EXPECT_EQ(list.m_index, 4);
  EXPECT_EQ(thumb.m_thumbOffset, (Point{90, 0}));
  dialog.OnLButtonUp(0, &end);
  EXPECT_FALSE(thumb.m_dragging);
  EXPECT_EQ(listener.codes, (std::vector<int>{kUIChanged, kUIChanged, kUIChanged}));

  // The wheel over the thumb scrolls the list; a list does not wrap.
  dialog.OnMouseWheel(0, 120, &end);
  EXPECT_EQ(list.m_index, 3);
  dialog.OnMouseWheel(0, -120, &end);
  dialog.OnMouseWheel(0, -120, &end);
  EXPECT_EQ(list.m_index, 4);

  // Emptied, the thumb goes back to its start.
  list.Clear();
  EXPECT_EQ(list.m_index, -1);
  // With no lines left there is no line to place the thumb by, so it must not keep its offset of
  // 90.
  EXPECT_EQ(thumb.m_thumbOffset, (Point{0, 0}));
  picture.Release();
  g_DirectDraw.Release();
}

TEST(UIEdit, Typing) {
  struct Case {
    const char* what;
    std::string start;
    // The repeat is the count a held key delivers in one message, so {'b', 2} types two letters
    // and {8, 3} removes three.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> chars;  // code, repeat
    std::string result;
  } cases[] = {
      {"letters", "", {{'a', 1}, {'b', 2}}, "abb"},
      {"backspace", "host", {{8, 1}}, "hos"},
      {"backspace with repeat", "host", {{8, 3}}, "h"},
      {"backspace with a repeat past the text empties it", "host", {{8, 9}}, ""},
      {"backspace on nothing", "", {{8, 1}}, ""},
      {"control characters and DEL are ignored", "x", {{13, 1}, {27, 1}, {9, 1}, {127, 1}}, "x"},
      {"Windows-1252 letters are kept", "", {{0xFC, 1}, {0xDF, 1}}, "\xFC\xDF"},
      {"bytes the code page leaves out and codes past it are dropped", "", {{0x81, 1}, {0x20AC, 1}}, ""},
      {"the length is capped", "", {{'9', 70000}}, std::string(10, '9')},
  };
  for (const Case& c : cases) {
    // The last argument is the greatest length. A repeat of 70000 must therefore stop at 10
    // characters.
    CUIEdit edit(Point{132, 265}, UIRect{20, 11, 234, 36}, c.start, nullptr, 10);
    for (const auto& [code, repeat] : c.chars) edit.OnChar(code, repeat);
    EXPECT_EQ(edit.m_text, c.result) << c.what;
  }
}

TEST(UIDialog, TypingReachesOnlyTheFieldUnderTheMouse) {
  CUIEdit host(Point{0, 0}, UIRect{0, 0, 100, 20}, "", nullptr);
  CUIEdit phone(Point{0, 40}, UIRect{0, 0, 100, 20}, "", nullptr);
  CUIDialog dialog;
  dialog.AddControl(&host);
  dialog.AddControl(&phone);
  // The mouse has not moved yet, so no field is under it and the letter is lost; it must not fall
  // to the first field.
  dialog.OnChar('x', 1);
  const Point overPhone{10, 50}, nowhere{300, 300};
  dialog.OnMouseMove(0, &overPhone);
  dialog.OnChar('7', 1);
  // Leaving the field ends its input at once: there is no focus that stays behind, so the '8' is
  // lost too.
  dialog.OnMouseMove(0, &nowhere);
  dialog.OnChar('8', 1);
  EXPECT_EQ(host.m_text, "");
  EXPECT_EQ(phone.m_text, "7");
}

TEST(UIDialog, HiddenAndDisabledControlsGetNoInput) {
  Recorder parent;
  // All three lie on the same rectangle and differ only in code and state, so the code that
  // arrives tells which one took the click.
  CUIButton hidden(Point{0, 0}, UIRect{0, 0, 50, 50}, 1, nullptr, nullptr, nullptr);
  CUIButton disabled(Point{0, 0}, UIRect{0, 0, 50, 50}, 2, nullptr, nullptr, nullptr);
  CUIButton below(Point{0, 0}, UIRect{0, 0, 50, 50}, 3, nullptr, nullptr, nullptr);
  hidden.Show(false);
  disabled.Enable(false);
  for (CUIButton* b : {&hidden, &disabled, &below}) b->m_parent = &parent;
  CUIDialog dialog;
  for (CUIButton* b : {&hidden, &disabled, &below}) dialog.AddControl(b);
  const Point p{10, 10};
  dialog.OnMouseMove(0, &p);
  dialog.OnLButtonDown(platform::MK_LBUTTON, &p);
  dialog.OnLButtonUp(0, &p);
  EXPECT_EQ(dialog.m_hovered, &below);
  EXPECT_EQ(parent.codes, std::vector<int>{3});
  // Being passed over must leave no trace either: a hover flag set here would bring up the HI look
  // once the control is shown or enabled again.
  EXPECT_FALSE(hidden.Has(kUIHover));
  EXPECT_FALSE(disabled.Has(kUIHover));
}

TEST(UIDialog, MovingByTheTitleAndTheMiddleButton) {
  struct Case {
    const char* what;
    bool middle;
    Point press;
    Point moveTo;
    // The old origin plus the mouse's movement since the press. For the left button on the title
    // that is (90 - 110, 45 - 55) = (-20, -10), which takes (100, 50) to (80, 40).
    Point origin;  // afterwards
  } cases[] = {
      {"left on empty background does nothing", false, {300, 300}, {320, 310}, {100, 50}},
      {"middle on empty background moves", true, {300, 300}, {320, 310}, {120, 60}},
      {"left on the title moves", false, {110, 55}, {90, 45}, {80, 40}},
      {"middle on the title moves", true, {110, 55}, {130, 75}, {120, 70}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CUIDialog dialog;
    dialog.SetPosition(Point{100, 50});
    // Covers x 100 to 299 and y 50 to 69 on the screen once the origin is added, so (110, 55) is
    // on the title and (300, 300) is on the background.
    CUITitle title(Point{0, 0}, UIRect{0, 0, 200, 20}, nullptr);
    title.m_parent = &dialog;
    dialog.AddControl(&title);
    if (c.middle) {
      dialog.OnMButtonDown(platform::MK_MBUTTON, &c.press);
    } else {
      dialog.OnLButtonDown(platform::MK_LBUTTON, &c.press);
    }
    dialog.OnMouseMove(0, &c.moveTo);
    EXPECT_EQ(dialog.m_origin, c.origin);
    if (c.middle) {
      dialog.OnMButtonUp(0, &c.moveTo);
    } else {
      dialog.OnLButtonUp(0, &c.moveTo);
    }
    EXPECT_EQ(dialog.m_moveMode, CUIDialog::kNotMoving);
    // Moving ended: the mouse moves the dialog no more.
    const Point further{c.moveTo.x + 50, c.moveTo.y};
    dialog.OnMouseMove(0, &further);
    EXPECT_EQ(dialog.m_origin, c.origin);
  }
}

TEST(UIDialog, EnterAndEscapeAreOkAndCancel) {
  struct Dialog : CUIDialog {
    int Notify(int code, CUITarget* sender) override {
      codes.push_back(code);
      // Passes the code on after recording it, so the dialog still behaves as it would without the
      // override.
      return CUIDialog::Notify(code, sender);
    }
    std::vector<int> codes;
  } dialog;
  dialog.OnKeyDown(platform::VK_RETURN);
  dialog.OnKeyDown(platform::VK_ESCAPE);
  // Neither the space bar nor the release of Enter may add a code. Since keys act on the way down,
  // one stroke of Enter is one kUIOk.
  dialog.OnKeyDown(platform::VK_SPACE);
  dialog.OnKeyUp(platform::VK_RETURN);
  EXPECT_EQ(dialog.codes, (std::vector<int>{kUIOk, kUICancel}));
}

TEST(UIDialog, TheWheelWaitsWhileAButtonIsHeld) {
  CUIChooser chooser(Point{0, 0}, UIRect{0, 0, 50, 20}, nullptr);
  for (std::uint32_t i = 0; i < 3; ++i) chooser.AddItem(i, nullptr, "x");
  CUIDialog dialog;
  dialog.AddControl(&chooser);
  const Point on{10, 10}, off{200, 200};
  dialog.OnMouseWheel(0, -120, &on);
  EXPECT_EQ(chooser.m_index, 1);
  // The wheel goes to the control under the given point, so a notch off the chooser is lost.
  dialog.OnMouseWheel(0, -120, &off);
  EXPECT_EQ(chooser.m_index, 1);
  // Any control could be busy with a press, so even the right button, which the chooser has no use
  // for here, holds the wheel back until it is released.
  dialog.OnRButtonDown(platform::MK_RBUTTON, &on);
  dialog.OnMouseWheel(0, -120, &on);
  EXPECT_EQ(chooser.m_index, 1);
  dialog.OnRButtonUp(0, &on);
  dialog.OnMouseWheel(0, -120, &on);
  EXPECT_EQ(chooser.m_index, 2);
}

TEST(UIDialog, ActivateForgetsStaleLooks) {
  CUIButton button = MakeButton(nullptr, nullptr);
  CUIDialog dialog;
  dialog.AddControl(&button);
  const Point on{100, 80};
  dialog.OnLButtonDown(platform::MK_LBUTTON, &on);
  // Makes sure there is something to forget: without both flags set, the checks after Activate()
  // would pass on a button that was never touched. The press alone sets hover too, with no mouse
  // move before it.
  ASSERT_TRUE(button.Has(kUIHover) && button.Has(kUIPressed));
  EXPECT_TRUE(dialog.Activate());
  EXPECT_FALSE(button.Has(kUIHover) || button.Has(kUIPressed));
  // The dialog's own pointers must go along with the button's flags, or the next mouse message
  // would still be handled for the old press.
  EXPECT_EQ(dialog.m_hovered, nullptr);
  EXPECT_EQ(dialog.m_leftCaptured, nullptr);
}

TEST_F(Drawing, ChoosersDrawNothingWithoutAnItem) {
  CUIChooser chooser(Point{10, 10}, UIRect{0, 0, 120, 30}, nullptr);
  chooser.m_colour = platform::RGB(255, 255, 255);
  CUIDialog dialog;
  dialog.AddControl(&chooser);
  // Counts the pixels that differ from the cleared background anywhere on the 200 by 120 target,
  // so stray drawing outside the chooser is noticed as well.
  auto inkedPixels = [this] {
    int n = 0;
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 200; ++x) n += At(x, y) != kNone;
    return n;
  };
  ClearSurface(m_target, kNone);
  dialog.Draw(m_target);
  EXPECT_EQ(inkedPixels(), 0);

  chooser.AddItem(1, Picture(kChecked), "Klient");
  ClearSurface(m_target, kNone);
  dialog.Draw(m_target);
  EXPECT_EQ(At(10, 10), kChecked);  // the item's picture at position + bounds' corner
  // The 8 by 8 picture accounts for 64 pixels at most, so a greater count must include the text.
  EXPECT_GT(inkedPixels(), 64);     // and its text beside it
}

TEST_F(Drawing, ListsDrawFromTheCurrentLineDownAsFarAsTheyReach) {
  // Lines of 15 pixels from y 10 + 5; the bounds end at 5 + 50: three whole lines.
  CUIList list(Point{20, 10}, UIRect{0, 5, 120, 55});
  // The colours alternate by item, so the colour of the top line tells whether the list starts at
  // an even or an odd item.
  for (std::uint32_t i = 0; i < 5; ++i) list.AddItem(i, Picture(i % 2 == 0 ? kHi : kDown), "line");
  auto linesDrawn = [&] {
    // Lines the list does not reach must read kNone, which they would not if an earlier drawing
    // were left in place.
    ClearSurface(m_target, kNone);
    list.PaintPicture(m_target, Point{});
    std::vector<std::uint8_t> looks;
    // Samples the top row of each line at y 15, 30, 45, 60 and 75. The bounds end at 10 + 55 = 65,
    // so a fourth line, from 60 to 75, would not fit and is left out whole.
    for (int line = 0; line < 5; ++line) looks.push_back(At(20, 15 + line * CUIList::kLineHeight));
    return looks;
  };
  EXPECT_EQ(linesDrawn(), (std::vector<std::uint8_t>{kHi, kDown, kHi, kNone, kNone}));
  // Scrolled on by two: the list starts at its third item.
  list.Next();
  list.Next();
  // Items 2, 3 and 4 have the same colours as 0, 1 and 2. It is the next step that tells them
  // apart: from item 3 just two lines are left, and the drawing stops there and does not start
  // over with item 0.
  EXPECT_EQ(linesDrawn(), (std::vector<std::uint8_t>{kHi, kDown, kHi, kNone, kNone}));
  list.Next();
  EXPECT_EQ(linesDrawn(), (std::vector<std::uint8_t>{kDown, kHi, kNone, kNone, kNone}));
}
