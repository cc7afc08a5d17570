// Windows. <windows.h> stays in this file: its names clash with raylib's.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
#undef ReplaceFile  // a macro of <windows.h>; platform::ReplaceFile is the game's own

#include <csignal>
#include <string>

#include "platform/platform.h"

namespace platform {

namespace {

std::string Reason(DWORD err) {
    char* text = nullptr;
    const DWORD n = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, err, MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), reinterpret_cast<LPSTR>(&text), 0,
        nullptr);
    std::string out =
        n > 0 && text != nullptr ? std::string(text, n) : "error " + std::to_string(err);
    if (text != nullptr) LocalFree(text);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == '.')) {
        out.pop_back();
    }
    return out;
}

std::wstring Wide(const std::string& utf8) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    std::wstring out(n > 0 ? n - 1 : 0, L'\0');
    if (n > 1) MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, out.data(), n);
    return out;
}

volatile std::sig_atomic_t stopRequested = 0;

extern "C" void OnStopSignal(int) {
    stopRequested = 1;
}

BOOL WINAPI OnConsoleEvent(DWORD) {
    stopRequested = 1;
    return TRUE;
}

}  // namespace

Locations FindLocations() {
    // The game plays from its own folder: images/ beside it, data/ made there.
    return Locations{};
}

ReadResult ReadWholeFile(const std::string& path, std::string& bytes, std::string& error) {
    bytes.clear();
    const HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD err = GetLastError();
        if (err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND) return ReadResult::Missing;
        error = Reason(err);
        return ReadResult::Failed;
    }
    char buffer[8192];
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &n, nullptr)) {
            error = Reason(GetLastError());
            CloseHandle(file);
            return ReadResult::Failed;
        }
        if (n == 0) break;
        bytes.append(buffer, n);
    }
    CloseHandle(file);
    return ReadResult::Ok;
}

bool ReplaceFile(const std::string& path, const std::string& bytes, std::string& error) {
    const std::wstring target = Wide(path);
    const std::wstring temp = Wide(path + ".tmp");
    const HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = Reason(GetLastError());
        return false;
    }
    DWORD done = 0;
    bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) &&
              done == bytes.size() && FlushFileBuffers(file);
    DWORD err = ok ? 0 : GetLastError();
    if (!CloseHandle(file) && ok) {
        ok = false;
        err = GetLastError();
    }
    // Replaces the old save whole, and only once the new one is on the disk.
    if (ok && !MoveFileExW(temp.c_str(), target.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ok = false;
        err = GetLastError();
    }
    if (!ok) {
        DeleteFileW(temp.c_str());
        error = Reason(err);
    }
    return ok;
}

bool CanRunWorkers() {
    return true;
}

void ShareOneHeap() {}

void ReleaseFreedMemoryOver(size_t) {}

void InstallStopSignals() {
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

bool StopRequested() {
    return stopRequested != 0;
}

std::string WindowFailureReason() {
    return "grafik aygiti kullanilamadi (OpenGL)";
}

}  // namespace platform
