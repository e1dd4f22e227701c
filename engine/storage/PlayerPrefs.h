#pragma once
// Game-wide preferences: static functions over the current PrefsStore.
//
// The app opens the store in its data directory (--data-dir); when nothing
// has been opened, the first use opens DefaultDataDirectory(). Main thread only.
#include <filesystem>
#include <string>
#include <string_view>

namespace sky {

class PrefsStore;

class PlayerPrefs {
public:
    PlayerPrefs() = delete;

    // Replaces the current store (closing the previous one).
    static void Open(const std::filesystem::path& dataDir);
    static void OpenInMemory();
    // Closes the current store; the next use opens the default directory again.
    static void Close();
    static bool IsOpen();

    // $XDG_DATA_HOME/skycaster when XDG_DATA_HOME is an absolute path, else
    // $HOME/.local/share/skycaster (the home directory comes from the user
    // database when HOME is unset). Empty when no home directory is known;
    // the store then lives in memory.
    static std::filesystem::path DefaultDataDirectory();
    // Directory of the open store file; empty when nothing is open or the
    // store lives in memory.
    static std::filesystem::path DataDirectory();

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save();

private:
    // The current store, opening the default one first if needed.
    static PrefsStore& Store();
};

}  // namespace sky
