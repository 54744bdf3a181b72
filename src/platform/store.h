// store.h: the door to the system's own store of the user's settings.
//
// What each system implements, and where:
//                                   Linux                    Windows
//   system_store::available read    linux/system_linux.cpp   win32/registry_win32.cpp
//   system_store::peek write        linux/system_linux.cpp   win32/registry_win32.cpp
// (Linux has none: its room answers Unavailable, and the settings file serves.)
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The system's own store of the user's settings (the registry on Windows):
// named signed 32-bit values. Where the system has none (Linux), `available`
// says so and the settings file serves.
namespace system_store {
bool available();
enum class Read {
    Found,        // `value` holds the stored number
    Missing,      // the store exists but holds no such value (or one of another type or size)
    Created,      // the store did not exist: it was made now, holding 0 under `name`
    Unavailable,  // the store cannot be opened
};
Read read(const std::string& name, std::int32_t& value);
// As read, but never makes the store: Missing when there is none.
Read peek(const std::string& name, std::int32_t& value);
bool write(const std::string& name, std::int32_t value);
}  // namespace system_store

}  // namespace platform
