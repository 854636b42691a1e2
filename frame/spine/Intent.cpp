/*
 * Builds the intent from its argument pairs, turning std::string and C-string values into
 * std::string so that GetData<std::string> reads either; a null C string becomes empty text.
 */
#include "frame/spine/Intent.h"

Intent::Intent(std::string action, std::string target, std::vector<Pair> pairs)
    : Action(std::move(action)), Target(std::move(target)) {
    // A later pair with the same key wins.
    for (Pair& pair : pairs) {
        if (const std::string* text = std::any_cast<std::string>(&pair.second))
            AddData(pair.first, *text);
        else if (const char* const* chars = std::any_cast<const char*>(&pair.second))
            AddData(pair.first, std::string(*chars ? *chars : ""));
        else
            _data.insert_or_assign(pair.first, std::move(pair.second));
    }
}
