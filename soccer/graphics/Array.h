#pragma once
// `array`: a fixed-capacity list of object pointers. Whether the objects are
// owned is the deriving list's business.
#include <memory>

template <class T>
class array {
 public:
  explicit array(int capacity)
      : m_capacity(capacity > 0 ? capacity : 0), m_items(new T*[m_capacity > 0 ? m_capacity : 1]()) {}
  virtual ~array() = default;
  array(const array&) = delete;
  array& operator=(const array&) = delete;

  // Appends at index `count`; false when full.
  bool Add(T* item) {
    if (m_count >= m_capacity) return false;
    m_items[m_count++] = item;
    return true;
  }
  int Count() const { return m_count; }
  int Capacity() const { return m_capacity; }
  T* operator[](int index) const {
    return index >= 0 && index < m_count ? m_items[index] : nullptr;
  }
  void Clear() { m_count = 0; }

 protected:
  int m_capacity;
  int m_count = 0;
  std::unique_ptr<T*[]> m_items;
};
