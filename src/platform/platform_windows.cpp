// Windows. <windows.h> stays in this file: its names clash with raylib's.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
#include <shlobj.h>
#undef ReplaceFile  // a macro of <windows.h>; platform::ReplaceFile is the game's own

#include <csignal>
#include <filesystem>
#include <string>
#include <system_error>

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

std::string Narrow(const std::wstring& wide) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, out.data(), n, nullptr, nullptr);
    return out;
}

// The player's own roaming data folder (%APPDATA%), or "" where there is none.
std::string PlayersDataFolder() {
    PWSTR path = nullptr;
    std::string folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &path)) && path != nullptr) {
        folder = Narrow(path);
    }
    CoTaskMemFree(path);
    return folder;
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
    // The game plays from its own folder, whatever folder it was started in
    // (a shortcut's "Start in", a launcher): images\ beside the .exe. The
    // folder becomes the working folder and the pictures' path stays
    // relative, so no path with letters outside the system's code page goes
    // through the C library's narrow file functions (raylib opens pictures
    // with them). The save: unzipped, data\ beside the .exe, where a
    // double-click has always put it; installed (the installer's marker
    // beside the .exe), the player's own folder, %APPDATA%\Tappaloo, which
    // the game reaches through the system's wide file functions, and nothing
    // is written into the install folder.
    std::wstring exe(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, exe.data(), static_cast<DWORD>(exe.size()));
        if (n == 0) return Locations{};
        if (n < exe.size()) {
            exe.resize(n);
            break;
        }
        exe.resize(exe.size() * 2);
    }
    const size_t slash = exe.find_last_of(L"\\/");
    if (slash != std::wstring::npos) SetCurrentDirectoryW(exe.substr(0, slash).c_str());
    Locations where;
    if (GetFileAttributesW(L"tappaloo.installed") == INVALID_FILE_ATTRIBUTES) return where;
    where.installed = true;
    const std::string data = PlayersDataFolder();
    // No data folder: no place to save (saving then fails and says so).
    where.saves = data.empty() ? "" : data + "\\Tappaloo";
    return where;
}

ReadResult ReadWholeFile(const std::string& path, std::string& bytes, std::string& error,
                         size_t maxBytes, ReadProblem* problem) {
    bytes.clear();
    ReadProblem unused;
    ReadProblem& why = problem != nullptr ? *problem : unused;
    why = ReadProblem::Other;
    const HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD err = GetLastError();
        if (err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND) return ReadResult::Missing;
        error = Reason(err);
        if (err == ERROR_ACCESS_DENIED) why = ReadProblem::NoPermission;
        return ReadResult::Failed;
    }
    LARGE_INTEGER size{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size)) {
        error = "not a regular file";
        why = ReadProblem::NotAFile;
        CloseHandle(file);
        return ReadResult::Failed;
    }
    if (static_cast<unsigned long long>(size.QuadPart) > maxBytes) {
        error = "larger than " + std::to_string(maxBytes) + " bytes";
        why = ReadProblem::TooLarge;
        CloseHandle(file);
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
        if (bytes.size() > maxBytes) {
            error = "larger than " + std::to_string(maxBytes) + " bytes";
            CloseHandle(file);
            return ReadResult::Failed;
        }
    }
    CloseHandle(file);
    why = ReadProblem::NoProblem;
    return ReadResult::Ok;
}

bool IsRegularFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

bool MakeFolder(const std::string& path, bool, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(Wide(path)), ec);
    if (ec) {
        error = "making the folder " + path + ": " + ec.message();
        return false;
    }
    return true;
}

bool ReplaceFile(const std::string& path, const std::string& bytes, std::string& error, SaveKind) {
    const std::wstring target = Wide(path);
    // A new file of its own beside the save, never one that exists already.
    static unsigned long long counter = GetTickCount64() ^ GetCurrentProcessId();
    std::string tempName;
    HANDLE file = INVALID_HANDLE_VALUE;
    DWORD err = 0;
    for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        tempName = path + "." + std::to_string(++counter) + ".tmp";
        file = CreateFileW(Wide(tempName).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        err = file == INVALID_HANDLE_VALUE ? GetLastError() : 0;
        if (err != ERROR_FILE_EXISTS && err != ERROR_ALREADY_EXISTS) break;
    }
    if (file == INVALID_HANDLE_VALUE) {
        error = "creating " + tempName + ": " + Reason(err);
        return false;
    }
    const std::wstring temp = Wide(tempName);
    DWORD done = 0;
    std::string step;
    if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) ||
        done != bytes.size()) {
        step = "writing ";
        err = GetLastError();
    } else if (!FlushFileBuffers(file)) {
        step = "flushing ";
        err = GetLastError();
    }
    if (!CloseHandle(file) && step.empty()) {
        step = "writing ";
        err = GetLastError();
    }
    // Replaces the old save whole, and only once the new one is on the disk.
    if (step.empty() && !MoveFileExW(temp.c_str(), target.c_str(),
                                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        err = GetLastError();
        DeleteFileW(temp.c_str());
        error = "renaming " + tempName + " to " + path + ": " + Reason(err);
        return false;
    }
    if (!step.empty()) {
        DeleteFileW(temp.c_str());
        error = step + tempName + ": " + Reason(err);
        return false;
    }
    return true;
}

LockResult LockForThisProcess(const std::string& path, std::string& error) {
    // Opened sharing nothing, and never closed: no other process can open it
    // until this one ends, however it ends.
    const HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) return LockResult::Taken;
    const DWORD err = GetLastError();
    if (err == ERROR_SHARING_VIOLATION || err == ERROR_LOCK_VIOLATION) return LockResult::Busy;
    error = path + ": " + Reason(err);
    return LockResult::Failed;
}

void OnDisplayLost(void (*)()) {}

bool WindowShown(void* window) {
    return window == nullptr || !IsIconic(static_cast<HWND>(window));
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
