#include "soccer/app/Dialog.h"

#include <span>

#include "platform/pe/ResourceModule.h"
#include "platform/window/Window.h"

using namespace platform;

CDialog::CDialog(std::string templateName) : m_templateName(std::move(templateName)) {}

CDialog::CDialog(std::uint16_t templateNumber) : m_templateName("#" + std::to_string(templateNumber)) {}

CDialog::~CDialog() {
  if (m_window != 0) DestroyWindow(m_window);
}

WindowHandle CDialog::Create(CModule* module, WindowHandle parentWindow, DialogProc dialogProcedure) {
  // One dialog per object: a window left from an earlier Create (a match start
  // that ended without closing its notice) would otherwise stay on the screen
  // with nobody holding its handle.
  Destroy();
  if (module == nullptr || module->m_instance == nullptr) return 0;
  std::span<const std::uint8_t> bytes;
  if (!module->m_instance->FindData(kRtDialog, m_templateName, &bytes)) return 0;
  m_window = CreateDialogIndirect(bytes, parentWindow, dialogProcedure, 0);
  return m_window;
}

void CDialog::Destroy() {
  if (m_window != 0) DestroyWindow(m_window);
  m_window = 0;
}

std::intptr_t CDialog::DialogProcedure(WindowHandle, std::uint32_t message, WParam, LParam) {
  return message == WM_INITDIALOG ? 1 : 0;
}
