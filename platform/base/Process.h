#pragma once
// What a program asks of its own process: the processor time it has used and
// whether its standard error is a terminal (a progress line is only shown on one).

namespace platform {

// Seconds of processor time this process has used so far.
double CpuSeconds();
// Whether standard error goes to a terminal.
bool StandardErrorIsTerminal();

}  // namespace platform
