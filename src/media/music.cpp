#include "media/music.h"

#include "media/assets.h"
#include "platform/page.h"

namespace {

// The song behind music.path, from its beginning (a missing file gives a
// stream that plays nothing).
void OpenStream(MusicPlayer& music) {
    music.waiting = false;
    music.stream = IsAssetFile(music.path) ? LoadMusicStream(music.path.c_str()) : Music{};
    PlayMusicStream(music.stream);
}

void CloseStream(MusicPlayer& music) {
    StopMusicStream(music.stream);
    UnloadMusicStream(music.stream);
    music.stream = Music{};
}

// The song behind music.path, opened and started from its beginning once its
// file is here. A song still on its way keeps the player silent and waiting;
// one that could not be fetched leaves it silent until it is equipped again.
MusicCheck OpenWhenHere(MusicPlayer& music) {
    switch (platform::AskForAssetFile(music.path)) {
        case platform::Arrival::Coming:
            music.waiting = true;
            return MusicCheck::Fine;
        case platform::Arrival::Failed:
            music.waiting = false;
            return MusicCheck::Fine;
        case platform::Arrival::Altered:
            music.waiting = false;
            return MusicCheck::SongAltered;
        case platform::Arrival::Here:
            break;
    }
    OpenStream(music);
    return MusicCheck::Fine;
}

}  // namespace

void StartDefaultMusic(MusicPlayer& music, const std::string& folder) {
    music.folder = folder;
    music.path = AssetPath(folder, kDefaultMusic);
    music.lastFile = kDefaultMusic;
    OpenStream(music);
}

MusicCheck FetchEquippedSong(MusicPlayer& music, const std::vector<ShopItem>& shopItems,
                             const std::string& currentMusic, double seconds) {
    if (currentMusic == music.lastFile || !IsCatalogueSong(shopItems, currentMusic)) {
        return MusicCheck::Fine;
    }
    const std::string path = AssetPath(music.folder, currentMusic);
    switch (platform::AwaitAssetFile(path, seconds)) {
        case platform::Arrival::Altered:
            return MusicCheck::SongAltered;
        case platform::Arrival::Failed:
            // Told once already: the first frame starts in silence, as after
            // a switch whose song could not be fetched.
            CloseStream(music);
            music.path = path;
            music.lastFile = currentMusic;
            return MusicCheck::Fine;
        case platform::Arrival::Here:
        case platform::Arrival::Coming:  // the first frame's switch waits on
            return MusicCheck::Fine;
    }
    return MusicCheck::Fine;
}

MusicCheck UpdateMusic(MusicPlayer& music, const std::vector<ShopItem>& shopItems,
                       const std::string& currentMusic, bool soundEnabled) {
    UpdateMusicStream(music.stream);
    SetMusicVolume(music.stream, soundEnabled ? 1.0f : 0.0f);
    if (soundEnabled) {
        if (!IsMusicStreamPlaying(music.stream)) ResumeMusicStream(music.stream);
    } else if (IsMusicStreamPlaying(music.stream)) {
        PauseMusicStream(music.stream);
    }
    if (currentMusic == music.lastFile) {
        // A song equipped before its file had arrived starts once it is here.
        return music.waiting ? OpenWhenHere(music) : MusicCheck::Fine;
    }

    CloseStream(music);
    music.path.clear();
    music.waiting = false;
    music.lastFile = currentMusic;
    // A name from the save is only a key: a file that is not one of the
    // catalogue's songs is never opened, and the silence is not retried.
    if (!IsCatalogueSong(shopItems, currentMusic)) return MusicCheck::Fine;
    music.path = AssetPath(music.folder, currentMusic);
    return OpenWhenHere(music);
}

void StopMusic(MusicPlayer& music) {
    UnloadMusicStream(music.stream);
    music.stream = Music{};
    music.waiting = false;
}
