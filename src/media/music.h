// The background music: one looping stream that follows currentMusic.
#pragma once

#include <string>

#include "media/media.h"

// Opens and starts the default song.
void StartDefaultMusic(MusicPlayer& music);
// Once per frame: feed the stream, apply the sound toggle, switch songs when
// currentMusic names another file (only a catalogue song is ever opened).
void UpdateMusic(MusicPlayer& music, const std::vector<ShopItem>& shopItems,
                 const std::string& currentMusic, bool soundEnabled);
void StopMusic(MusicPlayer& music);
