/*
 * Keeps the process-wide holder count that starts and stops COM.
 */
#include "soccer/graphics/Com.h"

#include "soccer/graphics/Display.h"

int comUsers::s_count = 0;
unsigned comUsers::s_directDrawGeneration = 0;

comUsers::comUsers() {
  if (s_count++ == 0) platform::CoInitialize(nullptr);
}

// Runs after the derived destructor's body, so the last interface is released before COM shuts
// down.
comUsers::~comUsers() {
  if (--s_count == 0) platform::CoUninitialize();
}

bool comUsers::DirectDrawAlive() {
  const CDirectDraw* current = CDirectDraw::Current();
  return current != nullptr && current->Get() != nullptr;
}
