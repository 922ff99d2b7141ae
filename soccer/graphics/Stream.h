#pragma once
// Byte streams over a resource of a library or over a file, and a stream that
// inflates zlib data read from another stream. The picture and animation
// readers read a header plainly and then the rest, compressed or not, through
// a CZlibStream attached to the same stream.
#include <zlib.h>

#include <cstdint>
#include <memory>

#include "platform/pe/ResourceModule.h"

class CModule;

class CStream {
 public:
  CStream() = default;
  CStream(const CStream&) = delete;
  CStream& operator=(const CStream&) = delete;
  // As Close.
  virtual ~CStream();

  // Opens the RT_RCDATA resource `name` ("RUN.AX2", "#127" or a number) of
  // the library; false when the library is not loaded or has no such
  // resource. The bytes are read in place.
  virtual bool OpenResource(const CModule* library, const platform::ResourceId& name);
  // Opens a file for reading: a relative name is looked up in the data
  // folder without regard to case. A null name opens the empty name (fails).
  virtual bool OpenFile(const char* fileName);
  virtual void Close();
  // Reads up to count bytes into buffer, or skips them when buffer is null.
  // Returns the number of bytes read or skipped (fewer at the end, 0 there),
  // -1 when nothing is open or the file cannot be read. Counts above
  // INT32_MAX are read as INT32_MAX.
  virtual std::int32_t Read(void* buffer, std::uint32_t count);

  // Bytes of the resource not yet read (resource mode).
  std::uint32_t Remaining() const { return m_remaining; }
  bool IsOpen() const { return m_data != nullptr || m_file != -1; }

 protected:
  std::int32_t m_file = -1;
  const std::uint8_t* m_data = nullptr;
  std::uint32_t m_remaining = 0;
};

class CZlibStream : public CStream {
 public:
  static constexpr std::uint32_t kInputBufferSize = 32768;

  CZlibStream();
  ~CZlibStream() override;

  // A zlib stream opens nothing itself; it reads from an attached stream.
  bool OpenResource(const CModule* library, const platform::ResourceId& name) override;
  bool OpenFile(const char* fileName) override;
  // Detaches the source (ending the inflater when inflating).
  void Close() override;
  // Reads up to count bytes: passed through from the source, or inflated.
  // -2 without a source, -3 for corrupt compressed data, a negative result of
  // the source as it is; else the bytes produced (fewer at the end).
  std::int32_t Read(void* buffer, std::uint32_t count) override;
  // Attaches a source (not owned). With inflating set its bytes are a zlib
  // stream (RFC 1950) to inflate; otherwise they are passed through. False
  // when the inflater cannot start.
  virtual bool Attach(CStream* source, bool inflating);

 protected:
  CStream* m_source = nullptr;
  bool m_inflating = false;
  std::unique_ptr<std::uint8_t[]> m_inputBuffer;
  z_stream m_zstream{};
};
