#pragma once

#include <memory>

// What a panel is opened with. Panels that need data derive their own record; a panel reads the record as
// its own type with OptionsAs, and a record of another type counts as none. Records are shared: the popup
// queue keeps them while an item waits, and a panel may keep the one it was opened with.
class UIPanelOptions {
public:
    virtual ~UIPanelOptions() = default;

    template <class T>
    static std::shared_ptr<T> OptionsAs(const std::shared_ptr<UIPanelOptions>& options) {
        return std::dynamic_pointer_cast<T>(options);
    }
};

using UIPanelOptionsPtr = std::shared_ptr<UIPanelOptions>;
