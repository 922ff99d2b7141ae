#pragma once
// Base of everything that stands for a loaded module: the program itself (whose
// module holds the resources compiled into the game) and the resource libraries
// read beside it.

namespace platform {
class ResourceModule;
}

class CModule {
 public:
  virtual ~CModule() = default;

  // The loaded module, or null until set (or when loading failed).
  platform::ResourceModule* m_instance = nullptr;
};
