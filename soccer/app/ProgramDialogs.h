#pragma once
// The dialog templates of the program's own module: the loading notice (112),
// the missing-files dialog (115) and the unused "Spielstart wird
// vorbereitet..." notice (125), built in code in the classic DLGTEMPLATE
// layout and registered as RT_DIALOG resources.
#include <cstdint>
#include <vector>

inline constexpr std::uint16_t kLoadingNoticeDialog = 112;
inline constexpr std::uint16_t kMissingFilesDialog = 115;
inline constexpr std::uint16_t kPreparingNoticeDialog = 125;
// The loading notice's progress bar and the missing-files list view.
inline constexpr int kLoadingProgressId = 1000;
inline constexpr int kMissingFilesListId = 1002;

std::vector<std::uint8_t> LoadingNoticeTemplate();
std::vector<std::uint8_t> MissingFilesTemplate();
std::vector<std::uint8_t> PreparingNoticeTemplate();

// Registers the three templates with the program's module; calling it again
// is harmless. The front door calls it once before the game starts.
void RegisterProgramDialogs();
