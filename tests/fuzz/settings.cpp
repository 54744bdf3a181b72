// The settings file as another program (or a crash) may have left it: reading
// never fails on it, and a value written is read back.
#include "core/settings_store.h"
#include "fuzz_files.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool once = (setSettingsDirectory(fuzzFolder()), true);
    (void)once;
    std::string path = settingsFilePath();
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::int32_t value = 0;
    readSetting("GLLayer_curModeType", value);
    readSetting("RSS_Mode_rgbidx", value);
    if (size % 7 == 0) {
        if (!writeSetting("RSS_Mode_rgbidx", 3)) __builtin_trap();
        if (!readSetting("RSS_Mode_rgbidx", value) || value != 3) __builtin_trap();
    }
    return 0;
}
