// The background music: one looping stream that follows currentMusic.
#pragma once

#include "state/state.h"

// Opens and starts the default song.
void StartDefaultMusic(RuntimeState& rt);
// Once per frame: feed the stream, apply the sound toggle, switch songs.
void UpdateMusic(const GameState& state, RuntimeState& rt);
void StopMusic(RuntimeState& rt);
