/*
 * Writes diagnostics to standard error; Trace and DebugOutput first ask TraceEnabled, while Notice
 * writes without asking.
 */
#include "platform/base/Trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

bool TraceEnabled() {
  // Initialised once, on the first call, so changing the variable later in the run has no effect.
  static const bool enabled = [] {
    const char* value = std::getenv("KORVALEN_TRACE");
    return value != nullptr && std::strcmp(value, "1") == 0;
  }();
  return enabled;
}

void Trace(const char* format, ...) {
  if (!TraceEnabled()) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
}

void Notice(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
}

void DebugOutput(const char* text) {
  if (!TraceEnabled() || text == nullptr) return;
  std::fputs(text, stderr);
}

}  // namespace platform
