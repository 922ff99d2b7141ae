#pragma once
// The setup library: plays the installation program's sounds.

extern "C" {

// Plays the sound `name` ("DIALOG1.WAV", "DIALOG2.WAV", "DIALOG3.WAV",
// "HOVERSEL.WAV"; without regard to case) and returns at once: non-zero when
// it plays. A new call replaces a sound that still plays; a null name stops
// it (and succeeds); an unknown name plays nothing, not even a default sound,
// and returns 0.
__attribute__((visibility("default"))) int setupPlaySound(const char* name);
}
