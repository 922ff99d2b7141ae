/* The shortcut library, shipped as KorvalenRM.DLL: the path of a special
 * folder of the user's desktop, and shell links (stored as freedesktop
 * desktop entries: the link "X.lnk" is the entry "X.desktop"). Both return a
 * COM result code: 0 on success, negative on failure. C linkage. */
#ifndef KORVALEN_SHORTCUT_KORVALENRM_H
#define KORVALEN_SHORTCUT_KORVALENRM_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The size of the buffer GetSpecialFolder writes into (MAX_PATH). */
#define KORVALENRM_MAX_PATH 260

/* Writes the path of `folder` (a CSIDL number: 16 the desktop folder, 2 the
 * Programs folder of the menus, made when it is missing) into `path`, which
 * holds KORVALENRM_MAX_PATH bytes. E_INVALIDARG (0x80070057) for a folder
 * without a file-system path; a failure result, with an empty string written,
 * when there is no such folder or its path does not fit. `owner` is not used. */
int32_t GetSpecialFolder(void* owner, int folder, char* path);

/* Creates or replaces the link `linkName` in `folder` (a CSIDL number, or -1
 * when `linkName` is the full path of the link) to the program `target`,
 * started in the target's folder. The result of the first step that failed,
 * or 0. `owner` is not used. */
int32_t CreateLink(void* owner, const char* linkName, const char* target, int folder);

#ifdef __cplusplus
}
#endif

#endif
