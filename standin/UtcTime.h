#pragma once

#include <string>

namespace standin {

// The current UTC time as ISO 8601 with a "Z", whole seconds: "2024-05-01T12:00:00Z".
std::string UtcNowIso();

}  // namespace standin
