#pragma once

#include <stdexcept>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"

// Common base of the self-animating UI effects: components that a screen's scene data puts on an element
// and that animate it with no screen code involved.
class UiEffect : public engine::Behaviour {
protected:
    UiEffect() = default;

    // A part the scene data should have supplied is missing. Inside a routine step this throws, which ends
    // that routine (the scheduler logs it) and leaves the element as it is; hooks log it and return instead.
    template <class T>
    static T& Required(T* part, const char* effect, const char* what) {
        if (part == nullptr) throw std::runtime_error(MissingText(effect, what));
        return *part;
    }
    static void LogMissing(const char* effect, const char* what) {
        engine::Log::Error(MissingText(effect, what));
    }

private:
    static std::string MissingText(const char* effect, const char* what) {
        return std::string(effect) + ": the element has no " + what;
    }
};
