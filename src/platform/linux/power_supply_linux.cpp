// On battery or on mains, from the kernel's power supplies in
// /sys/class/power_supply: a mains or USB supply online means mains; a
// battery of a device (a mouse, a keyboard: scope "Device") says nothing of
// the computer; the computer's battery, or a UPS, discharging means battery;
// no supply at all (a desktop, a virtual machine) means mains.
#include "platform/files.h"
#include "platform/testing.h"

#include "platform/system_calls.h"

#include <cstdlib>
#include <string>

namespace platform {
namespace {
// What one of a supply's files says: a word and a line break.
std::string valueOf(const std::string& path) {
    auto text = readFile(path, 64);
    const std::size_t begin = text ? text->find_first_not_of(" \t\r\n") : std::string::npos;
    if (begin == std::string::npos) return {};
    return text->substr(begin, text->find_last_not_of(" \t\r\n") - begin + 1);
}

bool readOnBattery(const std::string& root) {
    bool mainsOffline = false, discharging = false, systemBattery = false;
    for (const FolderEntry& entry : listFolderEntries(root)) {
        const std::string supply = root + "/" + entry.name + "/";
        const std::string type = valueOf(supply + "type");
        if (type == "Mains" || type == "USB") {
            const std::string online = valueOf(supply + "online");
            if (online == "1") return false;
            if (online == "0") mainsOffline = true;
        } else if (type == "Battery" || type == "UPS") {
            if (type == "Battery" && valueOf(supply + "scope") == "Device") continue;
            if (type == "Battery") systemBattery = true;
            if (valueOf(supply + "status") == "Discharging") discharging = true;
        }
    }
    return discharging || (mainsOffline && systemBattery);
}
}  // namespace

bool system_calls::onBattery() {
    // Read again at most every few seconds: the power source changes seldom.
    static std::int64_t readAt = -1;
    static bool battery = false;
    const std::int64_t now = monotonicMs();
    if (readAt < 0 || now - readAt >= 5000) {
        const char* root = std::getenv("TARVO_POWER_SUPPLY_DIR");  // the tests' stand-in
        battery = readOnBattery(root && *root ? root : "/sys/class/power_supply");
        readAt = now;
    }
    return battery;
}

namespace testing {
bool onBatteryIn(const std::string& root) { return readOnBattery(root); }
}  // namespace testing
}  // namespace platform
