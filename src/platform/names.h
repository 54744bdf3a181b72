// names.h: the door to the names of the user and of the computer.
//
// What each system implements, and where:
//                                Linux                    Windows
//   system_calls::userName       linux/system_linux.cpp   win32/system_win32.cpp
//   system_calls::computerName   linux/system_linux.cpp   win32/system_win32.cpp
// userName and computerName are system.cpp's, with the overrides of testing.h.
#pragma once

#include <optional>
#include <string>

namespace platform {

// The login name and the host name; nothing when the system cannot say.
std::optional<std::string> userName();
std::optional<std::string> computerName();

}  // namespace platform
