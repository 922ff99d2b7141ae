/*
 * Turns the bytes of a dialog template, classic or extended, into a DialogTemplate. A
 * bounds-checked cursor hands out little-endian values in order, and the parser stops with a
 * reason at the first read that fails. The fields have no offsets of their own: each read starts
 * where the previous one ended, so the order of the reads is the format. Class names given by
 * number or in mixed case are brought to one lower-case spelling on the way.
 */
#include "platform/window/DialogTemplate.h"

#include "platform/base/Text.h"

namespace platform {
namespace {

// Cursor over bytes it does not own. `m_pos` never passes the end, so `m_bytes.size() - m_pos`
// cannot wrap below zero; every new read must keep that rule.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

  bool Word(std::uint16_t& value) {
    if (m_bytes.size() - m_pos < 2) return false;
    value = static_cast<std::uint16_t>(m_bytes[m_pos] | (m_bytes[m_pos + 1] << 8));
    m_pos += 2;
    return true;
  }
  // Reinterprets the word as signed, so 0xFFFF becomes -1; positions may be negative.
  bool Short(std::int16_t& value) {
    std::uint16_t w = 0;
    if (!Word(w)) return false;
    value = static_cast<std::int16_t>(w);
    return true;
  }
  // The low word comes first. When only the second word is short, the first stays consumed, so
  // callers give up after a failure.
  bool Dword(std::uint32_t& value) {
    std::uint16_t low = 0, high = 0;
    if (!Word(low) || !Word(high)) return false;
    value = low | (std::uint32_t{high} << 16);
    return true;
  }
  bool Byte(std::uint8_t& value) {
    if (m_pos >= m_bytes.size()) return false;
    value = m_bytes[m_pos++];
    return true;
  }
  // A zero-terminated UTF-16 text, as UTF-8.
  bool String(std::string& out) {
    out.clear();
    for (;;) {
      std::uint16_t unit = 0;
      if (!Word(unit)) return false;
      if (unit == 0) return true;
      char32_t c = unit;
      if (unit >= 0xD800 && unit <= 0xDBFF) {
        std::uint16_t low = 0;
        if (!Word(low)) return false;
        // Joins a surrogate pair: 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        c = (low >= 0xDC00 && low <= 0xDFFF) ? 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00) : 0xFFFD;
      } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
        c = 0xFFFD;
      }
      AppendUtf8(out, c);  // an unpaired surrogate is already U+FFFD
    }
  }
  // A text or, after 0xFFFF, a number.
  bool TextOrOrdinal(std::string& text, std::uint16_t& ordinal) {
    ordinal = 0;
    text.clear();
    if (m_bytes.size() - m_pos < 2) return false;
    // Looks at the first word without consuming it, because in a text it is already the first
    // character, or the terminator of an empty one.
    const std::uint16_t first = static_cast<std::uint16_t>(m_bytes[m_pos] | (m_bytes[m_pos + 1] << 8));
    if (first == 0xFFFF) {
      m_pos += 2;
      return Word(ordinal);
    }
    return String(text);
  }
  // Rounds up to a multiple of four, counted from the start of the template: 30 becomes 32, and 32
  // stays.
  bool AlignDword() {
    const std::size_t aligned = (m_pos + 3) & ~std::size_t{3};
    if (aligned > m_bytes.size()) {
      // The last item may end short of the alignment; nothing follows it.
      m_pos = m_bytes.size();
      return true;
    }
    m_pos = aligned;
    return true;
  }
  bool Bytes(std::size_t count, std::vector<std::uint8_t>& out) {
    if (m_bytes.size() - m_pos < count) return false;
    out.assign(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_pos),
               m_bytes.begin() + static_cast<std::ptrdiff_t>(m_pos + count));
    m_pos += count;
    return true;
  }
  std::size_t Remaining() const { return m_bytes.size() - m_pos; }

 private:
  std::span<const std::uint8_t> m_bytes;
  std::size_t m_pos = 0;
};

// Numbers outside the six known classes become a text such as "#134", so the control is kept.
std::string PredefinedClass(std::uint16_t atom) {
  switch (atom) {
    case 0x0080: return "button";
    case 0x0081: return "edit";
    case 0x0082: return "static";
    case 0x0083: return "listbox";
    case 0x0084: return "scrollbar";
    case 0x0085: return "combobox";
    default: return "#" + std::to_string(atom);
  }
}

// Changes ASCII letters only; the bytes of multi-byte UTF-8 characters pass through untouched.
std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

// `out` is reset first and filled along the way, so after a false return it may hold part of the
// template. `error` is written only on failure.
bool ParseDialogTemplate(std::span<const std::uint8_t> bytes, DialogTemplate& out, std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return false;
  };
  out = DialogTemplate{};
  Reader r(bytes);
  std::uint16_t version = 0, signature = 0;
  {
    // A second reader looks ahead, leaving `r` at the start: in the classic layout these same four
    // bytes are the style.
    Reader peek(bytes);
    if (!peek.Word(version) || !peek.Word(signature)) return fail("dialog template too short");
  }
  out.extended = version == 1 && signature == 0xFFFF;
  std::uint16_t count = 0;
  if (out.extended) {
    std::uint32_t helpId = 0;
    // The extended layout stores the extended style before the style, the classic one the other
    // way round.
    if (!r.Word(version) || !r.Word(signature) || !r.Dword(helpId) || !r.Dword(out.exStyle) || !r.Dword(out.style)) {
      return fail("dialog template header cut short");
    }
  } else if (!r.Dword(out.style) || !r.Dword(out.exStyle)) {
    return fail("dialog template header cut short");
  }
  if (!r.Word(count) || !r.Short(out.x) || !r.Short(out.y) || !r.Short(out.cx) || !r.Short(out.cy)) {
    return fail("dialog template header cut short");
  }
  if (count > kMaxDialogItems) return fail("dialog template has too many controls");
  std::uint16_t ordinal = 0;
  if (!r.TextOrOrdinal(out.menu, ordinal)) return fail("dialog menu name cut short");
  if (ordinal != 0) out.menu = "#" + std::to_string(ordinal);
  if (!r.TextOrOrdinal(out.className, ordinal)) return fail("dialog class name cut short");
  if (ordinal != 0) out.className = "#" + std::to_string(ordinal);
  if (!r.String(out.title)) return fail("dialog title cut short");
  // The font fields are present only with this style bit; reading them without it would swallow
  // the start of the first control.
  if ((out.style & DS_SETFONT) != 0) {
    if (!r.Word(out.pointSize)) return fail("dialog font cut short");
    if (out.extended) {
      std::uint8_t italic = 0, charset = 0;
      if (!r.Word(out.weight) || !r.Byte(italic) || !r.Byte(charset)) return fail("dialog font cut short");
      out.italic = italic != 0;
    }
    if (!r.String(out.typeface)) return fail("dialog font name cut short");
  }
  // Each item needs at least its fixed part; refuse counts the bytes cannot hold
  // before reserving room for them.
  const std::size_t minimumItem = out.extended ? 24 + 6 : 18 + 6;
  // A coarse test with three bytes of slack per control: ten classic controls are refused when
  // fewer than 210 bytes remain. The reads below still check each field.
  if (std::size_t{count} * minimumItem > r.Remaining() + 3 * std::size_t{count}) {
    return fail("dialog template ends before its controls");
  }
  out.items.reserve(count);
  for (std::uint16_t i = 0; i < count; ++i) {
    // Every control starts on a four-byte boundary, the first one included.
    r.AlignDword();
    DialogItemTemplate item;
    bool ok = true;
    if (out.extended) {
      std::uint32_t helpId = 0;
      ok = r.Dword(helpId) && r.Dword(item.exStyle) && r.Dword(item.style) && r.Short(item.x) && r.Short(item.y) &&
           r.Short(item.cx) && r.Short(item.cy) && r.Dword(item.id);
    } else {
      std::uint16_t id = 0;
      ok = r.Dword(item.style) && r.Dword(item.exStyle) && r.Short(item.x) && r.Short(item.y) && r.Short(item.cx) &&
           r.Short(item.cy) && r.Word(id);
      item.id = id;
    }
    if (!ok) return fail("dialog control cut short");
    if (!r.TextOrOrdinal(item.className, ordinal)) return fail("dialog control class cut short");
    item.className = ordinal != 0 ? PredefinedClass(ordinal) : Lower(item.className);
    if (!r.TextOrOrdinal(item.text, item.textOrdinal)) return fail("dialog control text cut short");
    std::uint16_t extra = 0;
    if (!r.Word(extra)) return fail("dialog control data cut short");
    if (extra != 0) {
      // The classic layout counts the size word itself in the creation data.
      const std::size_t dataBytes = out.extended ? extra : (extra >= 2 ? extra - 2u : 0u);
      if (!r.Bytes(dataBytes, item.creationData)) return fail("dialog control data cut short");
    }
    out.items.push_back(std::move(item));
  }
  return true;
}

}  // namespace platform
