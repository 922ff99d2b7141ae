/*
 * Holds the process's network session and drains the window's waiting messages without blocking,
 * so a connecting loop can keep calling it.
 */
#include "soccer/net/Connect.h"

#include "platform/window/Messages.h"
#include "platform/window/Window.h"

CNetworkSession& NetworkSession() {
  // DirectPlay() is completed first, as an argument, so it is destroyed after the session.
  static CNetworkSession session(DirectPlay(), platform::net::NetSettings::ForThisRun());
  return session;
}

bool PumpWindowMessages() {
  using namespace platform;
  bool cancelled = false;
  Message message;
  while (PeekMessage(message, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // PM_REMOVE took the request out of the queue, so it is posted again with its exit code.
      PostQuitMessage(static_cast<int>(message.wParam));
      return false;
    }
    if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) {
      cancelled = true;
      continue;
    }
    if (message.message == WM_CHAR && message.wParam == VK_ESCAPE) continue;  // the same key
    TranslateMessage(message);
    DispatchMessage(message);
  }
  return !cancelled;
}

