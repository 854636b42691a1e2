#pragma once

#include <string>
#include <string_view>
#include <vector>

// "{0}", "{1}", ... of a text replaced by the values at those indexes, in one pass over the text: a value
// that itself holds "{1}" is never looked at again. Tokens without a value stay as written.
std::string FillPlaceholders(std::string_view text, const std::vector<std::string>& values);
