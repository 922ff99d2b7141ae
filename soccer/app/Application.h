#pragma once
// The application object: the one top-level window, message dispatch to
// virtual calls, and the frame loop that runs an idle turn whenever the
// application is active and no message waits. Exactly one exists in the
// program (the game's is a static object); the application pointer names it.
#include <cstdint>
#include <string>

#include "platform/window/Cursor.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "soccer/app/MessageHandler.h"
#include "soccer/app/Module.h"

class CApplication : public CModule, public CMessageHandler, public CIdleHandler {
 public:
  CApplication();
  CApplication(const CApplication&) = delete;
  CApplication& operator=(const CApplication&) = delete;

  ~CApplication() override;
  // The game's whole start-up, once the window exists; false ends the program.
  virtual bool Initialize();
  // Registers the window class and creates the window, then calls Initialize.
  virtual bool Create(platform::ResourceModule* instance, platform::ResourceModule* previousInstance,
                      const std::string& commandLine, int showCommand);
  virtual const char* GetClassName();
  virtual const char* GetTitle();
  virtual std::uint32_t GetClassStyle();
  virtual std::uint32_t GetWindowStyle();
  virtual std::uint32_t GetWindowExStyle();
  virtual platform::IconHandle GetIcon();
  virtual platform::CursorHandle GetCursor();
  // When the message loop ends, and when Initialize fails.
  virtual void Terminate();
  virtual void OnActivateApp(bool active);
  virtual void OnClose();
  virtual void OnDestroy();
  virtual void OnPaint(platform::PaintStruct* paint);

  platform::LResult HandleMessage(platform::WindowHandle window, std::uint32_t message, platform::WParam wParam,
                                  platform::LParam lParam) override;

  // Creates the window and runs the message loop; answers the exit code of
  // WM_QUIT, or 0 when creation failed.
  int Run(platform::ResourceModule* instance, platform::ResourceModule* previousInstance,
          const std::string& commandLine, int showCommand);

  // The window procedure of the class: every message goes unchanged to the
  // message-handler part of the application the application pointer names.
  static platform::LResult WindowProcedure(platform::WindowHandle window, std::uint32_t message,
                                           platform::WParam wParam, platform::LParam lParam);

  platform::WindowHandle m_window = 0;
  bool m_active = false;
  bool m_created = false;
  std::string m_commandLine;
  std::uint32_t m_lastFrameTime = 0;
  // When not 0, every frame is handed exactly this many milliseconds as its
  // elapsed time, whatever the clock says (a match that plays the same at any
  // frame rate, frame for frame as the simulator plays it).
  std::uint32_t m_fixedStep = 0;
  // Not owned; when set, messages the application does not handle itself go
  // here instead of to its own handler.
  CMessageHandler* m_messageHandler = nullptr;
  // Not owned; when set, frames go here instead of to the application's OnIdle.
  CIdleHandler* m_idleHandler = nullptr;
};

// The application pointer: set by the first application constructed, cleared
// by the destructor of the one it names.
extern CApplication* g_application;
