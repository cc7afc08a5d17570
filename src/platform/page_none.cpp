// The desktop: no page around the game. The save is a file the player can
// reach, every asset ships in the asset folder, the game's own threads decode
// its pictures, and the game ends only through its frame loop.
#include "platform/page.h"

namespace platform {

void OpenSaveStorage(const std::string&) {}

bool TakeLateWriteOutcome(bool&, std::string&) {
    return false;  // every write is finished when ReplaceFile returns
}

bool ReadEarlierCopy(const std::string&, std::string&) {
    return false;
}

void SaveWhenLeaving(void (*)()) {}

void CheckSavesBroughtIn(bool (*)(const std::string&)) {}

void OfferWaysOn(Refused) {}

Arrival AskForAssetFile(const std::string&) {
    return Arrival::Here;
}

Arrival AwaitAssetFile(const std::string&, double) {
    return Arrival::Here;
}

double AssetBytesToCome() {
    return 0.0;
}

void FetchAssetsToCome() {}

bool StartPictureWorker(const std::vector<std::string>&, const std::vector<bool>&) {
    return false;
}

bool TakeWorkerPicture(size_t, WorkerPicture&) {
    return false;
}

void StopPictureWorker() {}

bool ComparingWorkerPictures() {
    return false;
}

void ReportWorkerPicture(const std::string&, int, bool) {}

void YieldToPage() {}

bool TogglePageFullScreen() {
    return false;
}

void PlaceTopBand(float) {}

}  // namespace platform
