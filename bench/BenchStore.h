#pragma once
// A preference store on disk in a fresh directory under /tmp for a
// benchmark's lifetime: every write is durable, as in play.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/storage/PlayerPrefs.h"

namespace sky::bench {

class BenchStore {
public:
    BenchStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "skycaster-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) dir_ = pattern;
        PlayerPrefs::Open(dir_);
    }
    ~BenchStore() {
        PlayerPrefs::Close();
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;

private:
    std::filesystem::path dir_;
};

}  // namespace sky::bench
