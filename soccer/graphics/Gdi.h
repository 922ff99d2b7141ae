#pragma once
// Holders of GDI objects (pens, brushes, fonts, bitmaps) for text and boxes on
// surfaces, and the game's process-wide fonts.
#include <cstdint>

#include "platform/display/Gdi.h"

class CLibrary;

template <class Handle>
class CGdiWrapper {
 public:
  CGdiWrapper() = default;
  virtual ~CGdiWrapper() {
    if (m_handle != nullptr) platform::DeleteObject(m_handle);
  }
  CGdiWrapper(const CGdiWrapper&) = delete;
  CGdiWrapper& operator=(const CGdiWrapper&) = delete;

  Handle Get() const { return m_handle; }
  operator Handle() const { return m_handle; }

 protected:
  Handle m_handle = nullptr;
};

class CPen : public CGdiWrapper<platform::HPEN> {
 public:
  CPen(int style, int width, platform::COLORREF color);
};

class CBrush : public CGdiWrapper<platform::HBRUSH> {
 public:
  CBrush(std::uint32_t style, platform::COLORREF color, std::uintptr_t hatch);
};

class CFont : public CGdiWrapper<platform::HFONT> {
 public:
  enum Style : std::uint32_t { kItalic = 1, kBold = 2, kUnderline = 4 };
  // Bold asked with the normal weight 400 becomes 700; any other weight stays.
  CFont(const char* face, std::int32_t height, std::uint8_t pitchAndFamily, std::uint32_t style,
        std::int32_t weight);
};

// A Windows bitmap (RT_BITMAP) of a resource library.
class CBitmap : public CGdiWrapper<platform::HBITMAP> {
 public:
  CBitmap(CLibrary& library, const char* name);
  std::int32_t m_width = 0;
  std::int32_t m_height = 0;
};

// Loads the RT_BITMAP resource `name` of `library`; null when absent or bad.
platform::HBITMAP LoadBitmapResource(CLibrary& library, const char* name);

// The fonts the game keeps for the whole run.
extern CFont g_FontFriendlyPage;     // "Verdana" 16: friendly-match page
extern CFont g_FontDialogs;          // "MS Sans Serif" 12: substitution and strategy dialogs
extern CFont g_FontStatisticsTitle;  // "Verdana" 20: statistics dialog, first font
extern CFont g_FontStatistics1;      // "Verdana" 15: statistics dialog, second font
extern CFont g_FontStatistics2;      // "Verdana" 15: statistics dialog, third font
extern CFont g_FontScoreboard;       // "Courier New" 16 bold: scoreboard
extern CFont g_FontControls;         // "Verdana" 14 italic: edit fields and choosers
extern CFont g_FontList;             // "Verdana" 15 italic: lists and other text controls
