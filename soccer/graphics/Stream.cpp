/*
 * Reads bytes from a library resource or a file, and inflates zlib data drawn from another stream.
 * CStream serves memory when m_data is set and the file handle otherwise; opening either closes
 * the former source. CZlibStream borrows its source, which must outlive the attachment.
 */
#include "soccer/graphics/Stream.h"

#include <climits>
#include <cstring>

#include "platform/base/FileIo.h"
#include "soccer/app/Module.h"

namespace {

// Keeps the count within what a signed result can hold, because negative results mean errors.
std::uint32_t ClampCount(std::uint32_t count) { return count > INT32_MAX ? INT32_MAX : count; }

}  // namespace

CStream::~CStream() { CStream::Close(); }

bool CStream::OpenResource(const CModule* library, const platform::ResourceId& name) {
  Close();
  if (library == nullptr || library->m_instance == nullptr) return false;
  const platform::Resource* resource = library->m_instance->Find(platform::kRtRcData, name);
  if (resource == nullptr) return false;
  m_data = resource->data.data();
  m_remaining = static_cast<std::uint32_t>(resource->data.size());
  // A resource without data counts as not opened.
  return m_data != nullptr;
}

bool CStream::OpenFile(const char* fileName) {
  Close();
  m_file = platform::OpenFileForReading(fileName != nullptr ? fileName : "");
  return m_file != platform::kNoFile;
}

void CStream::Close() {
  m_data = nullptr;
  m_remaining = 0;
  if (m_file != platform::kNoFile) {
    platform::CloseFileHandle(m_file);
    m_file = platform::kNoFile;
  }
}

std::int32_t CStream::Read(void* buffer, std::uint32_t count) {
  count = ClampCount(count);
  if (m_data != nullptr) {
    // With 10 bytes left, a request for 24 returns 10 and the next one returns 0; m_data stays set
    // at the end, so that is not mistaken for a closed stream.
    const std::uint32_t n = count < m_remaining ? count : m_remaining;
    if (buffer != nullptr && n != 0) std::memcpy(buffer, m_data, n);
    m_data += n;
    m_remaining -= n;
    return static_cast<std::int32_t>(n);
  }
  if (m_file == platform::kNoFile) return -1;
  if (buffer == nullptr) return platform::SkipFileBytes(m_file, count);
  return platform::ReadFileBytes(m_file, buffer, count);
}

CZlibStream::CZlibStream() : m_inputBuffer(new std::uint8_t[kInputBufferSize]) {}

CZlibStream::~CZlibStream() {
  // Ends the inflater of a stream still attached (the base destructor would
  // only run CStream::Close).
  CZlibStream::Close();
}

bool CZlibStream::OpenResource(const CModule*, const platform::ResourceId&) { return false; }

bool CZlibStream::OpenFile(const char*) { return false; }

void CZlibStream::Close() {
  if (m_source != nullptr) {
    if (m_inflating) inflateEnd(&m_zstream);
    m_source = nullptr;
  }
}

// A null source is accepted and returns true, but Read then gives -2.
bool CZlibStream::Attach(CStream* source, bool inflating) {
  Close();
  m_source = source;
  m_inflating = inflating;
  if (!inflating || source == nullptr) return true;
  m_zstream = z_stream{};
  m_zstream.next_in = m_inputBuffer.get();
  m_zstream.avail_in = 0;
  if (inflateInit(&m_zstream) != Z_OK) {
    // Close would otherwise call inflateEnd on a stream that never started.
    m_inflating = false;  // nothing to end
    Close();
    return false;
  }
  return true;
}

// Inflating refills the input buffer in blocks of up to 32768 bytes, so the source may end up well
// past the compressed data and cannot be read on from there. An error result is returned even when
// some bytes have already been written to the buffer.
std::int32_t CZlibStream::Read(void* buffer, std::uint32_t count) {
  if (m_source == nullptr) return -2;
  if (!m_inflating) return m_source->Read(buffer, count);
  count = ClampCount(count);
  if (count == 0) return 0;
  // Inflating needs somewhere to put the bytes, even when they are skipped.
  std::uint8_t scratch[4096];
  std::uint32_t produced = 0;
  while (produced < count) {
    std::uint32_t want = count - produced;
    std::uint8_t* out;
    if (buffer != nullptr) {
      out = static_cast<std::uint8_t*>(buffer) + produced;
    } else {
      out = scratch;
      // Skipping 10000 bytes takes three rounds: 4096, 4096 and 1808.
      if (want > sizeof scratch) want = sizeof scratch;
    }
    m_zstream.next_out = out;
    m_zstream.avail_out = want;
    bool ended = false;
    while (m_zstream.avail_out != 0) {
      if (m_zstream.avail_in == 0) {
        const std::int32_t n = m_source->Read(m_inputBuffer.get(), kInputBufferSize);
        if (n < 0) return n;
        // Input that stops early ends the read with a short count, not with -3.
        if (n == 0) {
          ended = true;
          break;
        }
        m_zstream.next_in = m_inputBuffer.get();
        m_zstream.avail_in = static_cast<uInt>(n);
      }
      const int result = inflate(&m_zstream, Z_NO_FLUSH);
      if (result == Z_STREAM_END) {
        ended = true;
        break;
      }
      if (result != Z_OK) return -3;
    }
    // Counts what inflate really wrote: 640 wanted with 140 still free adds 500.
    produced += want - m_zstream.avail_out;
    if (ended) break;
  }
  return static_cast<std::int32_t>(produced);
}
