/*
 * Creates GDI pens, brushes, fonts and bitmaps, each held by a wrapper whose destructor deletes
 * the handle. The global fonts are created during static initialisation, before main runs. Bitmaps
 * come from a resource library, which must be loaded by then; otherwise the handle stays null.
 */
#include "soccer/graphics/Gdi.h"

#include <cstring>
#include <span>

#include "platform/pe/ResourceModule.h"
#include "soccer/graphics/Library.h"

CFont g_FontFriendlyPage("Verdana", 16, 0x20, 0, 400);
CFont g_FontDialogs("MS Sans Serif", 12, 0x20, 0, 400);
CFont g_FontStatisticsTitle("Verdana", 20, 0x20, 0, 400);
CFont g_FontStatistics1("Verdana", 15, 0x20, 0, 400);
CFont g_FontStatistics2("Verdana", 15, 0x20, 0, 400);
// Bold with weight 400, so the constructor asks for weight 700.
CFont g_FontScoreboard("Courier New", 16, 0x30, CFont::kBold, 400);
CFont g_FontControls("Verdana", 14, 0x20, CFont::kItalic, 400);
CFont g_FontList("Verdana", 15, 0x20, CFont::kItalic, 400);

CPen::CPen(int style, int width, platform::COLORREF color) {
  m_handle = platform::CreatePen(style, width, color);
}

CBrush::CBrush(std::uint32_t style, platform::COLORREF color, std::uintptr_t hatch) {
  const platform::LogBrush log{style, color, hatch};
  m_handle = platform::CreateBrushIndirect(&log);
}

CFont::CFont(const char* face, std::int32_t height, std::uint8_t pitchAndFamily, std::uint32_t style,
             std::int32_t weight) {
  platform::LogFont log;  // zeroed: default width, character set 0, default precision and quality
  log.height = height;
  log.weight = (style & kBold) != 0 && weight == 400 ? 700 : weight;
  log.italic = (style & kItalic) != 0 ? 1 : 0;
  log.underline = (style & kUnderline) != 0 ? 1 : 0;
  log.pitchAndFamily = pitchAndFamily;
  // Copies at most one byte less than the field holds, so the zeroed last byte still ends a long
  // name.
  if (face != nullptr) std::strncpy(log.faceName, face, sizeof(log.faceName) - 1);
  m_handle = platform::CreateFontIndirectA(&log);
}

CBitmap::CBitmap(CLibrary& library, const char* name) {
  m_handle = LoadBitmapResource(library, name);
  // Without a handle the size stays 0 x 0.
  if (m_handle != nullptr) {
    m_width = m_handle->m_width;
    m_height = m_handle->m_height;
  }
}

// The caller owns the returned handle and must delete it: CBitmap leaves that to its base
// destructor, CBitmapSurface::LoadWindowsBitmap calls DeleteObject itself.
platform::HBITMAP LoadBitmapResource(CLibrary& library, const char* name) {
  if (library.m_instance == nullptr || name == nullptr) return nullptr;
  std::span<const std::uint8_t> data;
  if (!library.m_instance->FindData(platform::kRtBitmap, name, &data)) return nullptr;
  return platform::CreateBitmapFromDib(data.data(), data.size());
}
