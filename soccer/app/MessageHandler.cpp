/*
 * Turns raw window messages into virtual calls for keys, characters, mouse buttons, movement and
 * the wheel. HandleMessage unpacks the parameters, calls the matching handler, then either answers
 * 0 itself or passes the message on to DefWindowProc. The handlers here are empty, so a derived
 * class overrides just the input it wants.
 */
#include "soccer/app/MessageHandler.h"

#include "platform/window/Window.h"

using namespace platform;

const std::uint32_t g_mouseWheelMessage = RegisterWindowMessage("MSWHEEL_ROLLMSG");

namespace {

// Every mouse message carries the point as two signed 16-bit halves: while a
// button is held the mouse can be dragged left of or above the picture, and
// such a point must not read as one far to the right or below.
Point SignedPoint(LParam lParam) {
  // For example, 0xFFFE0005 gives x = 5 and y = -2; read unsigned, y would be 65534.
  const auto bits = static_cast<std::uint32_t>(lParam);
  return Point{SignedLowWord(bits), SignedHighWord(bits)};
}

}  // namespace

LResult CMessageHandler::HandleMessage(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) {
  // Registration yields 0 on failure, and 0 is also WM_NULL: without the second test, null
  // messages would count as wheel turns.
  if (message == g_mouseWheelMessage && g_mouseWheelMessage != 0) {
    const Point point = SignedPoint(lParam);
    OnMouseWheel(0, static_cast<std::int32_t>(wParam), &point);
    return 0;
  }
  // Keys, characters and movement still reach DefWindowProc after their handler; buttons and the
  // wheel end here with 0.
  switch (message) {
    case WM_KEYDOWN:
      OnKeyDown(wParam);
      break;
    case WM_KEYUP:
      OnKeyUp(wParam);
      break;
    case WM_CHAR:
      OnChar(wParam, static_cast<std::uint32_t>(lParam) & 0xFFFF);
      break;
    case WM_MOUSEMOVE: {
      const Point point = SignedPoint(lParam);
      OnMouseMove(wParam, &point);
      break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: {
      const Point point = SignedPoint(lParam);
      switch (message) {
        case WM_LBUTTONDOWN: OnLButtonDown(wParam, &point); break;
        case WM_LBUTTONUP: OnLButtonUp(wParam, &point); break;
        case WM_RBUTTONDOWN: OnRButtonDown(wParam, &point); break;
        case WM_RBUTTONUP: OnRButtonUp(wParam, &point); break;
        case WM_MBUTTONDOWN: OnMButtonDown(wParam, &point); break;
        default: OnMButtonUp(wParam, &point); break;
      }
      return 0;
    }
    case WM_MOUSEWHEEL: {
      const Point point = SignedPoint(lParam);
      // The delta is the signed high half: 0xFF880000 gives -120. The first argument is the whole
      // wParam, so an override testing key flags must mask off that half.
      OnMouseWheel(wParam, SignedHighWord(wParam), &point);
      return 0;
    }
    default:
      break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

void CMessageHandler::OnKeyDown(std::uint32_t) {}
void CMessageHandler::OnKeyUp(std::uint32_t) {}
void CMessageHandler::OnChar(std::uint32_t, std::uint32_t) {}
void CMessageHandler::OnLButtonDown(std::uint32_t, const Point*) {}
void CMessageHandler::OnLButtonUp(std::uint32_t, const Point*) {}
void CMessageHandler::OnRButtonDown(std::uint32_t, const Point*) {}
void CMessageHandler::OnRButtonUp(std::uint32_t, const Point*) {}
void CMessageHandler::OnMButtonDown(std::uint32_t, const Point*) {}
void CMessageHandler::OnMButtonUp(std::uint32_t, const Point*) {}
void CMessageHandler::OnMouseMove(std::uint32_t, const Point*) {}
void CMessageHandler::OnMouseWheel(std::uint32_t, std::int32_t, const Point*) {}

void CIdleHandler::OnIdle(std::uint32_t, std::uint32_t) {}
