#pragma once
// Blocking steps of the network layer (look-up, discovery, joining, opening a
// line, dialling) wait in short slices: between them they call the caller's
// pump, which keeps the window alive (its events dispatched) and answers
// false once the user has cancelled (Escape). Every wait has a bound.
#include <cstdint>
#include <functional>
#include <string>

namespace platform::net {

// Called between wait slices; false = the user cancelled.
using Pump = std::function<bool()>;

enum class WaitResult { kDone, kTimedOut, kCancelled };

// Waits until `done` answers true, at most `timeoutMs`, pumping every slice
// (about 10 ms). `done` is asked first, so an immediate success never pumps.
WaitResult WaitFor(const std::function<bool()>& done, std::uint32_t timeoutMs, const Pump& pump);

// Milliseconds of a monotonic clock.
std::uint64_t MonotonicMs();

// Looks up an IPv4 address for a host name or dotted address, within
// timeoutMs and cancellable through the pump. The look-up itself runs on a
// worker thread, since the resolver has no time-out of its own; an abandoned
// look-up finishes there on its own. On success the address is stored in
// network byte order.
WaitResult ResolveIpv4(const std::string& host, std::uint32_t timeoutMs, const Pump& pump, std::uint32_t* address,
                       bool* found);

}  // namespace platform::net
