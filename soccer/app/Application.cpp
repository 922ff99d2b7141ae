/*
 * Creates the top-level window, turns its messages into virtual calls and runs frames whenever the
 * queue is empty. Messages reach the static WindowProcedure, which hands them to the object in
 * g_application, so that pointer must be set before the window is created. WM_ACTIVATEAPP switches
 * m_active, which decides whether Run plays frames or sleeps, and WM_DESTROY posts the quit
 * message that ends the loop.
 */
#include "soccer/app/Application.h"

#include "platform/window/Clock.h"

using namespace platform;

CApplication* g_application = nullptr;

CApplication::CApplication() {
  if (g_application == nullptr) g_application = this;
}

CApplication::~CApplication() {
  // DestroyWindow sends WM_DESTROY while g_application may still name this object. The derived
  // part is already gone by then, so CApplication's own OnDestroy runs, not an override.
  if (m_window != 0 && IsWindow(m_window)) DestroyWindow(m_window);
  m_window = 0;
  if (g_application == this) g_application = nullptr;
}

bool CApplication::Initialize() { return true; }

bool CApplication::Create(ResourceModule* instance, ResourceModule* previousInstance, const std::string& commandLine,
                          int /*showCommand: the style makes the window visible*/) {
  if (previousInstance != nullptr) return false;
  m_commandLine = commandLine;

  WindowClass cls;
  cls.style = GetClassStyle();
  cls.procedure = &CApplication::WindowProcedure;
  cls.instance = instance;
  cls.icon = GetIcon();
  cls.cursor = GetCursor();
  cls.blackBackground = true;
  cls.name = GetClassName();
  if (!RegisterWindowClass(cls)) return false;

  // Windows sends the first messages from inside this call, before m_window is assigned, which is
  // why HandleMessage works with its window argument.
  m_window = CreateWindowEx(GetWindowExStyle(), GetClassName(), GetTitle(), GetWindowStyle(), CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, 0, instance);
  if (m_window == 0) return false;
  UpdateWindow(m_window);

  if (!Initialize()) {
    // Run returns early when Create fails and does not get to its own Terminate call, so the
    // clean-up is called here.
    Terminate();
    if (m_window != 0) PostMessage(m_window, WM_CLOSE, 0, 0);
    return false;
  }
  // Set only after Initialize succeeds, so the system commands filtered in HandleMessage still
  // pass during start-up.
  m_created = true;
  return true;
}

const char* CApplication::GetClassName() { return "__CApplication"; }
const char* CApplication::GetTitle() { return "Application"; }
std::uint32_t CApplication::GetClassStyle() { return 0; }
std::uint32_t CApplication::GetWindowStyle() { return WS_POPUP | WS_VISIBLE | WS_SYSMENU; }
std::uint32_t CApplication::GetWindowExStyle() { return WS_EX_APPWINDOW | WS_EX_WINDOWEDGE | WS_EX_TOOLWINDOW; }
IconHandle CApplication::GetIcon() { return SystemApplicationIcon(); }
CursorHandle CApplication::GetCursor() { return SystemArrowCursor(); }
void CApplication::Terminate() {}
void CApplication::OnActivateApp(bool) {}
void CApplication::OnClose() {}
void CApplication::OnDestroy() {}
void CApplication::OnPaint(PaintStruct*) {}

LResult CApplication::HandleMessage(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      // Claims the background is already erased, so Windows does not paint over the picture.
      return 1;
    case WM_DESTROY:
      OnDestroy();
      m_window = 0;
      PostQuitMessage(0);
      return DefWindowProc(window, message, wParam, lParam);
    case WM_PAINT: {
      PaintStruct paint;
      // BeginPaint also marks the area as valid; without it Windows would keep sending WM_PAINT.
      BeginPaint(window, paint);
      OnPaint(&paint);
      EndPaint(window, paint);
      return 1;
    }
    case WM_CLOSE:
      OnClose();
      // The default handling of WM_CLOSE destroys the window, which leads on to WM_DESTROY above.
      return DefWindowProc(window, message, wParam, lParam);
    case WM_ACTIVATEAPP:
      m_active = wParam != 0;
      // The first frame after a pause must not see the whole pause as elapsed time.
      if (m_active) m_lastFrameTime = TimeGetTime();
      OnActivateApp(m_active);
      return DefWindowProc(window, message, wParam, lParam);
    case WM_SYSCOMMAND: {
      // Windows uses the low four bits itself, so they are masked off before comparing: 0xF093
      // becomes 0xF090, SC_MOUSEMENU.
      const std::uint32_t command = wParam & ~0xFu;
      // No system menu, screen saver or monitor power-down while the game runs.
      if (m_active && m_created &&
          (command == SC_MOUSEMENU || command == SC_KEYMENU || command == SC_SCREENSAVE ||
           command == SC_MONITORPOWER)) {
        return 0;
      }
      return DefWindowProc(window, message, wParam, lParam);
    }
    default:
      if (m_messageHandler != nullptr) return m_messageHandler->HandleMessage(window, message, wParam, lParam);
      return CMessageHandler::HandleMessage(window, message, wParam, lParam);
  }
}

int CApplication::Run(ResourceModule* instance, ResourceModule* previousInstance, const std::string& commandLine,
                      int showCommand) {
  m_instance = instance;
  if (!Create(instance, previousInstance, commandLine, showCommand)) return 0;

  m_lastFrameTime = TimeGetTime();
  Message message;
  for (;;) {
    // Peeking leaves the message queued, so GetMessage does not block and can report WM_QUIT by
    // returning false. Waiting messages go before frames.
    if (PeekMessage(message, PM_NOREMOVE)) {
      if (!GetMessage(message)) break;
      TranslateMessage(message);
      DispatchMessage(message);
    } else if (m_active) {
      const std::uint32_t now = TimeGetTime();
      // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 gives 32
      // ms.
      const std::uint32_t elapsed = m_fixedStep != 0 ? m_fixedStep : now - m_lastFrameTime;  // wraps like the clock
      m_lastFrameTime = now;
      if (m_idleHandler != nullptr) {
        m_idleHandler->OnIdle(now, elapsed);
      } else {
        static_cast<CIdleHandler*>(this)->OnIdle(now, elapsed);
      }
    } else {
      // Sleeps until a message arrives, so an inactive program does not spin.
      WaitMessage();
    }
  }
  Terminate();
  return static_cast<int>(message.wParam);
}

LResult CApplication::WindowProcedure(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) {
  if (g_application == nullptr) return DefWindowProc(window, message, wParam, lParam);
  return static_cast<CMessageHandler*>(g_application)->HandleMessage(window, message, wParam, lParam);
}
