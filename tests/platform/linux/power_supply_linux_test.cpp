// On battery or on mains, from folders laid out as the kernel's
// /sys/class/power_supply.
#include "platform/testing.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {
// One supply: its folder's name and the files in it.
struct Supply {
    std::string name;
    // File name to contents; a file left out of the map is not created, which is how a missing
    // attribute is staged.
    std::map<std::string, std::string> files;
};

// Writes each supply as a folder under root. One with no files still gets its empty folder, as the
// "garbage" case needs.
void lay(const std::string& root, const std::vector<Supply>& supplies) {
    for (const Supply& supply : supplies) {
        std::filesystem::create_directories(root + "/" + supply.name);
        for (const auto& [file, text] : supply.files) std::ofstream(root + "/" + supply.name + "/" + file) << text;
    }
}

// The values end in a newline, as sysfs attributes do, so the reader has to cope with it.
const Supply kAcOnline{"AC", {{"type", "Mains\n"}, {"online", "1\n"}}};
const Supply kAcOffline{"AC", {{"type", "Mains\n"}, {"online", "0\n"}}};
const Supply kBatteryDischarging{"BAT0", {{"type", "Battery\n"}, {"status", "Discharging\n"}, {"scope", "System\n"}}};
const Supply kBatteryFull{"BAT0", {{"type", "Battery\n"}, {"status", "Full\n"}}};
// Differs from the discharging laptop battery in its scope: Device marks a peripheral's battery,
// which must not count as the computer running on battery.
const Supply kMouse{"hidpp_battery_0", {{"type", "Battery\n"}, {"status", "Discharging\n"}, {"scope", "Device\n"}}};
const Supply kUsbOnline{"ucsi-source-psy-1", {{"type", "USB\n"}, {"online", "1\n"}}};
const Supply kUpsOnBattery{"ups", {{"type", "UPS\n"}, {"status", "Discharging\n"}}};
const Supply kUpsCharging{"ups", {{"type", "UPS\n"}, {"status", "Charging\n"}}};
}  // namespace

// Each row is a whole machine. An online mains or USB supply outweighs a discharging battery, an
// offline one means battery even when the battery reads Full, and a mains supply with no online
// file counts as mains.
TEST(PowerSupply, MainsOrBatteryFromTheSupplies) {
    struct Case {
        const char* what;
        std::vector<Supply> supplies;
        bool battery;
    } cases[] = {
        {"no supply at all (a desktop)", {}, false},
        {"a laptop on its charger", {kAcOnline, kBatteryFull}, false},
        {"a laptop on its charger, discharging under load", {kAcOnline, kBatteryDischarging}, false},
        {"a laptop unplugged", {kAcOffline, kBatteryDischarging}, true},
        {"a laptop unplugged whose battery says nothing of discharging", {kAcOffline, kBatteryFull}, true},
        {"a battery and no mains supply listed", {kBatteryDischarging}, true},
        {"a desktop with a wireless mouse's battery", {kMouse}, false},
        {"a laptop on a USB-C charger", {kUsbOnline, kBatteryDischarging}, false},
        {"a UPS on battery", {kUpsOnBattery}, true},
        {"a UPS on mains", {kUpsCharging}, false},
        {"garbage", {{"odd", {{"type", "\x01\x02 nonsense"}, {"online", "yes please"}}}, {"empty", {}}}, false},
        {"a mains supply whose online file cannot be read", {{"AC", {{"type", "Mains\n"}}}, kBatteryFull}, false},
    };
    for (const Case& c : cases) {
        // A new folder for each case, since names such as AC and BAT0 recur and leftovers would
        // mix with the next machine's supplies.
        TempDir dir;
        lay(dir.path(), c.supplies);
        EXPECT_EQ(platform::testing::onBatteryIn(dir.path()), c.battery) << c.what;
    }
    // A folder that cannot be opened must give the same answer as an empty one.
    EXPECT_FALSE(platform::testing::onBatteryIn("/nonexistent/power_supply")) << "no folder: mains";
}
