/*
 * Answers what the game asks about its machine, starts outside programs and passes pause and
 * low-memory notices to listeners. One state object behind one mutex serves it all: setters
 * overwrite a field, and getters return copies, some falling back to a default, the environment or
 * a system query while the field is empty. Opening an address and launching a program end in the
 * same spawn helper, both gated by the launch flag. Tokens refer to listeners by id alone. The
 * mutex is released before a listener runs or a program is spawned, because both paths may need it
 * again.
 */
#include "engine/platform/Device.h"

#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>

#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {
namespace {

constexpr int kDefaultScreenWidth = 1080;  // a portrait phone screen, the shape the game is laid out for
constexpr int kDefaultScreenHeight = 1920;
constexpr float kDefaultScreenDpi = 96.0f;

using PauseListener = std::function<void(bool)>;
using LowMemoryListener = std::function<void()>;
using Listener = std::variant<PauseListener, LowMemoryListener>;

// The mutex guards every other field. It is not recursive, so code holding it must not call
// another function that locks it, such as StartProgram or LaunchAllowed.
struct DeviceState {
    std::mutex mutex;
    std::string language;
    std::string region;
    std::string model;
    std::string operatingSystem;
    std::string graphicsDevice;
    int screenWidth = kDefaultScreenWidth;
    int screenHeight = kDefaultScreenHeight;
    float screenDpi = kDefaultScreenDpi;
    std::string appVersion;
    std::string lastUrl;
    bool launchAllowed = false;
    std::string openerProgram;
    std::string clipboard;

    // Starts at 1 because a token with id 0 counts as empty.
    std::uint64_t nextListenerId = 1;
    // The shared pointer lets a raise keep a listener alive while it runs, even if its entry is
    // erased meanwhile.
    std::map<std::uint64_t, std::shared_ptr<Listener>> listeners;  // ids grow, so map order is add order

    std::condition_variable openersDone;
    // Children started and not yet reaped; openersDone is notified each time one is.
    int runningOpeners = 0;
};

// Built on first use, which the language makes thread-safe, so no start-up order has to be kept.
DeviceState& State() {
    static DeviceState state;
    return state;
}

std::string OrDefault(const std::string& value, const char* fallback) {
    return value.empty() ? std::string(fallback) : value;
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// POSIX locale names: language[_territory][.codeset][@modifier]; empty variables count as unset.
std::string LocaleName() {
    // The first variable that is set and not empty wins, even if its value later yields no usable
    // code: LC_ALL=C hides LANG=de_DE and leads to the defaults.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0') return value;
    }
    return {};
}

// Returns an empty string unless the part is exactly two ASCII letters; callers take that as "no
// code". Case is changed by hand so that the result does not depend on the C locale.
std::string TwoLetters(std::string_view part, bool upper) {
    if (part.size() != 2 || !IsAsciiLetter(part[0]) || !IsAsciiLetter(part[1])) return {};
    std::string out(part);
    for (char& c : out) {
        if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::string LanguageFromEnvironment() {
    const std::string name = LocaleName();
    // Cuts at the first separator: "de_AT.UTF-8" gives "de". "C" has no separator, so the whole
    // name is tested, fails the two-letter check and ends as "en"; so does a three-letter language
    // such as "fil_PH".
    const std::string code = TwoLetters(std::string_view(name).substr(0, name.find_first_of("_.@")), false);
    return code.empty() ? "en" : code;
}

std::string RegionFromEnvironment() {
    const std::string name = LocaleName();
    const std::size_t underscore = name.find('_');
    // An underscore after the codeset or modifier mark is not a territory separator. With no such
    // mark find_first_of returns npos, the largest value, so the comparison lets the underscore
    // through.
    if (underscore == std::string::npos || underscore > name.find_first_of(".@")) return "US";
    const std::string_view rest = std::string_view(name).substr(underscore + 1);
    // For "de_AT.UTF-8" the rest is "AT.UTF-8", which is cut at the dot to give "AT".
    const std::string code = TwoLetters(rest.substr(0, rest.find_first_of(".@")), true);
    return code.empty() ? "US" : code;
}

// Each source is optional: if uname fails the release is left out, and if the file cannot be
// opened the loop body never runs. At the least the result is "Linux".
std::string DetectOperatingSystem() {
    std::string text = "Linux";
    utsname info{};
    if (uname(&info) == 0) {
        text += ' ';
        text += info.release;
    }
    std::ifstream release("/etc/os-release");
    std::string line;
    while (std::getline(release, line)) {
        if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
        // 12 is the length of "PRETTY_NAME=".
        std::string value = line.substr(12);
        // Strips one pair of matching quotes. The size check keeps a lone quote character from
        // being taken as both the opening and the closing one.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        if (!value.empty()) text += " (" + value + ")";
        break;
    }
    return text;
}

// Control characters are refused anywhere in the address, before the scheme is looked at.
bool LaunchableUrl(std::string_view url) {
    for (char ch : url) {
        // Plain char may be signed; without the cast, UTF-8 bytes from 0x80 up would be negative
        // and count as control characters.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) return false;
    }
    auto startsWithNoCase = [url](std::string_view prefix) {
        if (url.size() <= prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            char c = url[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != prefix[i]) return false;
        }
        return true;
    };
    return startsWithNoCase("https://") || startsWithNoCase("http://") || startsWithNoCase("mailto:");
}

// An argument vector, no shell: nothing in an argument is ever interpreted. The child is reaped on a
// thread of its own so it does not linger as a zombie; the game never waits for it.
bool StartProgram(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> args;
    args.reserve(arguments.size() + 1);
    args.push_back(program);
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    // The pointers lead into the strings of args, so args must be complete before this loop and
    // stay unchanged until the spawn returns. Growing it later could move the strings and leave
    // argv dangling.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp returns its error number instead of setting errno, and it needs the null
    // pointer that ends argv.
    const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        Log::Warning("Device: cannot start \"" + program + "\" (error " + std::to_string(error) + ")");
        return false;
    }
    DeviceState& s = State();
    {
        std::lock_guard lock(s.mutex);
        // Counted before the reaping thread exists, so that thread's decrement cannot come first
        // and WaitForURLOpeners cannot miss a child once this function has returned.
        ++s.runningOpeners;
    }
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait; it is then repeated, since giving up would count the
        // child as finished while it still runs.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        DeviceState& state = State();
        std::lock_guard lock(state.mutex);
        --state.runningOpeners;
        state.openersDone.notify_all();
    }).detach();
    return true;
}

Device::ListenerToken AddListener(Listener listener) {
    DeviceState& s = State();
    std::lock_guard lock(s.mutex);
    const std::uint64_t id = s.nextListenerId++;
    s.listeners.emplace(id, std::make_shared<Listener>(std::move(listener)));
    return Device::ListenerToken(id);
}

// Calls the listeners of one kind, in the order of their ids. The ids are gathered under the lock,
// but each call is made without it, so a listener may add or remove listeners or use any other
// Device method without deadlock.
template <class Kind, class... Args>
void Raise(const char* what, Args... args) {
    DeviceState& s = State();
    std::vector<std::uint64_t> ids;
    {
        std::lock_guard lock(s.mutex);
        // Taking the ids up front fixes who is called: a listener added during the raise has an id
        // that is not in the list.
        for (const auto& [id, listener] : s.listeners)
            if (std::holds_alternative<Kind>(*listener)) ids.push_back(id);
    }
    for (std::uint64_t id : ids) {
        std::shared_ptr<Listener> listener;
        {
            std::lock_guard lock(s.mutex);
            const auto it = s.listeners.find(id);
            if (it == s.listeners.end()) continue;  // removed by an earlier listener of this raise
            // This second reference keeps the function object alive through the call, even when
            // the listener removes its own token.
            listener = it->second;
        }
        try {
            // The kind was checked when the ids were gathered, and ids are not reused, so this get
            // finds the right alternative.
            std::get<Kind> (*listener)(args...);
        } catch (const std::exception& e) {
            Log::Error(std::string("Device: a ") + what + " listener failed: " + e.what());
        } catch (...) {
            Log::Error(std::string("Device: a ") + what + " listener failed");
        }
    }
}

}  // namespace

// A value that was set is returned as it stands, without the two-letter check or a change of case.
// The inner block releases the lock before the environment is read.
std::string Device::SystemLanguage() {
    {
        DeviceState& s = State();
        std::lock_guard lock(s.mutex);
        if (!s.language.empty()) return s.language;
    }
    return LanguageFromEnvironment();
}

std::string Device::Region() {
    {
        DeviceState& s = State();
        std::lock_guard lock(s.mutex);
        if (!s.region.empty()) return s.region;
    }
    return RegionFromEnvironment();
}

void Device::SetSystemLanguage(std::string language) {
    DeviceState& s = State();
    std::lock_guard lock(s.mutex);
    s.language = std::move(language);
}

void Device::SetRegion(std::string region) {
    DeviceState& s = State();
    std::lock_guard lock(s.mutex);
    s.region = std::move(region);
}

std::string Device::DeviceModel() {
    DeviceState& s = State();
    std::lock_guard lock(s.mutex);
    return OrDefault(s.model, "Linux PC");
}

std::string Device::OperatingSystem() {
    DeviceState& s = State();
    std::lock_guard lock(s.mutex);
    // Detected once and kept, so later calls skip the file read. Setting an empty text makes the
    // next call detect again. The lock is held meanwhile, which works because detection does not
    // touch the shared state.
    if (s.operatingSystem.empty()) s.operatingSystem = DetectOperatingSystem();
    return s.operatingSystem;
}

std::string Device::GraphicsDeviceName() {
    DeviceState& s = State();
    std::lock_guard lock(s.mutex);
    return OrDefault(s.graphicsDevice, "Null Device");
}

int Device::ScreenWidth() {
    DeviceState& s = State();
    std::lock_guard lock(s.mutex);
    return s.screenWidth;
}

int Device::ScreenHeight() {
    DeviceState& s = State();
    std::lock_guard lock(s.mutex);
    return s.screenHeight;
}

float Device::ScreenDpi() {
    DeviceState& s = State();
    std::lock_guard lock(s.mutex);
    return s.screenDpi;
}

std::string Device::AppVersion() {
    DeviceState& s = State();
    std::lock_guard lock(s.mutex);
    return OrDefault(s.appVersion, "1.0.0");
}

void Device::SetDeviceModel(std::string model) {
    DeviceState& s = State();
    std::lock_guard lock(s.mutex);
    s.model = std::move(model);
}

void Device::SetOperatingSystem(std::string text) {
    DeviceState& s = State();
    std::lock_guard lock(s.mutex);
    s.operatingSystem = std::move(text);
}

void Device::SetGraphicsDeviceName(std::string name) {
    DeviceState& s = State();
    std::lock_guard lock(s.mutex);
    s.graphicsDevice = std::move(name);
}

// Both sides change under one lock, but ScreenWidth and ScreenHeight lock separately, so a caller
// reading both may see a change in between. The values are stored unchecked.
void Device::SetScreenSize(int width, int height) {
    DeviceState& s = State();
    std::lock_guard lock(s.mutex);
    s.screenWidth = width;
    s.screenHeight = height;
}

void Device::SetScreenDpi(float dpi) {
    DeviceState& s = State();
    std::lock_guard lock(s.mutex);
    s.screenDpi = std::isfinite(dpi) && dpi > 0.0f ? dpi : kDefaultScreenDpi;
}

void Device::SetAppVersion(std::string version) {
    DeviceState& s = State();
    std::lock_guard lock(s.mutex);
    s.appVersion = std::move(version);
}

// The order matters: the address is recorded first, so LastOpenedURL also shows addresses that
// were not launched, and the scheme check with its warning is reached only when launching is
// allowed.
void Device::OpenURL(std::string_view url) {
    DeviceState& s = State();
    std::string program;
    {
        std::lock_guard lock(s.mutex);
        s.lastUrl = std::string(url);
        if (!s.launchAllowed) return;
        // Copied so that the lock can be released before StartProgram, which takes it itself.
        program = OrDefault(s.openerProgram, "xdg-open");
    }
    if (!LaunchableUrl(url)) {
        // The address itself is not logged: it may carry query data.
        Log::Warning("Device: not opening an address that is not a plain http, https or mailto address");
        return;
    }
    StartProgram(program, {std::string(url)});
}

std::string Device::LastOpenedURL() {
    DeviceState& s = State();
    std::lock_guard lock(s.mutex);
    return s.lastUrl;
}

void Device::SetOpenURLLaunchAllowed(bool allowed) {
    DeviceState& s = State();
    std::lock_guard lock(s.mutex);
    s.launchAllowed = allowed;
}

void Device::SetURLOpenerProgram(std::string program) {
    DeviceState& s = State();
    std::lock_guard lock(s.mutex);
    s.openerProgram = std::move(program);
}

bool Device::LaunchAllowed() {
    DeviceState& s = State();
    std::lock_guard lock(s.mutex);
    return s.launchAllowed;
}

bool Device::LaunchProgram(const std::string& program, const std::vector<std::string>& arguments) {
    // An empty program name is turned down here without a log entry, unlike a failed spawn, which
    // StartProgram logs.
    if (!LaunchAllowed() || program.empty()) return false;
    return StartProgram(program, arguments);
}

// Waits on the count rather than on particular children, so a program started by another thread
// during the wait prolongs it. The lock is given up while waiting, which lets the reaping threads
// lower the count.
void Device::WaitForURLOpeners() {
    DeviceState& s = State();
    std::unique_lock lock(s.mutex);
    s.openersDone.wait(lock, [&s] { return s.runningOpeners == 0; });
}

std::string Device::ClipboardText() {
    DeviceState& s = State();
    std::lock_guard lock(s.mutex);
    return s.clipboard;
}

void Device::SetClipboardText(std::string text) {
    DeviceState& s = State();
    std::lock_guard lock(s.mutex);
    s.clipboard = std::move(text);
}

Device::ListenerToken& Device::ListenerToken::operator=(ListenerToken&& other) noexcept {
    if (this != &other) {
        // Ends the registration this token held before taking over the other one. The self-check
        // above is needed because otherwise a self-move would remove its own listener.
        Remove();
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

void Device::ListenerToken::Remove() {
    if (id_ == 0) return;
    DeviceState& s = State();
    // Destroying a listener destroys what it captured, possibly another token whose Remove locks
    // the same mutex.
    std::shared_ptr<Listener> dropped;  // destroyed after the lock is released
    {
        std::lock_guard lock(s.mutex);
        // The id may be gone already, for example after ResetForTesting; the token is then just
        // emptied.
        const auto it = s.listeners.find(id_);
        if (it != s.listeners.end()) {
            dropped = std::move(it->second);
            s.listeners.erase(it);
        }
    }
    id_ = 0;
}

Device::ListenerToken Device::AddPauseListener(std::function<void(bool paused)> listener) {
    return AddListener(Listener(std::in_place_type<PauseListener>, std::move(listener)));
}

Device::ListenerToken Device::AddLowMemoryListener(std::function<void()> listener) {
    return AddListener(Listener(std::in_place_type<LowMemoryListener>, std::move(listener)));
}

void Device::RaisePause(bool paused) {
    Raise<PauseListener>("pause", paused);
}
void Device::RaiseLowMemory() {
    Raise<LowMemoryListener>("low-memory");
}

void Device::ResetForTesting() {
    DeviceState& s = State();
    // Declared before the lock, so it is destroyed after the lock is released and captured tokens
    // can still lock the mutex.
    std::map<std::uint64_t, std::shared_ptr<Listener>> dropped;
    std::lock_guard lock(s.mutex);
    s.language.clear();
    s.region.clear();
    s.model.clear();
    s.operatingSystem.clear();
    s.graphicsDevice.clear();
    s.screenWidth = kDefaultScreenWidth;
    s.screenHeight = kDefaultScreenHeight;
    s.screenDpi = kDefaultScreenDpi;
    s.appVersion.clear();
    s.lastUrl.clear();
    s.launchAllowed = false;
    s.openerProgram.clear();
    s.clipboard.clear();
    // nextListenerId is left alone on purpose: a token from before the reset would otherwise share
    // its id with a new listener and remove it.
    dropped.swap(s.listeners);
}

}  // namespace engine
