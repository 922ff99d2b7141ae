/*
 * Asks the system for processor time and terminal state; a clock that cannot be read counts as
 * 0.0.
 */
#include "platform/base/Process.h"

#include <time.h>
#include <unistd.h>

namespace platform {

double CpuSeconds() {
  timespec t{};
  if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) return 0.0;
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace platform
