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
  // Counts the DirectDraw interfaces let go. A surface or palette made before
  // the last one went died with it, even when a new DirectDraw object has
  // been made since.
  static unsigned DirectDrawGeneration() { return s_directDrawGeneration; }
  static void DirectDrawGone() { ++s_directDrawGeneration; }

 private:
  static int s_count;
  static unsigned s_directDrawGeneration;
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
  // The pointer stored there belongs to the DirectDraw object of the moment.
  Interface** Out() {
    m_generation = DirectDrawGeneration();
    return &m_interface;
  }

 protected:
  std::uint32_t ReleaseOrDrop() {
    Interface* held = m_interface;
    m_interface = nullptr;
    if (held == nullptr) return 0;
    if constexpr (std::is_same_v<Interface, platform::DirectDraw>) {
      const std::uint32_t left = held->Release();
      if (left == 0) DirectDrawGone();
      return left;
    } else {
      // The interface died with its DirectDraw object: nothing to release.
      if (!DirectDrawAlive() || m_generation != DirectDrawGeneration()) return 0;
      return held->Release();
    }
  }

  Interface* m_interface = nullptr;
  unsigned m_generation = 0;
};
