// A fresh temporary folder for one test, removed with everything in it.
#pragma once

#include "platform/files.h"
#include "platform/testing.h"

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

class TempDir {
public:
    TempDir() {
#ifdef _WIN32
        // No mkdtemp: a random name, made only if nobody has it.
        std::random_device random;
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            auto candidate = std::filesystem::temp_directory_path() / ("tarvo-test-" + std::to_string(random()));
            std::error_code error;
            if (std::filesystem::create_directory(candidate, error)) path_ = candidate.generic_string();
        }
#else
        std::string pattern = (std::filesystem::temp_directory_path() / "tarvo-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
#endif
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Sets or removes an environment variable, on every system.
inline void setEnvironment(const char* name, const char* value) {
#ifdef _WIN32
    _putenv_s(name, value ? value : "");
#else
    if (value) setenv(name, value, 1);
    else unsetenv(name);
#endif
}

// Runs the test body with the current directory moved into a folder.
class CurrentDir {
public:
    explicit CurrentDir(const std::string& path) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(path);
    }
    ~CurrentDir() { std::filesystem::current_path(previous_); }

private:
    std::filesystem::path previous_;
};

// Points the disk cache at a fresh folder for the test's lifetime, so no
// test sees another's saved documents or pictures.
class CacheHome {
public:
    CacheHome() : previous_(platform::cacheDir()) { platform::testing::setCacheDir(folder()); }
    ~CacheHome() { platform::testing::setCacheDir(previous_); }
    CacheHome(const CacheHome&) = delete;
    CacheHome& operator=(const CacheHome&) = delete;
    // The saver's own cache folder.
    std::string folder() const { return dir_.path() + "/tarvo"; }

private:
    TempDir dir_;
    std::string previous_;
};
