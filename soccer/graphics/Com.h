#pragma once
// `com`: the holder of one interface pointer of the display (DirectDraw,
// palette, surface). It releases its interface when destroyed, and every
// holder counts as a user of COM: the first one initialises COM, the last one
// uninitialises it.
#include <cstdint>
#include <type_traits>

#include "platform/display/DirectDraw.h"

class comUsers {
 public:
  // Number of `com` objects alive in the process.
  static int Count() { return s_count; }

 protected:
  comUsers();
  ~comUsers();
  comUsers(const comUsers&) = delete;
  comUsers& operator=(const comUsers&) = delete;
  // True while the current DirectDraw object holds its interface; surfaces and
  // palettes die with it, so theirs must not be released after it has gone.
  static bool DirectDrawAlive();

 private:
  static int s_count;
};

template <class Interface>
class com : public comUsers {
 public:
  com() = default;
  virtual ~com() { ReleaseOrDrop(); }

  // Releases the interface and forgets it; the remaining reference count, or 0
  // when there was no interface.
  virtual std::uint32_t Release() { return ReleaseOrDrop(); }

  Interface* Get() const { return m_interface; }
  Interface* operator->() const { return m_interface; }
  explicit operator bool() const { return m_interface != nullptr; }
  // The address of the pointer, for the display's Create* and Get* calls.
  Interface** Out() { return &m_interface; }

 protected:
  std::uint32_t ReleaseOrDrop() {
    Interface* held = m_interface;
    m_interface = nullptr;
    if (held == nullptr) return 0;
    if constexpr (!std::is_same_v<Interface, platform::DirectDraw>) {
      // The interface died with the DirectDraw object: nothing to release.
      if (!DirectDrawAlive()) return 0;
    }
    return held->Release();
  }

  Interface* m_interface = nullptr;
};
