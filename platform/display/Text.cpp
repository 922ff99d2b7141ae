// Fonts and text on the 8-bit surfaces: face names mapped onto installed
// fonts (fontconfig, else the fixed Debian paths), rendered by SDL2_ttf
// without anti-aliasing and written in the nearest palette colour.
#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <tuple>
#include <vector>

#include "platform/base/Text.h"
#include "platform/display/Gdi.h"

namespace platform {

// The opened face of a font (shared between fonts of the same file and size).
class FontFace {
 public:
  TTF_Font* m_font = nullptr;
  int m_height = 0;  // cell height in pixels
  std::string m_path;
};

namespace {

struct Family {
  const char* fontconfigName;
  const char* dir;
  const char* regular;
  const char* bold;
  const char* italic;
  const char* boldItalic;
};

const Family kDejaVuSans{"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/", "DejaVuSans.ttf",
                         "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                         "DejaVuSans-BoldOblique.ttf"};
const Family kDejaVuMono{"DejaVu Sans Mono", "/usr/share/fonts/truetype/dejavu/",
                         "DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf",
                         "DejaVuSansMono-Oblique.ttf", "DejaVuSansMono-BoldOblique.ttf"};
const Family kDejaVuSerif{"DejaVu Serif", "/usr/share/fonts/truetype/dejavu/", "DejaVuSerif.ttf",
                          "DejaVuSerif-Bold.ttf", "DejaVuSerif-Italic.ttf",
                          "DejaVuSerif-BoldItalic.ttf"};
const Family kLiberationSans{"Liberation Sans", "/usr/share/fonts/truetype/liberation2/",
                             "LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf",
                             "LiberationSans-Italic.ttf", "LiberationSans-BoldItalic.ttf"};
// Courier-style faces whose zero is plain: a small bold zero with a dot or a
// slash in it reads as an eight on the scoreboard.
const Family kNimbusMono{"Nimbus Mono PS", "/usr/share/fonts/opentype/urw-base35/", "NimbusMonoPS-Regular.otf",
                         "NimbusMonoPS-Bold.otf", "NimbusMonoPS-Italic.otf", "NimbusMonoPS-BoldItalic.otf"};
const Family kFreeMono{"FreeMono", "/usr/share/fonts/truetype/freefont/", "FreeMono.ttf", "FreeMonoBold.ttf",
                       "FreeMonoOblique.ttf", "FreeMonoBoldOblique.ttf"};
const Family kLiberationMono{"Liberation Mono", "/usr/share/fonts/truetype/liberation2/",
                             "LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf",
                             "LiberationMono-Italic.ttf", "LiberationMono-BoldItalic.ttf"};
const Family kLiberationSerif{"Liberation Serif", "/usr/share/fonts/truetype/liberation2/",
                              "LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf",
                              "LiberationSerif-Italic.ttf", "LiberationSerif-BoldItalic.ttf"};

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Asks fontconfig for `family` in the given weight and slant; the file only
// when the match really is of that family (fontconfig always answers with
// something).
bool EnsureFontconfig() {
  // Fontconfig keeps its configuration for the run; it is let go at exit so
  // that leak checkers see a clean end.
  static const bool ok = [] {
    if (!FcInit()) return false;
    std::atexit([] { FcFini(); });
    return true;
  }();
  return ok;
}

std::string FontconfigFile(const char* family, bool bold, bool italic) {
  if (!EnsureFontconfig()) return {};
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return {};
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string file;
  if (match != nullptr) {
    FcChar8* got = nullptr;
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &got) == FcResultMatch &&
        ::strcasecmp(reinterpret_cast<const char*>(got), family) == 0 &&
        FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
      file = reinterpret_cast<const char*>(path);
      const std::string lower = [&] {
        std::string s = file;
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
        return s;
      }();
      if (lower.size() < 4 || (lower.compare(lower.size() - 4, 4, ".ttf") != 0 &&
                               lower.compare(lower.size() - 4, 4, ".otf") != 0))
        file.clear();  // SDL_ttf opens TrueType and OpenType files
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return file;
}

std::string FamilyFile(const Family& f, bool bold, bool italic) {
  std::string file = FontconfigFile(f.fontconfigName, bold, italic);
  if (!file.empty() && FileExists(file)) return file;
  const char* name = bold ? (italic ? f.boldItalic : f.bold) : (italic ? f.italic : f.regular);
  std::string fixed = std::string(f.dir) + name;
  if (FileExists(fixed)) return fixed;
  // Older Debian releases keep the Liberation fonts in "liberation".
  if (std::strstr(f.dir, "liberation2") != nullptr) {
    fixed = std::string("/usr/share/fonts/truetype/liberation/") + name;
    if (FileExists(fixed)) return fixed;
  }
  return {};
}

// The families tried, best first, for a face name and its pitch and family.
std::vector<const Family*> Candidates(const char* face, std::uint8_t pitchAndFamily) {
  auto is = [face](const char* name) { return ::strcasecmp(face, name) == 0; };
  if (is("Verdana") || is("Tahoma") || is("Arial") || is("System") || is("MS Shell Dlg"))
    return {&kDejaVuSans, &kLiberationSans};
  if (is("MS Sans Serif") || is("Helvetica")) return {&kLiberationSans, &kDejaVuSans};
  if (is("Courier New") || is("Courier")) return {&kNimbusMono, &kFreeMono, &kLiberationMono, &kDejaVuMono};
  if (is("Fixedsys") || is("Terminal")) return {&kLiberationMono, &kDejaVuMono};
  if (is("Times New Roman") || is("MS Serif") || is("Times")) return {&kLiberationSerif, &kDejaVuSerif};
  if ((pitchAndFamily & 0x3) == FIXED_PITCH || (pitchAndFamily & 0xF0) == FF_MODERN)
    return {&kLiberationMono, &kDejaVuMono};
  if ((pitchAndFamily & 0xF0) == FF_ROMAN) return {&kLiberationSerif, &kDejaVuSerif};
  return {&kDejaVuSans, &kLiberationSans};
}

std::string ResolveFile(const LogFont& log, bool bold, bool italic) {
  // A face installed under its own name is used as it is.
  if (log.faceName[0] != '\0') {
    std::string own = FontconfigFile(log.faceName, bold, italic);
    if (!own.empty() && FileExists(own)) return own;
  }
  for (const Family* f : Candidates(log.faceName, log.pitchAndFamily)) {
    std::string file = FamilyFile(*f, bold, italic);
    if (!file.empty()) return file;
  }
  return {};
}

bool EnsureTtf() {
  static const bool ok = TTF_WasInit() != 0 || TTF_Init() == 0;
  return ok;
}

// Opened faces by file, point size and synthetic style; kept for the run.
std::map<std::tuple<std::string, int, int>, FontFace*>& Faces() {
  static auto* faces = new std::map<std::tuple<std::string, int, int>, FontFace*>();
  return *faces;
}

TTF_Font* OpenAt(const std::string& path, int size) {
  return TTF_OpenFont(path.c_str(), std::clamp(size, 1, 512));
}

FontFace* OpenFace(const std::string& path, int cellHeight, int emHeight, int style) {
  // GDI heights: positive is the cell (ascent + descent), negative the em.
  // For a cell height, the largest size whose cell is not taller is used.
  int size = emHeight;
  if (size <= 0) {
    auto heightAt = [&path](int points) {
      TTF_Font* probe = OpenAt(path, points);
      if (probe == nullptr) return -1;
      const int got = TTF_FontHeight(probe);
      TTF_CloseFont(probe);
      return got;
    };
    const int first = heightAt(cellHeight);
    if (first <= 0) return nullptr;
    size = std::max(1, static_cast<int>(static_cast<long>(cellHeight) * cellHeight / first));
    int got = heightAt(size);
    while (got > cellHeight && size > 1) got = heightAt(--size);
    for (int step = 0; step < 8; ++step) {
      const int next = heightAt(size + 1);
      if (next <= 0 || next > cellHeight) break;
      ++size;
    }
  }
  size = std::clamp(size, 1, 512);
  auto key = std::make_tuple(path, size, style);
  auto& faces = Faces();
  if (auto it = faces.find(key); it != faces.end()) return it->second;
  TTF_Font* font = OpenAt(path, size);
  if (font == nullptr) return nullptr;
  TTF_SetFontStyle(font, style);
  TTF_SetFontHinting(font, TTF_HINTING_MONO);
  TTF_SetFontKerning(font, 0);
  auto* face = new FontFace();
  face->m_font = font;
  face->m_height = TTF_FontHeight(font);
  face->m_path = path;
  faces.emplace(key, face);
  return face;
}

FontFace* ResolveFaceUncached(const LogFont& log);

// Fonts are cheap to create and delete (the player label makes one per
// frame): what a LOGFONT resolves to is remembered, so only the first font of
// a kind asks fontconfig and opens files.
FontFace* ResolveFace(const LogFont& log) {
  std::string key(log.faceName, strnlen(log.faceName, sizeof(log.faceName)));
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
  key += '|' + std::to_string(log.height) + '|' + std::to_string(log.weight >= FW_SEMIBOLD) + '|' +
         std::to_string(log.italic != 0) + std::to_string(log.underline != 0) +
         std::to_string(log.strikeOut != 0) + '|' + std::to_string(log.pitchAndFamily);
  static auto* resolved = new std::map<std::string, FontFace*>();
  if (auto it = resolved->find(key); it != resolved->end()) return it->second;
  FontFace* face = ResolveFaceUncached(log);
  resolved->emplace(std::move(key), face);
  return face;
}

FontFace* ResolveFaceUncached(const LogFont& log) {
  if (!EnsureTtf()) return nullptr;
  const bool bold = log.weight >= FW_SEMIBOLD;
  const bool italic = log.italic != 0;
  const std::string path = ResolveFile(log, bold, italic);
  if (path.empty()) return nullptr;
  int style = 0;
  // Faces without a bold or italic file of their own get SDL_ttf's synthetic style.
  const std::string regular = ResolveFile(log, false, false);
  if (bold && path == regular) style |= TTF_STYLE_BOLD;
  if (italic && path == regular) style |= TTF_STYLE_ITALIC;
  if (log.underline != 0) style |= TTF_STYLE_UNDERLINE;
  if (log.strikeOut != 0) style |= TTF_STYLE_STRIKETHROUGH;
  const int height = log.height == 0 ? 16 : log.height;
  return height > 0 ? OpenFace(path, std::min(height, 512), 0, style)
                    : OpenFace(path, 0, std::min(-height, 512), style);
}

std::string EncodeUtf8(const std::u32string& text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) AppendUtf8(out, c);
  return out;
}

std::size_t TextLength(const char* text, int count) {
  if (text == nullptr) return 0;
  // A count never reaches past the text's terminating zero: callers cut
  // texts with it ("at most 5 characters"), they do not pass binary data.
  if (count >= 0) return strnlen(text, static_cast<std::size_t>(count));
  return std::strlen(text);
}

// Pixel width of a text in a face (0 for an empty text).
int Measure(FontFace* face, const std::u32string& text) {
  if (face == nullptr || text.empty()) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(face->m_font, EncodeUtf8(text).c_str(), &w, &h) != 0) return 0;
  return w;
}

// Draws one line with its cell's top left corner at (x, y), clipped to `clip`.
void DrawLine(HDC dc, FontFace* face, const std::u32string& text, std::int64_t x, std::int64_t y,
              Rect clip) {
  Surface* s = dc->TargetSurface();
  if (s == nullptr || face == nullptr || text.empty()) return;
  clip.left = std::max(clip.left, 0);
  clip.top = std::max(clip.top, 0);
  clip.right = std::min<std::int64_t>(clip.right, s->Width());
  clip.bottom = std::min<std::int64_t>(clip.bottom, s->Height());
  if (clip.left >= clip.right || clip.top >= clip.bottom) return;
  const std::string utf8 = EncodeUtf8(text);
  if (dc->m_bkMode == OPAQUE) {
    int w = 0, h = 0;
    TTF_SizeUTF8(face->m_font, utf8.c_str(), &w, &h);
    const std::uint8_t bk = dc->IndexOf(dc->m_bkColor);
    const std::int64_t l = std::max<std::int64_t>(x, clip.left);
    const std::int64_t r = std::min<std::int64_t>(x + w, clip.right);
    const std::int64_t t = std::max<std::int64_t>(y, clip.top);
    const std::int64_t b = std::min<std::int64_t>(y + face->m_height, clip.bottom);
    for (std::int64_t row = t; row < b && l < r; ++row)
      std::memset(s->Pixels() + row * s->Pitch() + l, bk, static_cast<std::size_t>(r - l));
  }
  SDL_Color white{255, 255, 255, 255};
  SDL_Surface* glyphs = TTF_RenderUTF8_Solid(face->m_font, utf8.c_str(), white);
  if (glyphs == nullptr) return;
  const std::uint8_t ink = dc->IndexOf(dc->m_textColor);
  if (SDL_LockSurface(glyphs) == 0) {
    const auto* pixels = static_cast<const std::uint8_t*>(glyphs->pixels);
    for (int gy = 0; gy < glyphs->h; ++gy) {
      const std::int64_t ty = y + gy;
      if (ty < clip.top || ty >= clip.bottom) continue;
      const std::uint8_t* from = pixels + static_cast<std::ptrdiff_t>(gy) * glyphs->pitch;
      std::uint8_t* to = s->Pixels() + ty * s->Pitch();
      for (int gx = 0; gx < glyphs->w; ++gx) {
        const std::int64_t tx = x + gx;
        if (tx >= clip.left && tx < clip.right && from[gx] != 0) to[tx] = ink;
      }
    }
    SDL_UnlockSurface(glyphs);
  }
  SDL_FreeSurface(glyphs);
}

Rect WholeSurface(HDC dc) {
  Surface* s = dc->TargetSurface();
  if (s == nullptr) return {};
  return {0, 0, static_cast<std::int32_t>(s->Width()), static_cast<std::int32_t>(s->Height())};
}

// Splits a text into the lines DrawText shows.
std::vector<std::u32string> LayOut(FontFace* face, std::u32string text, std::uint32_t format,
                                   int width) {
  if ((format & DT_NOPREFIX) == 0) {
    // "&x" underlines x in Windows; here the marker is dropped, "&&" is "&".
    std::u32string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == U'&' && i + 1 < text.size()) ++i;
      else if (text[i] == U'&') continue;
      plain += text[i];
    }
    text.swap(plain);
  }
  if ((format & DT_EXPANDTABS) != 0) {
    std::u32string expanded;
    for (char32_t c : text) {
      if (c == U'\t') expanded.append(8 - expanded.size() % 8, U' ');
      else expanded += c;
    }
    text.swap(expanded);
  }
  std::vector<std::u32string> lines;
  if ((format & DT_SINGLELINE) != 0) {
    for (char32_t& c : text)
      if (c == U'\r' || c == U'\n') c = U' ';
    lines.push_back(text);
    return lines;
  }
  std::u32string current;
  auto flush = [&] {
    lines.push_back(current);
    current.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == U'\r') {
      if (i + 1 < text.size() && text[i + 1] == U'\n') ++i;
      flush();
    } else if (c == U'\n') {
      flush();
    } else {
      current += c;
    }
  }
  flush();
  if ((format & DT_WORDBREAK) == 0) return lines;
  // Word wrap: break at spaces so that each line fits the width; a single
  // word longer than the width stays whole on its own line.
  std::vector<std::u32string> wrapped;
  for (const std::u32string& line : lines) {
    std::u32string out;
    std::size_t i = 0;
    bool any = false;
    while (i < line.size()) {
      std::size_t end = line.find(U' ', i);
      if (end == std::u32string::npos) end = line.size();
      const std::u32string word = line.substr(i, end - i);
      std::u32string candidate = out.empty() ? word : out + U" " + word;
      if (!out.empty() && Measure(face, candidate) > width) {
        wrapped.push_back(out);
        out = word;
      } else {
        out = candidate;
      }
      any = true;
      i = end + 1;
    }
    if (!any || !out.empty()) wrapped.push_back(out);
  }
  return wrapped;
}

}  // namespace

FontFace* Font::Face() const {
  if (!m_resolved) {
    m_resolved = true;
    m_face = ResolveFace(m_log);
  }
  return m_face;
}

std::string Font::FilePath() const {
  FontFace* face = Face();
  return face != nullptr ? face->m_path : std::string();
}

std::u32string DecodeText(const char* text, std::size_t length) {
  std::u32string out;
  if (text == nullptr) return out;
  const std::string_view bytes(text, length);
  out.reserve(length);
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    char32_t c;
    if (NextUtf8(bytes, &pos, &c)) {
      out += c;
      continue;
    }
    // A multi-byte character cut off by the count is dropped rather than
    // read past; anything else malformed means the text is Windows-1252.
    const auto lead = static_cast<unsigned char>(bytes[pos]);
    const std::size_t need = lead >= 0xF0 && lead <= 0xF4 ? 3 : lead >= 0xE0 && lead <= 0xEF ? 2 : lead >= 0xC2 && lead <= 0xDF ? 1 : 0;
    bool cut = need > 0 && bytes.size() - pos - 1 < need;
    for (std::size_t k = pos + 1; cut && k < bytes.size(); ++k) cut = (static_cast<unsigned char>(bytes[k]) & 0xC0) == 0x80;
    if (cut) break;
    out.clear();
    for (char b : bytes) out += Windows1252ToUnicode(static_cast<std::uint8_t>(b));
    break;
  }
  return out;
}

bool TextOutA(HDC dc, int x, int y, const char* text, int count) {
  if (dc == nullptr || (text == nullptr && count != 0)) return false;
  const std::u32string decoded = DecodeText(text, TextLength(text, count));
  FontFace* face = dc->m_font != nullptr ? dc->m_font->Face() : nullptr;
  if (face == nullptr) return false;
  DrawLine(dc, face, decoded, x, y, WholeSurface(dc));
  return true;
}

bool GetTextExtentPoint32A(HDC dc, const char* text, int count, Size* size) {
  if (dc == nullptr || size == nullptr || (text == nullptr && count != 0)) return false;
  FontFace* face = dc->m_font != nullptr ? dc->m_font->Face() : nullptr;
  if (face == nullptr) return false;
  size->cx = Measure(face, DecodeText(text, TextLength(text, count)));
  size->cy = face->m_height;
  return true;
}

int DrawTextA(HDC dc, const char* text, int count, Rect* rect, std::uint32_t format) {
  if (dc == nullptr || rect == nullptr || (text == nullptr && count != 0)) return 0;
  FontFace* face = dc->m_font != nullptr ? dc->m_font->Face() : nullptr;
  if (face == nullptr) return 0;
  const int width = rect->right - rect->left;
  const std::vector<std::u32string> lines =
      LayOut(face, DecodeText(text, TextLength(text, count)), format, width);
  const int lineHeight = face->m_height;
  const int total = lineHeight * static_cast<int>(lines.size());
  if ((format & DT_CALCRECT) != 0) {
    int widest = 0;
    for (const auto& line : lines) widest = std::max(widest, Measure(face, line));
    if ((format & DT_WORDBREAK) == 0 || widest > width) rect->right = rect->left + widest;
    rect->bottom = rect->top + total;
    return total;
  }
  std::int64_t y = rect->top;
  if ((format & DT_SINGLELINE) != 0) {
    if ((format & DT_VCENTER) != 0) y = rect->top + (static_cast<std::int64_t>(rect->bottom) - rect->top - lineHeight) / 2;
    else if ((format & DT_BOTTOM) != 0) y = static_cast<std::int64_t>(rect->bottom) - lineHeight;
  }
  const Rect clip = (format & DT_NOCLIP) != 0 ? WholeSurface(dc) : *rect;
  const std::int64_t firstY = y;
  for (const auto& line : lines) {
    const int w = Measure(face, line);
    std::int64_t x = rect->left;
    if ((format & DT_CENTER) != 0) x = rect->left + (static_cast<std::int64_t>(width) - w) / 2;
    else if ((format & DT_RIGHT) != 0) x = static_cast<std::int64_t>(rect->right) - w;
    DrawLine(dc, face, line, x, y, clip);
    y += lineHeight;
  }
  if ((format & (DT_VCENTER | DT_BOTTOM)) != 0 && (format & DT_SINGLELINE) != 0)
    return static_cast<int>(firstY + lineHeight - rect->top);
  return total;
}

}  // namespace platform
