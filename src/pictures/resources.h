// resources.h: data built into the program file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The bytes of resource `id` of `type`; nothing when there is none.
std::optional<std::string_view> findResource(int id, const std::string& type);
