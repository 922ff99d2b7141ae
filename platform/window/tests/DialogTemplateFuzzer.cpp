// Feeds arbitrary bytes to the dialog template reader and, when they read, to
// the dialogs made from them.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/window/Dialog.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/Window.h"

namespace {
std::intptr_t Proc(platform::WindowHandle, std::uint32_t message, platform::WParam, platform::LParam) {
  return message == platform::WM_INITDIALOG ? 1 : 0;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  platform::DialogTemplate t;
  if (platform::ParseDialogTemplate(bytes, t)) {
    const platform::WindowHandle dialog = platform::CreateDialogIndirect(bytes, 0, Proc);
    if (dialog != 0) platform::DestroyWindow(dialog);
  }
  return 0;
}
