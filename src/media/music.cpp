#include "media/music.h"

#include "media/assets.h"

void StartDefaultMusic(MusicPlayer& music) {
    music.path = AssetPath(kDefaultMusic);
    music.lastFile = kDefaultMusic;
    music.stream = IsAssetFile(music.path) ? LoadMusicStream(music.path.c_str()) : Music{};
    PlayMusicStream(music.stream);
}

void UpdateMusic(MusicPlayer& music, const std::vector<ShopItem>& shopItems,
                 const std::string& currentMusic, bool soundEnabled) {
    UpdateMusicStream(music.stream);
    SetMusicVolume(music.stream, soundEnabled ? 1.0f : 0.0f);
    if (soundEnabled) {
        if (!IsMusicStreamPlaying(music.stream)) ResumeMusicStream(music.stream);
    } else if (IsMusicStreamPlaying(music.stream)) {
        PauseMusicStream(music.stream);
    }
    if (currentMusic == music.lastFile) return;

    StopMusicStream(music.stream);
    UnloadMusicStream(music.stream);
    music.stream = Music{};
    music.path.clear();
    // A name from the save is only a key: a file that is not one of the
    // catalogue's songs is never opened, and the silence is not retried.
    if (IsCatalogueSong(shopItems, currentMusic)) {
        music.path = AssetPath(currentMusic);
        music.stream = IsAssetFile(music.path) ? LoadMusicStream(music.path.c_str()) : Music{};
        PlayMusicStream(music.stream);
    }
    music.lastFile = currentMusic;
}

void StopMusic(MusicPlayer& music) {
    UnloadMusicStream(music.stream);
    music.stream = Music{};
}
