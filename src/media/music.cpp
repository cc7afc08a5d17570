#include "media/music.h"

void StartDefaultMusic(RuntimeState& rt) {
    rt.musicPath = AssetPath(kDefaultMusic);
    rt.lastMusicFile = kDefaultMusic;
    rt.musicStream = LoadMusicStream(rt.musicPath.c_str());
    PlayMusicStream(rt.musicStream);
}

void UpdateMusic(const GameState& state, RuntimeState& rt) {
    UpdateMusicStream(rt.musicStream);
    SetMusicVolume(rt.musicStream, rt.soundEnabled ? 1.0f : 0.0f);
    if (rt.soundEnabled) {
        if (!IsMusicStreamPlaying(rt.musicStream)) ResumeMusicStream(rt.musicStream);
    } else if (IsMusicStreamPlaying(rt.musicStream)) {
        PauseMusicStream(rt.musicStream);
    }
    if (state.currentMusic == rt.lastMusicFile) return;

    StopMusicStream(rt.musicStream);
    UnloadMusicStream(rt.musicStream);
    rt.musicStream = Music{};
    rt.musicPath.clear();
    // A name from the save is only a key: a file that is not one of the
    // catalogue's songs is never opened, and the silence is not retried.
    if (IsCatalogueSong(state.shopItems, state.currentMusic)) {
        rt.musicPath = AssetPath(state.currentMusic);
        rt.musicStream = LoadMusicStream(rt.musicPath.c_str());
        PlayMusicStream(rt.musicStream);
    }
    rt.lastMusicFile = state.currentMusic;
}

void StopMusic(RuntimeState& rt) {
    UnloadMusicStream(rt.musicStream);
    rt.musicStream = Music{};
}
