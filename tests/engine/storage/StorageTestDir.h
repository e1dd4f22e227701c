/*
 * Gives a storage test a private directory that lives as long as one object, with helpers that
 * read and write whole files as byte strings.
 */
#pragma once
// A fresh directory under /tmp for one test, removed afterwards.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace sky::test {

class StorageTestDir {
public:
    StorageTestDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "skycaster-storage-XXXXXX").string();
        // mkdtemp fills in the X characters in place, so pattern holds the real name only after
        // success; on failure path_ stays empty.
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~StorageTestDir() {
        // With an error_code, a failed removal is ignored instead of throwing from the destructor.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    StorageTestDir(const StorageTestDir&) = delete;
    StorageTestDir& operator=(const StorageTestDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::string ReadFileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace sky::test
