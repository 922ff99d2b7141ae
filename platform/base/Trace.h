#pragma once
// Diagnostics. The game writes fixed texts for impossible values and formatted
// trace lines; neither is seen unless KORVALEN_TRACE=1, then on standard error.

namespace platform {

// A printf-style trace line.
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A fixed text for the debugger (written as it stands, no formatting).
void DebugOutput(const char* text);
// Whether tracing is switched on (read once from the environment).
bool TraceEnabled();

}  // namespace platform
