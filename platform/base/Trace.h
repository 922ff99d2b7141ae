#pragma once
// Diagnostics. The game writes fixed texts for impossible values and formatted
// trace lines; neither is seen unless KORVALEN_TRACE=1, then on standard error.
// Notices are for the user and always go there.

namespace platform {

// A printf-style trace line.
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A fixed text for the debugger (written as it stands, no formatting).
void DebugOutput(const char* text);
// Whether tracing is switched on (read once from the environment).
bool TraceEnabled();
// A line the user should read whether tracing is on or not (why a file could
// not be used, a setting that was changed): standard error, always.
void Notice(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace platform
