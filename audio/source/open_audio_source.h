#pragma once
// Opens an audio file by probing its contents with each reader in a fixed
// order; the file name's extension plays no part.
#include <memory>
#include <string>

#include "audio/source/audio_source.h"

// The first source whose reader accepts the file, or null when none does.
// Each refused attempt is destroyed before the next one is made.
std::unique_ptr<AudioSource> open_audio_source(const std::u16string& path);
