#pragma once

#include <exception>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/text/CompositeFormat.h"

// Pass-through logger: messages go to the engine log as they are, with no level, prefix or format of its own.
// The engine log has no context object, so a context is accepted and not written. The game's code logs to
// engine::Log directly.
class Debug {
public:
#ifdef NDEBUG
    static constexpr bool isDebugBuild = false;
#else
    static constexpr bool isDebugBuild = true;
#endif

    template <class T>
    static void Log(const T& message, const engine::Object* context = nullptr) {
        (void)context;
        engine::Log::Info(ToText(message));
    }
    template <class T>
    static void LogWarning(const T& message, const engine::Object* context = nullptr) {
        (void)context;
        engine::Log::Warning(ToText(message));
    }
    template <class T>
    static void LogError(const T& message, const engine::Object* context = nullptr) {
        (void)context;
        engine::Log::Error(ToText(message));
    }
    static void LogException(const std::exception& exception, const engine::Object* context = nullptr) {
        (void)context;
        engine::Log::Error(exception.what());
    }

    // The engine's composite format ("{0}", "{0:F1}"); a malformed format is logged as it is.
    template <class... Args>
    static void LogFormat(std::string_view format, Args&&... args) {
        engine::Log::Info(engine::Format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void LogFormat(const engine::Object* context, std::string_view format, Args&&... args) {
        (void)context;
        engine::Log::Info(engine::Format(format, std::forward<Args>(args)...));
    }

    // A broken invariant: raises std::logic_error when the condition is false.
    static void Assert(bool condition) {
        if (!condition) throw std::logic_error("Assertion failed");
    }

    // The message as text; numbers in the invariant form.
    template <class T>
    static std::string ToText(const T& message) {
        if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(message));
        } else {
            std::ostringstream out;
            out.imbue(std::locale::classic());
            out << message;
            return out.str();
        }
    }
};
