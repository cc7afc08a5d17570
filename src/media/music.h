// The background music: one looping stream that follows currentMusic.
#pragma once

#include <string>

#include "media/media.h"

// What the music step found: SongAltered when a song's file arrived after
// start-up (the browser fetches songs when they are played) and is not the
// shipped one, which the game refuses as it refuses an altered asset folder.
enum class MusicCheck { Fine, SongAltered };

// Opens and starts the default song of the asset folder, whose songs the
// player plays from then on.
void StartDefaultMusic(MusicPlayer& music, const std::string& folder);
// Where the equipped song comes after start-up, asks for it once the save is
// loaded and waits for it, at most `seconds`, so that the first frame plays
// it; one that could not be fetched leaves the first frame silent. Nothing
// where every song ships with the game.
MusicCheck FetchEquippedSong(MusicPlayer& music, const std::vector<ShopItem>& shopItems,
                             const std::string& currentMusic, double seconds);
// Once per frame: feed the stream, apply the sound toggle, switch songs when
// currentMusic names another file (only a catalogue song is ever opened). A
// song whose file has not arrived yet is opened, from its beginning, in the
// first music step after it arrives; until then the music is silent.
MusicCheck UpdateMusic(MusicPlayer& music, const std::vector<ShopItem>& shopItems,
                       const std::string& currentMusic, bool soundEnabled);
void StopMusic(MusicPlayer& music);
