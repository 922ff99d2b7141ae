#pragma once
// The result codes of the shell services: HRESULTs for the folder and link
// calls, Win32 error numbers for the delete operation, both made from the
// errno of the POSIX call that failed.
#include <cstdint>

#include "platform/base/HResult.h"

namespace platform {

// Win32 error numbers the shell services answer with.
constexpr std::uint32_t ERROR_SUCCESS = 0;
constexpr std::uint32_t ERROR_FILE_NOT_FOUND = 2;
constexpr std::uint32_t ERROR_PATH_NOT_FOUND = 3;
constexpr std::uint32_t ERROR_ACCESS_DENIED = 5;
constexpr std::uint32_t ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr std::uint32_t ERROR_NOT_SAME_DEVICE = 17;
constexpr std::uint32_t ERROR_WRITE_FAULT = 29;
constexpr std::uint32_t ERROR_GEN_FAILURE = 31;
constexpr std::uint32_t ERROR_DISK_FULL = 112;
constexpr std::uint32_t ERROR_INSUFFICIENT_BUFFER = 122;
constexpr std::uint32_t ERROR_DIR_NOT_EMPTY = 145;
constexpr std::uint32_t ERROR_ALREADY_EXISTS = 183;
constexpr std::uint32_t ERROR_FILENAME_EXCED_RANGE = 206;
constexpr std::uint32_t ERROR_CANCELLED = 1223;

constexpr HRESULT HResultFromWin32(std::uint32_t error) {
  return error == 0 ? S_OK : static_cast<HRESULT>((error & 0xFFFFu) | 0x80070000u);
}

constexpr HRESULT E_ACCESSDENIED = HResultFromWin32(ERROR_ACCESS_DENIED);

// The Win32 error of an errno value (ERROR_GEN_FAILURE for those without one).
std::uint32_t Win32ErrorFromErrno(int error);
inline HRESULT HResultFromErrno(int error) { return HResultFromWin32(Win32ErrorFromErrno(error)); }

}  // namespace platform
