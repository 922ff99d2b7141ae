#pragma once
// A modeless dialog made from a dialog template resource of a module (the
// loading notice during a match start). The platform draws it over the
// picture; it takes no input.
#include <cstdint>
#include <string>

#include "platform/window/Dialog.h"
#include "platform/window/Messages.h"
#include "soccer/app/Module.h"

class CDialog {
 public:
  // The template by resource name, or by number as "#112".
  explicit CDialog(std::string templateName);
  explicit CDialog(std::uint16_t templateNumber);
  CDialog(const CDialog&) = delete;
  CDialog& operator=(const CDialog&) = delete;

  // Destroys the window if there is one.
  virtual ~CDialog();
  // Creates the dialog from the template in `module` with this parent and
  // procedure and keeps its window; 0 when the template is missing or broken.
  // A window this object still holds is destroyed first.
  virtual platform::WindowHandle Create(CModule* module, platform::WindowHandle parentWindow,
                                        platform::DialogProc dialogProcedure);
  // Destroys the window if there is one and forgets it.
  virtual void Destroy();

  // The do-nothing procedure: TRUE for WM_INITDIALOG, FALSE for everything
  // else, so that the dialog just shows.
  static std::intptr_t DialogProcedure(platform::WindowHandle dialog, std::uint32_t message,
                                       platform::WParam wParam, platform::LParam lParam);

  std::string m_templateName;
  platform::WindowHandle m_window = 0;
};
