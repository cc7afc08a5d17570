#include "persistence/folder_check.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "build_settings.h"
#include "platform/page.h"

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

AssetCheck CheckAssetFolder(const std::string& folder) {
    const double here = GetFolderSizeBytes(folder);
    if (here < 0.0) {
        std::fputs("HATA: images klasorü bulunamadi!\n", stderr);
        return AssetCheck::Missing;
    }
    // Files that come after start-up (the browser's songs) count at their
    // shipped size; each is checked against its digest when it arrives.
    const double size = here + platform::AssetBytesToCome();
    std::printf("Images klasor boyutu: %.0f bytes\n", size);
    std::printf("Beklenen boyut: %.0f bytes\n", EXPECTED_IMAGES_SIZE_BYTES);
    std::fflush(stdout);
    return FolderSizeAccepted(size, EXPECTED_IMAGES_SIZE_BYTES, TOLERANCE_BYTES) ? AssetCheck::Ok
                                                                                  : AssetCheck::Altered;
}
