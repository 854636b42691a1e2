#pragma once

#include "frame/spine/PersistentSingleton.h"

// Makes the process format and parse numbers and dates the same way on every device (a point as decimal
// separator), whatever the device's language.
class GlobalCultureInvariant : public PersistentSingleton<GlobalCultureInvariant> {
protected:
    void OnAwake() override;
    void ResetInstance() override {}
};
