#include "persistence/folder_check.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "build_settings.h"
#include "raylib.h"

namespace fs = std::filesystem;

double GetFolderSizeBytes(const std::string& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return -1.0;
    double total = 0.0;
    fs::recursive_directory_iterator it(folder, fs::directory_options::none, ec);
    if (ec) return -1.0;
    for (const fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
        if (ec) return -1.0;
        const bool regular = it->is_regular_file(ec);  // follows a symlink to a file
        if (ec) {
            // A dangling symlink is neither a file nor a folder: it adds nothing.
            if (it->is_symlink()) {
                ec.clear();
                continue;
            }
            return -1.0;
        }
        if (!regular) continue;
        const uintmax_t size = it->file_size(ec);
        if (ec) return -1.0;
        total += static_cast<double>(size);
    }
    if (ec) return -1.0;
    return total;
}

bool FolderSizeAccepted(double measured, double expected, double tolerance) {
    return std::fabs(measured - expected) <= tolerance;
}

void ShowCheatingWarning() {
    SetTargetFPS(60);
    const double deadline = GetTime() + 5.0;
    const std::string second =
        std::string("Duzeltmek icin save dosyasini silin Veya Siteden Yeniden Indirin Site: ") +
        MAKER_WEB_ADDRESS;
    while (!WindowShouldClose() && GetTime() < deadline) {
        PollInputEvents();
        BeginDrawing();
        ClearBackground(Color{230, 41, 55, 255});
        DrawText("Oyun Dosyalari Bozulmus!", 140, 180, 40, Color{255, 255, 255, 255});
        DrawText(second.c_str(), 100, 260, 30, Color{253, 249, 0, 255});
        EndDrawing();
    }
}

AssetCheck CheckAssetFolder(const std::string& folder) {
    const double size = GetFolderSizeBytes(folder);
    if (size < 0.0) {
        std::fputs("HATA: images klasorü bulunamadi!\n", stderr);
        return AssetCheck::Missing;
    }
    std::printf("Images klasor boyutu: %.0f bytes\n", size);
    std::printf("Beklenen boyut: %.0f bytes\n", EXPECTED_IMAGES_SIZE_BYTES);
    std::fflush(stdout);
    if (!FolderSizeAccepted(size, EXPECTED_IMAGES_SIZE_BYTES, TOLERANCE_BYTES)) {
        ShowCheatingWarning();
        return AssetCheck::Altered;
    }
    return AssetCheck::Ok;
}
