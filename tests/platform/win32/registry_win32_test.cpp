// The settings in the registry: the first-read rule, values of another type
// or size, and a key that cannot be opened.
#include "core/settings_store.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {
// Runs readSetting, writeSetting and peekSetting against the current user's registry hive. The
// fixture deletes the key before and after each test, so each one starts with no key, the state
// the first-read rule turns on. Values go in through the settings functions or raw through setRaw,
// and are checked from the other side with read or stored. The last test swaps the hive for this
// process and has to swap it back before it cleans up.
constexpr const wchar_t* kKey = L"Software\\pelk\\tarvo";

class RegistryStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        setSettingsDirectory("");  // the registry, not a file
        // The result is ignored: when there is no key the call fails, and no key is what the test
        // wants.
        RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
    }
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, kKey); }

    // Drops readSetting's own result, so a missing value shows up only as the fallback coming
    // back. That holds once the key exists; the very first read sets the value to -1 instead.
    static std::int32_t read(const char* name, std::int32_t fallback) {
        std::int32_t value = fallback;
        readSetting(name, value);
        return value;
    }
    // Makes the key when it is missing. A failed ASSERT here leaves only this helper, not the test
    // that called it. The size is in bytes.
    static void setRaw(const wchar_t* name, DWORD type, const void* data, DWORD size) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr), ERROR_SUCCESS);
        RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size);
        RegCloseKey(key);
    }
    // RRF_RT_ANY lets a value of another type through to the check on type, so false means
    // missing, not a DWORD, or too big for one.
    static bool stored(const wchar_t* name, DWORD& value) {
        DWORD size = sizeof value, type = 0;
        return RegGetValueW(HKEY_CURRENT_USER, kKey, name, RRF_RT_ANY, &type, &value, &size) == ERROR_SUCCESS &&
               type == REG_DWORD;
    }
};

TEST_F(RegistryStoreTest, FirstReadMakesTheKeyStoresZeroAndReportsMissing) {
    std::int32_t value = 7;
    EXPECT_FALSE(readSetting("GLLayer_curModeType", value));
    EXPECT_EQ(value, -1);
    // 99 is neither the 0 expected in the registry nor the -1 handed to the caller, so a 0 here
    // was really read back.
    DWORD mode = 99;
    ASSERT_TRUE(stored(L"GLLayer_curModeType", mode));
    EXPECT_EQ(mode, 0u);
    EXPECT_EQ(read("GLLayer_curFontScale", 100), 100) << "the key exists now: a missing value keeps the default";
}

// The settings dialog looks before OK, a snapshot reads: neither makes the key.
TEST_F(RegistryStoreTest, APeekAndAReadOnlyReadNeverMakeTheKey) {
    EXPECT_FALSE(peekSetting("GLLayer_curModeType"));
    setSettingsReadOnly(true);
    std::int32_t value = 5;
    readSetting("GLLayer_curModeType", value);
    // SetUp does not reset this switch: left on, it would carry over into the tests that run after
    // this one.
    setSettingsReadOnly(false);
    EXPECT_EQ(value, 5) << "nothing there: the caller's default stays";
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    if (key) RegCloseKey(key);
    ASSERT_TRUE(writeSetting("GLLayer_curModeType", 2));
    EXPECT_EQ(peekSetting("GLLayer_curModeType"), 2);
}

TEST_F(RegistryStoreTest, WrittenValuesAreDwordsUnderTheirNames) {
    EXPECT_TRUE(writeSetting("RSS_Mode_rgbidx", 6));
    EXPECT_TRUE(writeSetting("GLLayer_curFontScale", -5));
    DWORD value = 0;
    ASSERT_TRUE(stored(L"RSS_Mode_rgbidx", value));
    EXPECT_EQ(value, 6u);
    EXPECT_EQ(read("RSS_Mode_rgbidx", 0), 6);
    EXPECT_EQ(read("GLLayer_curFontScale", 100), -5) << "signed: the caller turns a negative into its default";
}

TEST_F(RegistryStoreTest, AValueOfAnotherTypeOrSizeReadsAsMissing) {
    writeSetting("NULL_Mode_drawbg", 1);
    const wchar_t text[] = L"2";
    // The text takes 4 bytes with its terminator, as many as a DWORD, so only the type can tell
    // them apart.
    setRaw(L"GLLayer_curModeType", REG_SZ, text, sizeof text);
    const unsigned long long wide = 2;
    setRaw(L"GLLayer_curFontScale", REG_QWORD, &wide, sizeof wide);
    const BYTE shortValue[2] = {1, 0};
    setRaw(L"RSS_Mode_rgbidx", REG_BINARY, shortValue, sizeof shortValue);
    EXPECT_EQ(read("GLLayer_curModeType", 0), 0);
    EXPECT_EQ(read("GLLayer_curFontScale", 100), 100);
    EXPECT_EQ(read("RSS_Mode_rgbidx", 0), 0);
    EXPECT_EQ(read("NULL_Mode_drawbg", 0), 1) << "the others still count";
}

TEST_F(RegistryStoreTest, AValueInRangeOfTypeButNotOfMeaningIsPassedOnAsStored) {
    // As the settings file does with the same number: the owner decides (a mode of 7 is the default mode).
    const DWORD seven = 7;
    writeSetting("NULL_Mode_drawbg", 0);
    setRaw(L"GLLayer_curModeType", REG_DWORD, &seven, sizeof seven);
    EXPECT_EQ(read("GLLayer_curModeType", 0), 7);
}

TEST_F(RegistryStoreTest, AKeyThatCannotBeOpenedGivesDefaultsAndWritesNothing) {
    // The user's hive replaced, for this process, by a volatile key: the
    // saver's key, which lasts across restarts, cannot be made below it.
    HKEY volatileKey = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\pelk\\tarvo-test-volatile", 0, nullptr, REG_OPTION_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &volatileKey, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegOverridePredefKey(HKEY_CURRENT_USER, volatileKey), ERROR_SUCCESS);
    std::int32_t value = 3;
    const bool readOk = readSetting("GLLayer_curModeType", value);
    const bool writeOk = writeSetting("GLLayer_curModeType", 1);
    // The override has to go first: the delete below names its key from the real hive, and so does
    // the check with stored at the end.
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    RegCloseKey(volatileKey);
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\pelk\\tarvo-test-volatile");
    EXPECT_FALSE(readOk);
    // The same -1 as on a first read, although no key could be made.
    EXPECT_EQ(value, -1);
    EXPECT_FALSE(writeOk);
    DWORD stored = 0;
    EXPECT_FALSE(RegistryStoreTest::stored(L"GLLayer_curModeType", stored)) << "nothing written anywhere";
}
}  // namespace
