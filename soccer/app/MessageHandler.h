#pragma once
// The two interfaces the window loop drives: one receives the window's
// messages as virtual calls, the other is called once per frame. The front-end
// screens, the in-game dialogs and the application itself implement them.
#include <cstdint>

#include "platform/window/Messages.h"

// The number of the registered wheel message "MSWHEEL_ROLLMSG", taken at
// static initialisation.
extern const std::uint32_t g_mouseWheelMessage;

class CMessageHandler {
 public:
  // The default dispatcher: input messages to the operations below, the rest
  // to the default window procedure.
  virtual platform::LResult HandleMessage(platform::WindowHandle window, std::uint32_t message,
                                          platform::WParam wParam, platform::LParam lParam);
  virtual void OnKeyDown(std::uint32_t virtualKey);
  virtual void OnKeyUp(std::uint32_t virtualKey);
  virtual void OnChar(std::uint32_t characterCode, std::uint32_t repeatCount);
  virtual void OnLButtonDown(std::uint32_t keyFlags, const platform::Point* point);
  virtual void OnLButtonUp(std::uint32_t keyFlags, const platform::Point* point);
  virtual void OnRButtonDown(std::uint32_t keyFlags, const platform::Point* point);
  virtual void OnRButtonUp(std::uint32_t keyFlags, const platform::Point* point);
  virtual void OnMButtonDown(std::uint32_t keyFlags, const platform::Point* point);
  virtual void OnMButtonUp(std::uint32_t keyFlags, const platform::Point* point);
  virtual void OnMouseMove(std::uint32_t keyFlags, const platform::Point* point);
  virtual void OnMouseWheel(std::uint32_t keys, std::int32_t delta, const platform::Point* point);

 protected:
  // Handlers are never deleted through this interface.
  ~CMessageHandler() = default;
};

class CIdleHandler {
 public:
  // `now` is the millisecond clock, `elapsed` the milliseconds since the
  // previous frame (both wrap around at 2^32).
  virtual void OnIdle(std::uint32_t now, std::uint32_t elapsed);

 protected:
  ~CIdleHandler() = default;
};
