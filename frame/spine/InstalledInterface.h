#pragma once

// The slot through which a lower layer reaches an interface that a higher one implements: the implementation
// installs itself while it lives and clears the slot before it dies; until then, and in tests that want
// none, the slot is empty. One slot per interface type. Main thread only.
template <class T>
class InstalledInterface {
public:
    // Null when nothing is installed.
    static T* Instance() { return installed_; }
    // Installs `value` (null clears). The caller keeps ownership.
    static void SetInstance(T* value) { installed_ = value; }
    // Clears the slot only while it still holds `value`: a newer implementation may have taken it.
    static void ClearInstance(const T* value) {
        if (installed_ == value) installed_ = nullptr;
    }

protected:
    InstalledInterface() = default;
    ~InstalledInterface() = default;
    InstalledInterface(const InstalledInterface&) = default;
    InstalledInterface& operator=(const InstalledInterface&) = default;

private:
    static inline T* installed_ = nullptr;
};
