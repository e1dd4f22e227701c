/*
 * Holds the process's current preferences store in one static optional and forwards the preference
 * calls to it. Gets, sets, deletes and Save reach it through Store(), which opens the default
 * directory when nothing is open, so even a get after Close() creates a store again. IsOpen and
 * DataDirectory look at the optional directly and open nothing.
 */
#include "engine/storage/PlayerPrefs.h"

#include <cstdlib>
#include <optional>

#include <pwd.h>
#include <unistd.h>

#include "engine/storage/PrefsStore.h"

namespace sky {
namespace {

// Constructed on the first call, so use from another file's static initialiser finds a ready
// optional.
std::optional<PrefsStore>& Current() {
    static std::optional<PrefsStore> store;
    return store;
}

// An empty HOME counts as unset. The directory from getpwuid sits in storage a later call may
// overwrite, so it is copied into the returned path.
std::filesystem::path HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return {};
}

}  // namespace

void PlayerPrefs::Open(const std::filesystem::path& dataDir) {
    Current().reset();  // the old connection closes before the new one opens
    Current().emplace(dataDir);
}

void PlayerPrefs::OpenInMemory() {
    Current().reset();
    Current().emplace(PrefsStore::InMemory());
}

void PlayerPrefs::Close() { Current().reset(); }

bool PlayerPrefs::IsOpen() { return Current().has_value(); }

std::filesystem::path PlayerPrefs::DataDirectory() {
    if (!Current() || Current()->IsInMemory()) return {};
    return Current()->FilePath().parent_path();
}

std::filesystem::path PlayerPrefs::DefaultDataDirectory() {
    // Relative XDG paths are invalid and ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        // For example /data gives /data/skycaster, while the relative "data" falls through to the
        // home directory.
        const std::filesystem::path base(xdg);
        if (base.is_absolute()) return base / "skycaster";
    }
    const std::filesystem::path home = HomeDirectory();
    if (home.empty()) return {};
    return home / ".local" / "share" / "skycaster";
}

PrefsStore& PlayerPrefs::Store() {
    // PrefsStore falls back to memory when the directory cannot be used, so the optional is filled
    // here even then.
    if (!Current()) Current().emplace(DefaultDataDirectory());
    return *Current();
}

void PlayerPrefs::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) { return Store().GetInt(key, defaultValue); }
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return Store().GetFloat(key, defaultValue); }
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
bool PlayerPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }
void PlayerPrefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }
void PlayerPrefs::Save() { Store().Save(); }

}  // namespace sky
