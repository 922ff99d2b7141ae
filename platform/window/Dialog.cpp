/*
 * Builds dialogs from binary templates, runs them modally, keeps their controls' state and paints
 * them into a frame of 32-bit pixels. CreateDialogIndirect turns a template into windows and
 * records them in the shared state behind D(). The window procedures and list view functions
 * change that state and ask for a repaint, and DrawDialogs reads it back to draw.
 * DialogBoxIndirect stacks a Modal entry and pumps messages, steering the main window's input to
 * the dialog until EndDialog marks the entry. WM_NCDESTROY removes a window's records, so a handle
 * has state here only while its window lives.
 */
#include "platform/window/Dialog.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <map>
#include <memory>
#include <vector>

#include "platform/window/Backend.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/Window.h"

namespace platform {

namespace detail {
// Declared by hand, so the compiler cannot compare them with their definitions here: a signature
// changed there has to be changed in this place too.
void SetControlId(WindowHandle window, int id);
bool SetStyle(WindowHandle window, std::uint32_t style);
void RefreshScreen();
}  // namespace detail

namespace {

// The class name Windows itself gives to dialog boxes. The control names below are in lower case
// and KindOf compares them exactly.
constexpr char kDialogClass[] = "#32770";
constexpr char kStaticClass[] = "static";
constexpr char kButtonClass[] = "button";
constexpr char kProgressClass[] = "msctls_progress32";
constexpr char kListViewClass[] = "syslistview32";
// Stands in for every control class that KindOf does not know; such a control is drawn as an empty
// sunken box.
constexpr char kOtherClass[] = "#control";

enum class ControlKind { Static, Button, Progress, ListView, Other };

struct Column {
  std::string text;
  int width = 0;
};

// One state type serves all kinds of control: the numbers matter to progress bars, the columns and
// rows to list views. Static texts and buttons need only the kind, as their text and style live in
// the window.
struct Control {
  ControlKind kind = ControlKind::Other;
  int minimum = 0, maximum = 100, position = 0, step = 10;
  std::vector<Column> columns;
  // Cells by row, then by column. A row has at least one cell even while the list has no columns.
  std::vector<std::vector<std::string>> rows;
};

// One running DialogBoxIndirect call. The entry exists before its window does, so the handle is 0
// while the dialog is being created.
struct Modal {
  WindowHandle dialog = 0;
  bool ended = false;
  // Counts only once ended is set; a dialog that goes away without EndDialog answers -1.
  int result = -1;
  WindowHandle pressed = 0;  // the button the left press went down on
};

// Window handles are the keys throughout. The maps keep references to their entries valid while
// others come and go, but pointers into the modals vector break when a nested dialog is pushed.
struct Dialogs {
  std::map<WindowHandle, DialogProc> procedures;
  std::vector<WindowHandle> order;  // creation order, drawn in it
  std::map<WindowHandle, Control> controls;
  std::vector<Modal> modals;  // innermost last
};

// Allocated once and never freed, so windows torn down during program exit still find it. Nothing
// here takes a lock, so dialogs have to be used from one thread.
Dialogs& D() {
  static auto* dialogs = new Dialogs;
  return *dialogs;
}

// Offers each message to the dialog's own procedure first and falls back to default handling when
// that answers 0. Any other answer is passed on as plain 1, so a procedure cannot return a value
// of its own this way.
LResult DialogWindowProc(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) {
  Dialogs& d = D();
  if (message == WM_NCDESTROY) {
    // The dialog leaves the drawing order before the repaint, otherwise DrawDialogs would still
    // look at a window that is going away. The dialog's own procedure does not see this message.
    const bool shown = IsWindowVisible(window);
    d.procedures.erase(window);
    std::erase(d.order, window);
    if (shown) detail::RefreshScreen();
    return 0;
  }
  auto it = d.procedures.find(window);
  // A copy, because the procedure may destroy its dialog, which erases the map entry while the
  // call is still running.
  const DialogProc proc = it != d.procedures.end() ? it->second : nullptr;
  if (proc != nullptr && proc(window, message, wParam, lParam) != 0) return 1;
  switch (message) {
    case WM_CLOSE:
      // Closing a dialog means Cancel; the procedure decides what that does.
      SendMessage(window, WM_COMMAND, IDCANCEL, 0);
      return 0;
    // Comes for hiding as well as showing, so the frame gains or loses the dialog either way. A
    // procedure that answers nonzero to this message suppresses the repaint.
    case WM_SHOWWINDOW:
      detail::RefreshScreen();
      return 0;
    case WM_PAINT: {
      const LResult result = DefWindowProc(window, message, wParam, lParam);
      detail::RefreshScreen();
      return result;
    }
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

// Repaints the screen when a control of a shown dialog changed.
void ControlChanged(WindowHandle control) {
  if (IsWindowVisible(control)) detail::RefreshScreen();
}

// Only progress bars have messages of their own; other controls get the default handling. So does
// a message that arrives during CreateWindowEx, before the control's state is recorded.
LResult ControlWindowProc(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) {
  Dialogs& d = D();
  if (message == WM_NCDESTROY) {
    d.controls.erase(window);
    return 0;
  }
  auto it = d.controls.find(window);
  if (it == d.controls.end() || it->second.kind != ControlKind::Progress) {
    return DefWindowProc(window, message, wParam, lParam);
  }
  Control& c = it->second;
  const int old = c.position;
  const int oldMinimum = c.minimum, oldMaximum = c.maximum;
  // Compares the bar with its old values when the function returns, so each return path below is
  // covered by one check. Queries and a new step size change nothing visible and cause no repaint.
  struct Repaint {
    WindowHandle control;
    const Control& c;
    int position, minimum, maximum;
    ~Repaint() {
      if (c.position != position || c.minimum != minimum || c.maximum != maximum) ControlChanged(control);
    }
  } repaint{window, c, old, oldMinimum, oldMaximum};
  // The inner maximum keeps the upper bound from falling below the lower one, for which std::clamp
  // is undefined. With a range of 50 to 20 the position becomes 50.
  auto clampPosition = [&c] { c.position = std::clamp(c.position, c.minimum, std::max(c.minimum, c.maximum)); };
  switch (message) {
    // Both limits travel as 16-bit halves of lParam, the minimum in the low word, so this form
    // reaches 0 to 65535. PBM_SETRANGE32 takes full signed values, though its answer is still
    // packed into two words.
    case PBM_SETRANGE: {
      const LResult previous = static_cast<LResult>(MakeLParam(c.minimum, c.maximum));
      c.minimum = static_cast<int>(LowWord(static_cast<std::uint32_t>(lParam)));
      c.maximum = static_cast<int>(HighWord(static_cast<std::uint32_t>(lParam)));
      clampPosition();
      return previous;
    }
    case PBM_SETRANGE32: {
      const LResult previous = static_cast<LResult>(MakeLParam(c.minimum, c.maximum));
      c.minimum = static_cast<std::int32_t>(wParam);
      c.maximum = lParam;
      clampPosition();
      return previous;
    }
    case PBM_SETPOS:
      c.position = static_cast<std::int32_t>(wParam);
      clampPosition();
      return old;
    // A relative move stops at the ends of the range and does not wrap, unlike PBM_STEPIT.
    case PBM_DELTAPOS:
      c.position += static_cast<std::int32_t>(wParam);
      clampPosition();
      return old;
    case PBM_SETSTEP: {
      const int previous = c.step;
      c.step = static_cast<std::int32_t>(wParam);
      return previous;
    }
    // With a range of 0 to 100 and a step of 10, position 95 goes to 105 and wraps to 5, while 90
    // goes to 100 and stays there. The clamp catches a step longer than the whole range.
    case PBM_STEPIT:
      c.position += c.step;
      // A stepping bar starts over past its end, as the system's does.
      if (c.position > c.maximum) c.position = c.minimum + (c.position - c.maximum);
      clampPosition();
      return old;
    case PBM_GETRANGE: return wParam != 0 ? c.minimum : c.maximum;
    case PBM_GETPOS: return c.position;
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

void RegisterClasses() {
  for (const char* name : {kDialogClass, kStaticClass, kButtonClass, kProgressClass, kListViewClass, kOtherClass}) {
    WindowClass cls;
    cls.name = name;
    // Compares the characters, not the pointers. Only the dialog class gets the dialog procedure;
    // the other five share one and are told apart by ControlKind.
    cls.procedure = std::string_view(name) == kDialogClass ? DialogWindowProc : ControlWindowProc;
    RegisterWindowClass(cls);  // false when it is there already
  }
}

ControlKind KindOf(const std::string& className) {
  if (className == kStaticClass) return ControlKind::Static;
  if (className == kButtonClass) return ControlKind::Button;
  if (className == kProgressClass) return ControlKind::Progress;
  if (className == kListViewClass) return ControlKind::ListView;
  return ControlKind::Other;
}

}  // namespace

Rect MapDialogRect(const Rect& du) {
  // MulDiv: the product divided with rounding, halves away from zero, as the
  // system converts dialog units.
  auto mulDiv = [](int value, int numerator, int denominator) {
    // The product is 64 bits wide so that a large coordinate cannot overflow. For x = 7 it is 42,
    // and (42 + 2) / 4 gives 11 for the exact 10.5; -7 gives -11.
    const std::int64_t product = std::int64_t{value} * numerator;
    const std::int64_t half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : -((-product + half) / denominator));
  };
  auto x = [&](int v) { return mulDiv(v, 6, 4); };
  auto y = [&](int v) { return mulDiv(v, 13, 8); };
  // Edges are converted, not sizes, so neighbours that share an edge in the template still share
  // it in pixels. A control from x = 1 to 2 runs from pixel 2 to 3 and is 1 wide, although a
  // length of 1 alone would round to 2.
  return Rect{x(du.left), y(du.top), x(du.right), y(du.bottom)};
}

// Answers 0 when the template cannot be parsed or the window cannot be made, and also when the
// dialog destroys itself during WM_INITDIALOG. In that last case no error text is set here.
WindowHandle CreateDialogIndirect(std::span<const std::uint8_t> bytes, WindowHandle parent, DialogProc proc,
                                  LParam initParam, std::string* error) {
  DialogTemplate t;
  if (!ParseDialogTemplate(bytes, t, error)) return 0;
  RegisterClasses();

  // Negative sizes in the template count as zero, so the rectangle cannot turn inside out.
  const Rect client = MapDialogRect(Rect{t.x, t.y, t.x + std::max<int>(0, t.cx), t.y + std::max<int>(0, t.cy)});
  // A dialog is a top-level popup whatever the template says. It starts hidden so that it does not
  // appear before its controls exist and WM_INITDIALOG has filled them.
  const std::uint32_t style = (t.style & ~(WS_VISIBLE | WS_CHILD)) | WS_POPUP;
  // The template measures the client area, so the frame and caption are added on top to get the
  // window's size.
  const Rect inset = FrameInset(style, t.exStyle);
  const int width = client.Width() + inset.left + inset.right;
  const int height = client.Height() + inset.top + inset.bottom;
  int left = client.left, top = client.top;
  // Centred in the 640 by 480 picture: a window 306 wide starts at (640 - 306) / 2 = 167.
  if ((t.style & DS_CENTER) != 0) {
    left = (640 - width) / 2;
    top = (480 - height) / 2;
  }
  const WindowHandle dialog =
      CreateWindowEx(t.exStyle, kDialogClass, t.title, style, left, top, width, height, parent, nullptr);
  if (dialog == 0) {
    if (error) *error = "cannot create the dialog window";
    return 0;
  }
  // Entered only now that the handle is known, so messages sent during CreateWindowEx get default
  // handling and do not reach the procedure.
  D().procedures[dialog] = proc;
  D().order.push_back(dialog);

  WindowHandle first = 0;
  for (const DialogItemTemplate& item : t.items) {
    const ControlKind kind = KindOf(item.className);
    const char* cls = kind == ControlKind::Static     ? kStaticClass
                      : kind == ControlKind::Button   ? kButtonClass
                      : kind == ControlKind::Progress ? kProgressClass
                      : kind == ControlKind::ListView ? kListViewClass
                                                      : kOtherClass;
    const Rect r = MapDialogRect(Rect{item.x, item.y, item.x + std::max<int>(0, item.cx),
                                      item.y + std::max<int>(0, item.cy)});
    const WindowHandle control = CreateWindowEx(item.exStyle, cls, item.text, item.style | WS_CHILD, r.left, r.top,
                                                r.Width(), r.Height(), dialog, nullptr);
    // A control that cannot be created is left out and the rest of the dialog is still built.
    if (control == 0) continue;
    Control state;
    state.kind = kind;
    D().controls[control] = std::move(state);
    // Only 16 bits are kept because WM_COMMAND carries the id in one word. An id of -1 in the
    // template becomes 65535.
    detail::SetControlId(control, static_cast<int>(item.id & 0xFFFF));
    if ((item.style & WS_VISIBLE) != 0) ShowWindow(control, SW_SHOW);
    if (first == 0) first = control;
  }
  // Sent when all controls exist, so the procedure can fill them, with the first one created in
  // wParam or 0 if there is none. The procedure may destroy the dialog here, hence the IsWindow
  // checks that follow.
  SendMessage(dialog, WM_INITDIALOG, first, initParam);
  if (IsWindow(dialog) && (t.style & WS_VISIBLE) != 0) ShowWindow(dialog, SW_SHOW);
  return IsWindow(dialog) ? dialog : 0;
}

LResult SendDlgItemMessage(WindowHandle dialog, int id, std::uint32_t message, WParam wParam, LParam lParam) {
  return SendMessage(GetDlgItem(dialog, id), message, wParam, lParam);
}

bool SetDlgItemText(WindowHandle dialog, int id, std::string_view text) {
  const WindowHandle control = GetDlgItem(dialog, id);
  if (!SetWindowText(control, text)) return false;
  ControlChanged(control);
  return true;
}

std::string GetDlgItemText(WindowHandle dialog, int id) { return GetWindowText(GetDlgItem(dialog, id)); }

// Answers whether the window was disabled before, not whether the call worked.
bool EnableWindow(WindowHandle window, bool enable) {
  const std::uint32_t style = GetWindowStyle(window);
  const bool wasDisabled = (style & WS_DISABLED) != 0;
  detail::SetStyle(window, enable ? style & ~WS_DISABLED : style | WS_DISABLED);
  // Equal values mean a real change: a disabled window being enabled, or an enabled one being
  // disabled. Otherwise the picture is the same and no repaint is needed.
  if (wasDisabled == enable) ControlChanged(window);
  return wasDisabled;
}

bool IsWindowEnabled(WindowHandle window) { return IsWindow(window) && (GetWindowStyle(window) & WS_DISABLED) == 0; }

// ---- modal dialogs ---------------------------------------------------------

namespace {

// The pointer leads into a vector, so it must not be kept across anything that can open or end a
// modal dialog. Sending a message is enough for that.
Modal* FindModal(WindowHandle dialog) {
  for (Modal& m : D().modals) {
    if (m.dialog == dialog) return &m;
  }
  return nullptr;
}

// The right and bottom edges are outside, so a point on the border between two touching buttons
// belongs to just one.
bool Contains(const Rect& r, Point p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// The enabled, visible button of the dialog under a picture point.
WindowHandle ButtonAt(WindowHandle dialog, Point p) {
  WindowHandle found = 0;
  ForEachChild(dialog, [&](WindowHandle control) {
    auto it = D().controls.find(control);
    Rect r;
    // The walk goes on after a hit, so the test for 0 keeps the first match when buttons overlap.
    if (found == 0 && it != D().controls.end() && it->second.kind == ControlKind::Button &&
        IsWindowVisible(control) && IsWindowEnabled(control) && GetWindowRect(control, r) && Contains(r, p)) {
      found = control;
    }
  });
  return found;
}

void Command(WindowHandle dialog, int id, WindowHandle control) {
  SendMessage(dialog, WM_COMMAND, MakeWParam(static_cast<unsigned>(id), BN_CLICKED), static_cast<LParam>(control));
}

// Input of the game's window goes to the modal dialog instead; answers true
// for a message taken here.
bool RouteToModal(WindowHandle dialog, const Message& m) {
  // Only the main window's input is redirected; messages for other windows are dispatched as
  // usual. The test for 0 matters when there is no main window, as both handles would then be
  // equal.
  if (m.window != GetMainWindow() || m.window == 0) return false;
  Modal* modal = FindModal(dialog);
  if (modal == nullptr) return false;
  // Mouse positions are signed words, so a point one pixel left of the picture reads as -1 and not
  // 65535. For other messages the value means nothing and is not used.
  const Point point{SignedLowWord(static_cast<std::uint32_t>(m.lParam)),
                    SignedHighWord(static_cast<std::uint32_t>(m.lParam))};
  switch (m.message) {
    case WM_CLOSE:
      // Closing the game's window while a dialog is up closes the dialog, and the main window does
      // not get the message.
      SendMessage(dialog, WM_CLOSE, 0, 0);
      return true;
    case WM_LBUTTONDOWN:
      modal->pressed = ButtonAt(dialog, point);
      return true;
    case WM_LBUTTONUP: {
      // The pressed button is taken out before Command runs, because the dialog's procedure may
      // open a nested dialog, which can move the entry this pointer leads to.
      const WindowHandle pressed = std::exchange(modal->pressed, 0);
      // A click needs press and release on the same button; sliding off before letting go cancels
      // it. ButtonAt looks again, so a button disabled in between does not fire.
      if (pressed != 0 && ButtonAt(dialog, point) == pressed) Command(dialog, GetDlgCtrlID(pressed), pressed);
      return true;
    }
    case WM_KEYDOWN:
      if (m.wParam == VK_ESCAPE) {
        // Sent whether or not the dialog has a Cancel button, so the procedure has to expect
        // IDCANCEL in any case.
        Command(dialog, IDCANCEL, GetDlgItem(dialog, IDCANCEL));
      } else if (m.wParam == VK_RETURN) {
        // Return presses the first default button, or else the one with IDOK. If the chosen button
        // is disabled the key does nothing; if there is neither, IDOK is sent without a control.
        WindowHandle button = 0;
        ForEachChild(dialog, [&](WindowHandle control) {
          auto it = D().controls.find(control);
          if (button == 0 && it != D().controls.end() && it->second.kind == ControlKind::Button &&
              (GetWindowStyle(control) & 0xF) == BS_DEFPUSHBUTTON) {
            button = control;
          }
        });
        const int id = button != 0 ? GetDlgCtrlID(button) : IDOK;
        if (button == 0) button = GetDlgItem(dialog, IDOK);
        if (button == 0 || IsWindowEnabled(button)) Command(dialog, id, button);
      }
      return true;
    default:
      // The rest of the keyboard and mouse is the dialog's and does nothing.
      return (m.message >= WM_KEYDOWN && m.message <= WM_SYSCHAR + 1) ||
             (m.message >= WM_MOUSEMOVE && m.message <= WM_MOUSEWHEEL);
  }
}

}  // namespace

int DialogBoxIndirect(std::span<const std::uint8_t> bytes, WindowHandle parent, DialogProc proc, LParam initParam,
                      std::string* error) {
  // Pushed before the window is made so that EndDialog, called from WM_INITDIALOG, has an entry to
  // mark.
  D().modals.push_back(Modal{});
  const WindowHandle dialog = CreateDialogIndirect(bytes, parent, proc, initParam, error);
  // The last entry is still this call's own: any dialog opened during WM_INITDIALOG has run to its
  // end and popped its entry.
  D().modals.back().dialog = dialog;
  int result = -1;
  if (dialog != 0 && !D().modals.back().ended) {
    // A modal dialog is shown even if its template lacks WS_VISIBLE. One already ended in
    // WM_INITDIALOG skips this and the loop.
    ShowWindow(dialog, SW_SHOW);
    Message m;
    for (;;) {
      // Looked up afresh each round, as a nested dialog run by the last message may have moved the
      // vector's contents. A window destroyed without EndDialog also ends the loop and leaves the
      // result at -1.
      const Modal* modal = FindModal(dialog);
      if (modal == nullptr || modal->ended || !IsWindow(dialog)) break;
      if (!GetMessage(m)) {
        // The program is ending; the outer loop must see the quit too.
        PostQuitMessage(static_cast<int>(m.wParam));
        break;
      }
      // A message taken by the dialog skips TranslateMessage too, so its key presses do not turn
      // into character messages for the game.
      if (RouteToModal(dialog, m)) continue;
      TranslateMessage(m);
      DispatchMessage(m);
    }
  }
  if (const Modal* modal = FindModal(dialog); modal != nullptr && modal->ended) result = modal->result;
  // The entry goes before the window, so while the window is being destroyed CurrentModalDialog
  // already names the outer dialog.
  D().modals.pop_back();
  if (IsWindow(dialog)) DestroyWindow(dialog);
  return result;
}

// Answers 0 when no modal dialog runs, and also while the innermost one is still being created.
WindowHandle CurrentModalDialog() { return D().modals.empty() ? 0 : D().modals.back().dialog; }

// Only marks the dialog as ended; DialogBoxIndirect leaves its loop once the current message is
// done and destroys the window itself. A second call before then replaces the result. For a dialog
// that is not modal the answer is false.
bool EndDialog(WindowHandle dialog, int result) {
  Modal* modal = FindModal(dialog);
  if (modal == nullptr || dialog == 0) {
    // EndDialog from WM_INITDIALOG comes before the handle is known.
    if (dialog != 0 && !D().modals.empty() && D().modals.back().dialog == 0 && D().procedures.count(dialog) != 0) {
      D().modals.back().ended = true;
      D().modals.back().result = result;
      return true;
    }
    return false;
  }
  modal->ended = true;
  modal->result = result;
  return true;
}

// ---- list views ---------------------------------------------------------

namespace {

// Null for a dead window or another kind of control, which the list view functions turn into
// false, -1, 0 or an empty text. The pointer holds until the control is destroyed.
Control* ListView(WindowHandle window) {
  auto it = D().controls.find(window);
  return it != D().controls.end() && it->second.kind == ControlKind::ListView && IsWindow(window) ? &it->second
                                                                                                   : nullptr;
}

}  // namespace

bool ListViewInsertColumn(WindowHandle listView, int index, std::string_view text, int width) {
  Control* c = ListView(listView);
  if (c == nullptr || static_cast<int>(c->columns.size()) >= kMaxListViewColumns) return false;
  // Out-of-range places are accepted: -1 inserts at the front and a number past the end appends.
  index = std::clamp(index, 0, static_cast<int>(c->columns.size()));
  c->columns.insert(c->columns.begin() + index, Column{std::string(text), std::max(0, width)});
  // Each row gets an empty cell at the same place, so texts stay under their own headings.
  // Inserting at 1 turns the cells a, b into a, empty, b.
  for (auto& row : c->rows) {
    if (index <= static_cast<int>(row.size())) row.insert(row.begin() + index, std::string{});
  }
  ControlChanged(listView);
  return true;
}

int ListViewInsertItem(WindowHandle listView, int index, std::string_view text) {
  Control* c = ListView(listView);
  if (c == nullptr || static_cast<int>(c->rows.size()) >= kMaxListViewItems) return -1;
  // The place is clamped, so callers should use the returned index, not the one they passed, for
  // ListViewSetItemText.
  index = std::clamp(index, 0, static_cast<int>(c->rows.size()));
  // At least one cell, so that row[0] exists in a list without columns.
  std::vector<std::string> row(std::max<std::size_t>(1, c->columns.size()));
  row[0] = std::string(text);
  c->rows.insert(c->rows.begin() + index, std::move(row));
  ControlChanged(listView);
  return index;
}

bool ListViewSetItemText(WindowHandle listView, int item, int column, std::string_view text) {
  Control* c = ListView(listView);
  if (c == nullptr || item < 0 || item >= static_cast<int>(c->rows.size()) || column < 0 ||
      column >= std::max(1, static_cast<int>(c->columns.size()))) {
    return false;
  }
  auto& row = c->rows[static_cast<std::size_t>(item)];
  if (static_cast<int>(row.size()) <= column) row.resize(static_cast<std::size_t>(column) + 1);
  row[static_cast<std::size_t>(column)] = std::string(text);
  ControlChanged(listView);
  return true;
}

int ListViewItemCount(WindowHandle listView) {
  const Control* c = ListView(listView);
  return c ? static_cast<int>(c->rows.size()) : 0;
}

int ListViewColumnCount(WindowHandle listView) {
  const Control* c = ListView(listView);
  return c ? static_cast<int>(c->columns.size()) : 0;
}

std::string ListViewColumnText(WindowHandle listView, int column) {
  const Control* c = ListView(listView);
  if (c == nullptr || column < 0 || column >= static_cast<int>(c->columns.size())) return {};
  return c->columns[static_cast<std::size_t>(column)].text;
}

int ListViewColumnWidth(WindowHandle listView, int column) {
  const Control* c = ListView(listView);
  if (c == nullptr || column < 0 || column >= static_cast<int>(c->columns.size())) return 0;
  return c->columns[static_cast<std::size_t>(column)].width;
}

std::string ListViewItemText(WindowHandle listView, int item, int column) {
  const Control* c = ListView(listView);
  if (c == nullptr || item < 0 || item >= static_cast<int>(c->rows.size()) || column < 0) return {};
  const auto& row = c->rows[static_cast<std::size_t>(item)];
  return column < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(column)] : std::string{};
}

// ---- drawing ---------------------------------------------------------

namespace {

constexpr std::uint32_t kFace = 0xFFC0C0C0, kLight = 0xFFFFFFFF, kShadow = 0xFF808080, kDark = 0xFF000000;
constexpr std::uint32_t kCaption = 0xFF000080, kText = 0xFF000000, kGreyText = 0xFF808080;

void Fill(ArgbImage& f, const Rect& r, std::uint32_t colour) {
  // Clipped to the frame, so callers may pass rectangles that hang over its border: from -5 to 10
  // fills 10 pixels per row. An inside-out rectangle, as Shrink makes from a tiny one, fills
  // nothing.
  const int x0 = std::max(0, r.left), x1 = std::min(f.width, r.right);
  const int y0 = std::max(0, r.top), y1 = std::min(f.height, r.bottom);
  for (int y = y0; y < y1; ++y) {
    std::fill_n(f.pixels.begin() + static_cast<std::ptrdiff_t>(y) * f.width + x0, std::max(0, x1 - x0), colour);
  }
}

// A 3D edge: light on top and left, dark at the bottom and right (raised), or
// the other way round (sunken).
void Edge(ArgbImage& f, const Rect& r, std::uint32_t topLeft, std::uint32_t bottomRight) {
  Fill(f, Rect{r.left, r.top, r.right, r.top + 1}, topLeft);
  Fill(f, Rect{r.left, r.top, r.left + 1, r.bottom}, topLeft);
  // Drawn after the light sides, so the bottom left and top right corner pixels take this colour.
  Fill(f, Rect{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
  Fill(f, Rect{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

Rect Shrink(const Rect& r, int by) { return Rect{r.left + by, r.top + by, r.right - by, r.bottom - by}; }

// Holds the font for all dialog text. Without a usable font Draw does nothing and Extent answers
// an empty rectangle, so dialogs still appear, only without text.
class TextRenderer {
 public:
  TextRenderer() {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) return;
    m_ownsTtf = true;
    // The dialogs' 8-point sans serif at the usual 96 dots per inch.
    for (const char* path : {"/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
                             "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
                             "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
      // 8 points at 96 dots per inch are 8 * 96 / 72 = 10.7 pixels, hence 11. The first file that
      // opens is used.
      m_font = TTF_OpenFont(path, 11);
      if (m_font) break;
    }
  }
  ~TextRenderer() {
    if (m_font) TTF_CloseFont(m_font);
    if (m_ownsTtf) TTF_Quit();
  }
  // A copy would close the same font a second time.
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // The size of `text` wrapped as Draw wraps it at `width`.
  Rect Extent(const std::string& text, int width) {
    if (!m_font || text.empty() || width <= 0) return Rect{};
    const SDL_Color c{0, 0, 0, 255};
    // Renders the text just to measure it, so the line breaks are the very ones Draw will make;
    // the colour does not matter.
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(m_font, text.c_str(), c, static_cast<Uint32>(width));
    if (!s) return Rect{};
    const Rect r{0, 0, s->w, s->h};
    SDL_FreeSurface(s);
    return r;
  }

  // Draws `text` into `box` (clipped to it); centred or wrapped at the box's width.
  void Draw(ArgbImage& f, const Rect& box, const std::string& text, std::uint32_t colour, bool centred) {
    if (!m_font || text.empty() || box.Width() <= 0 || box.Height() <= 0) return;
    const SDL_Color c{static_cast<Uint8>(colour >> 16), static_cast<Uint8>(colour >> 8), static_cast<Uint8>(colour),
                      255};
    // Centred text stays on one line, while other text wraps at the box's width.
    SDL_Surface* s = centred ? TTF_RenderUTF8_Blended(m_font, text.c_str(), c)
                             : TTF_RenderUTF8_Blended_Wrapped(m_font, text.c_str(), c,
                                                              static_cast<Uint32>(box.Width()));
    if (!s) return;
    // Brings the surface to the frame's own pixel layout, so the channels can be picked out with
    // the same shifts for source and target.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!argb) return;
    // Text wider than its box gets a negative offset and is cut evenly: 60 pixels in a box of 40
    // start 10 to the left of it.
    const int left = centred ? box.left + (box.Width() - argb->w) / 2 : box.left;
    const int top = centred ? box.top + (box.Height() - argb->h) / 2 : box.top;
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
      const int fy = top + y;
      if (fy < std::max(0, box.top) || fy >= std::min(f.height, box.bottom)) continue;
      // The pitch counts bytes and may include padding, so the row is found in bytes before the
      // cast to pixels.
      const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                               static_cast<std::ptrdiff_t>(y) * argb->pitch);
      for (int x = 0; x < argb->w; ++x) {
        const int fx = left + x;
        if (fx < std::max(0, box.left) || fx >= std::min(f.width, box.right)) continue;
        const std::uint32_t src = row[x];
        const std::uint32_t a = src >> 24;
        if (a == 0) continue;
        std::uint32_t& dst = f.pixels[static_cast<std::size_t>(fy) * f.width + fx];
        // Blends by the glyph's alpha: black text at alpha 128 over a channel of 192 gives 192 *
        // 127 / 255 = 95. The result is stored fully opaque.
        auto mix = [a](std::uint32_t s8, std::uint32_t d8) { return (s8 * a + d8 * (255 - a)) / 255; };
        dst = 0xFF000000u | (mix((src >> 16) & 0xFF, (dst >> 16) & 0xFF) << 16) |
              (mix((src >> 8) & 0xFF, (dst >> 8) & 0xFF) << 8) | mix(src & 0xFF, dst & 0xFF);
      }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
  }

 private:
  TTF_Font* m_font = nullptr;
  bool m_ownsTtf = false;
};

TextRenderer& Text() {
  static TextRenderer renderer;
  return renderer;
}

// "&Fortsetzen" shows as "Fortsetzen" ("&&" is a literal ampersand).
std::string WithoutMnemonics(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Skips the ampersand and copies the next character unseen, which is why a doubled one leaves
    // one. An ampersand at the very end has nothing to mark and is kept.
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    out.push_back(text[i]);
  }
  return out;
}

void DrawControl(ArgbImage& f, WindowHandle control, const Control& c) {
  Rect r;
  if (!GetWindowRect(control, r)) return;
  const std::uint32_t style = GetWindowStyle(control);
  const bool enabled = (style & WS_DISABLED) == 0;
  const std::string text = WithoutMnemonics(GetWindowText(control));
  switch (c.kind) {
    case ControlKind::Static: {
      const unsigned align = style & 0x3;  // SS_LEFT 0, SS_CENTER 1, SS_RIGHT 2
      Text().Draw(f, r, text, enabled ? kText : kGreyText, align == 1);
      break;
    }
    case ControlKind::Button: {
      Fill(f, r, kFace);
      Rect face = r;
      if ((style & 0xF) == BS_DEFPUSHBUTTON) {
        Edge(f, face, kDark, kDark);  // the default button's black frame
        face = Shrink(face, 1);
      }
      Edge(f, face, kLight, kDark);
      Edge(f, Shrink(face, 1), kFace, kShadow);
      Text().Draw(f, Shrink(face, 2), text, enabled ? kText : kGreyText, true);
      break;
    }
    case ControlKind::ListView: {
      Fill(f, r, kLight);
      Edge(f, r, kShadow, kLight);
      const Rect inner = Shrink(r, 2);
      constexpr int kRowHeight = 14;
      int x = inner.left;
      // Painted column by column, each with its heading and then its cells downwards, until the
      // inner width is used up.
      for (std::size_t col = 0; col < c.columns.size(); ++col) {
        const int right = std::min(inner.right, x + c.columns[col].width);
        const Rect header{x, inner.top, right, std::min(inner.bottom, inner.top + kRowHeight + 2)};
        Fill(f, header, kFace);
        Edge(f, header, kLight, kDark);
        Text().Draw(f, Rect{header.left + 4, header.top + 1, header.right - 2, header.bottom}, c.columns[col].text,
                    kText, false);
        // In a list 100 pixels high the heading covers 2 to 18 and rows start at 19, 33 and so on
        // up to 89. That sixth row is cut at 98 and further ones are not drawn.
        int y = header.bottom + 1;
        for (const auto& row : c.rows) {
          if (y >= inner.bottom) break;
          if (col < row.size()) {
            Text().Draw(f, Rect{x + 4, y, right - 2, std::min(inner.bottom, y + kRowHeight)}, row[col], kText, false);
          }
          y += kRowHeight;
        }
        x = right;
        if (x >= inner.right) break;
      }
      break;
    }
    case ControlKind::Progress: {
      Edge(f, r, kShadow, kLight);
      const Rect inner = Shrink(r, 1);
      Fill(f, inner, kFace);
      const Rect bar = Shrink(inner, 1);
      const int range = c.maximum - c.minimum;
      // An empty or reversed range shows an empty bar, which also avoids dividing by zero.
      if (range > 0 && bar.Width() > 0) {
        const int filled =
            static_cast<int>(static_cast<long long>(c.position - c.minimum) * bar.Width() / range);
        // Blocks as wide as two thirds of the height with a gap of two pixels.
        const int block = std::max(2, bar.Height() * 2 / 3);
        // The last block is cut at the exact position. A bar 190 wide and 12 high at 50 of 100
        // fills 95 pixels: blocks 8 wide start every 10, and the one at 90 is only 5 wide.
        for (int x = 0; x < filled; x += block + 2) {
          Fill(f, Rect{bar.left + x, bar.top, bar.left + std::min(filled, x + block), bar.bottom}, kCaption);
        }
      }
      break;
    }
    case ControlKind::Other:
      Fill(f, r, kLight);
      Edge(f, r, kShadow, kLight);
      break;
  }
}

}  // namespace

Rect DialogTextExtent(const std::string& text, int wrapWidth) { return Text().Extent(text, wrapWidth); }

namespace detail {

bool AnyDialogShown() {
  for (WindowHandle dialog : D().order) {
    if (IsWindowVisible(dialog)) return true;
  }
  return false;
}

void DrawDialogs(ArgbImage& frame) {
  Dialogs& d = D();
  // Later dialogs are painted over earlier ones, so a nested dialog lies on top of the one that
  // opened it.
  for (WindowHandle dialog : d.order) {
    if (!IsWindowVisible(dialog)) continue;
    Rect r;
    if (!GetWindowRect(dialog, r)) continue;
    const std::uint32_t style = GetWindowStyle(dialog);
    Fill(frame, r, kFace);
    Edge(frame, r, kFace, kDark);
    Edge(frame, Shrink(r, 1), kLight, kShadow);
    // WS_CAPTION is made of two bits and both must be set; a window with just a border has one of
    // them and gets no title bar.
    if ((style & WS_CAPTION) == WS_CAPTION) {
      const Rect caption{r.left + 3, r.top + 3, r.right - 3, r.top + 3 + 17};
      Fill(frame, caption, kCaption);
      Text().Draw(frame, Rect{caption.left + 3, caption.top, caption.right - 3, caption.bottom},
                  GetWindowText(dialog), kLight, false);
    }
    // Controls come after the background and caption, which would otherwise cover them.
    ForEachChild(dialog, [&](WindowHandle control) {
      auto it = d.controls.find(control);
      if (it != d.controls.end() && IsWindowVisible(control)) DrawControl(frame, control, it->second);
    });
  }
}

}  // namespace detail

}  // namespace platform
