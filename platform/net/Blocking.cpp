#include "platform/net/Blocking.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace platform::net {

std::uint64_t MonotonicMs() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

WaitResult WaitFor(const std::function<bool()>& done, std::uint32_t timeoutMs, const Pump& pump) {
  const std::uint64_t end = MonotonicMs() + timeoutMs;
  for (;;) {
    if (done()) return WaitResult::kDone;
    if (pump && !pump()) return WaitResult::kCancelled;
    if (done()) return WaitResult::kDone;
    if (MonotonicMs() >= end) return WaitResult::kTimedOut;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

WaitResult ResolveIpv4(const std::string& host, std::uint32_t timeoutMs, const Pump& pump, std::uint32_t* address,
                       bool* found) {
  *found = false;
  in_addr literal{};
  if (inet_pton(AF_INET, host.c_str(), &literal) == 1) {
    *address = literal.s_addr;
    *found = true;
    return WaitResult::kDone;
  }
  // Shared with the worker, which may outlive this call when it is abandoned.
  struct Lookup {
    std::mutex mutex;
    bool finished = false;
    bool found = false;
    std::uint32_t address = 0;
  };
  auto lookup = std::make_shared<Lookup>();
  std::thread([lookup, host] {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* result = nullptr;
    const bool ok = getaddrinfo(host.c_str(), nullptr, &hints, &result) == 0 && result != nullptr;
    std::uint32_t value = 0;
    if (ok) value = reinterpret_cast<const sockaddr_in*>(result->ai_addr)->sin_addr.s_addr;
    if (result != nullptr) freeaddrinfo(result);
    std::lock_guard<std::mutex> lock(lookup->mutex);
    lookup->finished = true;
    lookup->found = ok;
    lookup->address = value;
  }).detach();
  const WaitResult result = WaitFor(
      [&] {
        std::lock_guard<std::mutex> lock(lookup->mutex);
        return lookup->finished;
      },
      timeoutMs, pump);
  if (result == WaitResult::kDone) {
    std::lock_guard<std::mutex> lock(lookup->mutex);
    *found = lookup->found;
    *address = lookup->address;
  }
  return result;
}

}  // namespace platform::net
