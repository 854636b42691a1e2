#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What the game may ask about the machine it runs on, plus the application-level notifications (pause,
// resume, low memory) that the frame loop raises. Every value has a setter so that tests and the desktop
// front end can put in their own. Safe from any thread.
class Device {
public:
    // ---- Locale: read from LC_ALL, then LC_MESSAGES, then LANG (the POSIX order) unless set ----
    // Two-letter ISO 639-1 code, lower case; "en" when the locale names none (for example "C").
    static std::string SystemLanguage();
    // Two-letter ISO 3166 code, upper case; "US" when the locale names none.
    static std::string Region();
    static void SetSystemLanguage(std::string language);  // empty: back to the environment
    static void SetRegion(std::string region);            // empty: back to the environment

    // ---- Machine and build ----
    static std::string DeviceModel();      // "Linux PC" unless set
    static std::string OperatingSystem();  // "Linux <kernel release>", plus the distribution's name if known
    static std::string GraphicsDeviceName();  // "Null Device" in headless runs
    static int ScreenWidth();
    static int ScreenHeight();
    // Dots per inch of the screen; 96 (the desktop convention) when the platform does not say.
    static float ScreenDpi();
    static std::string AppVersion();  // "1.0.0" unless set
    static std::string PlatformName() { return "Linux"; }
    // The platform's own stable device id. Linux has none, so this is always nullopt and the game makes and
    // stores its own.
    static std::optional<std::string> PlatformDeviceId() { return std::nullopt; }

    static void SetDeviceModel(std::string model);
    static void SetOperatingSystem(std::string text);
    static void SetGraphicsDeviceName(std::string name);
    static void SetScreenSize(int width, int height);
    static void SetScreenDpi(float dpi);  // not positive or not finite: back to the default
    static void SetAppVersion(std::string version);

    // ---- Opening web pages ----
    // Always records the address. Only when launching is allowed (off by default, as headless runs and tests
    // must not start a browser) is the opener program started, directly with the address as its one
    // argument (no shell), and only for http, https and mailto addresses without control characters.
    static void OpenURL(std::string_view url);
    static std::string LastOpenedURL();
    static void SetOpenURLLaunchAllowed(bool allowed);
    static void SetURLOpenerProgram(std::string program);  // "xdg-open" unless set; found through PATH
    // Blocks until every program started so far (openers and LaunchProgram's) has exited; tests use it to
    // read what the program did.
    static void WaitForURLOpeners();

    // ---- Starting other programs ----
    // Under the same rule as the opener: only when launching is allowed is `program` (found through PATH)
    // started, directly with these arguments (no shell). False when not allowed or it could not start.
    static bool LaunchProgram(const std::string& program, const std::vector<std::string>& arguments);
    static bool LaunchAllowed();

    // ---- Clipboard (in memory) ----
    static std::string ClipboardText();
    static void SetClipboardText(std::string text);

    // ---- Notifications ----
    // A listener stays registered while its token lives (or until Remove()); tokens are move-only.
    class ListenerToken {
    public:
        ListenerToken() = default;
        explicit ListenerToken(std::uint64_t id) : id_(id) {}
        ~ListenerToken() { Remove(); }
        ListenerToken(ListenerToken&& other) noexcept : id_(other.id_) { other.id_ = 0; }
        ListenerToken& operator=(ListenerToken&& other) noexcept;
        ListenerToken(const ListenerToken&) = delete;
        ListenerToken& operator=(const ListenerToken&) = delete;

        void Remove();
        bool Active() const { return id_ != 0; }

    private:
        std::uint64_t id_ = 0;
    };

    // paused is true when the application goes to the background and false when it comes back.
    [[nodiscard]] static ListenerToken AddPauseListener(std::function<void(bool paused)> listener);
    [[nodiscard]] static ListenerToken AddLowMemoryListener(std::function<void()> listener);
    // Called by the frame loop (and tests). Listeners run in the order they were added; one removed during
    // the raise is not called afterwards, one added during it waits for the next raise. An exception escaping
    // a listener is logged and the others still run.
    static void RaisePause(bool paused);
    static void RaiseLowMemory();

    // Puts every setting back to its default and drops all listeners' registrations.
    static void ResetForTesting();
};

}  // namespace engine
