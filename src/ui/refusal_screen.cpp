#include "ui/refusal_screen.h"

#include <algorithm>

#include "build_settings.h"
#include "draw/palette.h"
#include "draw/text.h"

namespace {

// raylib's default spacing for these sizes: a tenth of the size.
constexpr float kTitleSize = 40.0f, kTitleSpacing = 4.0f;
constexpr float kAdviceSize = 30.0f, kAdviceSpacing = 3.0f;
constexpr Vector2 kTitleAt{140, 180};
constexpr Vector2 kAdviceAt{100, 260};
constexpr float kAdviceLineHeight = 40.0f;
constexpr float kRightMargin = 20.0f;

std::string Address() {
    return MAKER_WEB_ADDRESS;
}

}  // namespace

Refusal SaveCorruptedRefusal() {
    return {"Oyun Dosyalari Bozulmus!",
            "Duzeltmek icin save dosyasini silin Veya Siteden Yeniden Indirin Site: " + Address()};
}

Refusal AssetsAlteredRefusal() {
    return {"Oyun Dosyalari Bozulmus!",
            "Oyunun resim ve ses dosyalari degismis. Kaydiniz guvende: silmeyin. Duzeltmek icin "
            "oyunu siteden yeniden indirin: " +
                Address()};
}

Refusal AssetsMissingRefusal() {
    return {"Oyun Dosyalari Bulunamadi!",
            "images klasoru yok. Duzeltmek icin oyunu siteden yeniden indirin: " + Address()};
}

Refusal SaveUnreadableRefusal(const std::string& path, platform::ReadProblem problem) {
    const char* reason = "dosya okunamadi";
    switch (problem) {
        case platform::ReadProblem::NoPermission: reason = "okuma izni yok"; break;
        case platform::ReadProblem::NotAFile:
            reason = "bir dosya degil (bir klasor, FIFO ya da aygit)";
            break;
        case platform::ReadProblem::TooLarge: reason = "bir kayit icin fazla buyuk"; break;
        case platform::ReadProblem::NoProblem:
        case platform::ReadProblem::Other: break;
    }
    return {"Kayit Dosyasi Okunamadi!",
            path + ": " + reason +
                ". Ilerlemeniz korunuyor: dosyaya dokunulmadi. Sorunu giderip oyunu yeniden "
                "baslatin."};
}

Refusal AlreadyOpenRefusal() {
    return {"Oyun Zaten Acik!", "Tappaloo baska bir pencerede calisiyor: oradan oynayin."};
}

std::vector<PlacedLine> PlaceAdvice(const Refusal& refusal, float screenWidth) {
    const float width = std::max(screenWidth - kAdviceAt.x - kRightMargin, 1.0f);
    std::vector<PlacedLine> placed;
    float y = kAdviceAt.y;
    for (const std::string& line : WrapAscii(refusal.advice, kAdviceSize, kAdviceSpacing, width)) {
        placed.push_back({line, Vector2{kAdviceAt.x, y}});
        y += kAdviceLineHeight;
    }
    return placed;
}

void DrawRefusal(const Refusal& refusal, float screenWidth) {
    ClearBackground(palette::kRed);
    DrawTextAscii(refusal.title, kTitleAt, kTitleSize, kTitleSpacing, palette::kWhite);
    for (const PlacedLine& line : PlaceAdvice(refusal, screenWidth)) {
        DrawTextAscii(line.text, line.at, kAdviceSize, kAdviceSpacing, palette::kYellow);
    }
}

void ShowRefusal(const Refusal& refusal) {
    SetTargetFPS(60);
    const double deadline = GetTime() + 5.0;
    while (!WindowShouldClose() && GetTime() < deadline) {
        PollInputEvents();
        BeginDrawing();
        DrawRefusal(refusal, static_cast<float>(GetScreenWidth()));
        EndDrawing();
    }
}

void ShowCorruptionScreen(Corruption what) {
    ShowRefusal(what == Corruption::Save ? SaveCorruptedRefusal() : AssetsAlteredRefusal());
}
