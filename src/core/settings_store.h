// settings_store.h: the few named numbers the saver remembers between runs.
//
// Where the system has a store of its own (the registry on Windows), the
// values live there under the same names, with the same first-read rule.
// Elsewhere, one file, `settings` in the per-user configuration folder, one `name=value`
// a line with signed 32-bit values. No cache: every call reads the file, every
// write replaces it atomically (temporary file in the same folder, flushed,
// renamed), so a crash leaves the old file or the new one. A line that does
// not parse counts as missing and the others still count.
//
// The first read ever (no file yet) creates the file, stores 0 under the name
// read and reports the value missing (-1); callers use their default for any
// negative value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

bool readSetting(const std::string& name, std::int32_t& value);
bool writeSetting(const std::string& name, std::int32_t value);
// What is stored under the name, if anything, without the first-read rule:
// nothing is made or written. For a look that must change nothing (the
// settings dialog until OK, a snapshot run).
std::optional<std::int32_t> peekSetting(const std::string& name);

// Where the file is: the platform's configuration folder unless a test or a
// snapshot run points elsewhere.
std::string settingsFilePath();
void setSettingsDirectory(const std::string& directory);  // "" restores the default
// A snapshot run reads settings but must never change them.
void setSettingsReadOnly(bool readOnly);
