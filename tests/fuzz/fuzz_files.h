// fuzz_files.h: a private folder for the harnesses that must go through a file.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

// Gives each fuzzing process one scratch folder, named by its process id so that runs side by side
// keep apart, and writes input bytes there for code that reads by path.
inline const std::string& fuzzFolder() {
    static const std::string folder = [] {
        std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string path = base + "/tarvo-fuzz-" + std::to_string(getpid());
        std::string command = "mkdir -p '" + path + "'";
        if (std::system(command.c_str()) != 0) std::abort();
        return path;
    }();
    return folder;
}

inline std::string writeFuzzFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
    std::string path = fuzzFolder() + "/" + name;
    // The unnamed stream closes at the end of this statement, so the bytes are written out before
    // the path is returned.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}
