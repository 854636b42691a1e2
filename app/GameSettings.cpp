#include "app/GameSettings.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <map>
#include <utility>

#include "engine/crypto/Guid.h"

namespace {

// An unset variable and one set to nothing both come back as an empty string, which Parse treats
// as "not given". The text is copied because the storage behind getenv can change with a later
// change of the environment.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Reads a whole decimal number within min and max, both included, and leaves out untouched on
// failure.
bool ParseInt(const std::string& text, long min, long max, long& out) {
    if (text.empty()) return false;
    // strtol leaves end at the first character it could not use, so "12a" stops at 'a' and is
    // refused, while "12" ends on the terminator. Text without any number leaves end at the start
    // and fails the same way. The empty string is turned away earlier because there the start
    // already is the terminator, and it would pass as 0.
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (!end || *end != '\0' || value < min || value > max) return false;
    out = value;
    return true;
}

// One of the named choices; false (and out untouched) for any other text.
template <class T>
bool ParseChoice(const std::string& text, std::initializer_list<std::pair<const char*, T>> choices, T& out) {
    // The comparison is of whole text and case-sensitive, so "auto" matches and "Auto" does not. T
    // is deduced from out, as the nested braces the callers pass cannot supply it.
    for (const auto& [name, value] : choices) {
        if (text != name) continue;
        out = value;
        return true;
    }
    return false;
}

// Empty text matches no choice and gives false, so Parse calls this only when something was given
// and otherwise keeps the default.
bool ParseConsentRequired(const std::string& text, KitSettings::ConsentRequirement& out) {
    using R = KitSettings::ConsentRequirement;
    return ParseChoice(text, {{"auto", R::Auto}, {"yes", R::Yes}, {"no", R::No}}, out);
}

// The option's words differ from the enumerators: "none" selects NoFill and "fail" selects
// FailShow. As with the consent requirement, empty text is refused and the caller has to test for
// it.
bool ParseAdsMode(const std::string& text, KitSettings::AdsMode& out) {
    using M = KitSettings::AdsMode;
    return ParseChoice(text, {{"dummy", M::Dummy}, {"none", M::NoFill}, {"fail", M::FailShow}}, out);
}

// The answer has three states: true, false, and no value, which means the form is left for the
// player. Empty text counts as "ask", so Parse can call this without testing for emptiness first.
// Unknown text returns false and leaves out as it was.
bool ParseConsentAnswer(const std::string& text, std::optional<bool>& out) {
    if (text == "accept")
        out = true;
    else if (text == "refuse")
        out = false;
    else if (text.empty() || text == "ask")
        out.reset();
    else
        return false;
    return true;
}

// Both limits are included: 64 is accepted and 63 is not. They are long to match ParseInt, and
// small enough that the later casts to int lose nothing.
constexpr long kMinWindowSide = 64;
constexpr long kMaxWindowSide = 16384;

bool IsHttpsUrl(const std::string& url) {
    return url.rfind("https://", 0) == 0 && url.size() > 8;
}

bool IsAlphanumeric(char c) {
    // Written as plain ranges rather than with std::isalnum, whose answer depends on the locale
    // and which is undefined for a negative char, as bytes of UTF-8 text can be.
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Keys travel in request headers: only their own alphabet, so none can add a header or end one early.
bool IsWriteKey(const std::string& key) {
    return std::all_of(key.begin(), key.end(), IsAlphanumeric);
}

// Looks at the alphabet only: the text is not decoded, and the place of '=' and the length are not
// checked. An empty key passes here, and CheckAnalyticsSettings asks for one separately when a
// host is given.
bool IsBase64Key(const std::string& key) {
    return std::all_of(key.begin(), key.end(),
                       [](char c) { return IsAlphanumeric(c) || c == '+' || c == '/' || c == '='; });
}

// "name" or "name:port": letters, digits, '.' and '-', then at most one port of digits.
bool IsHostAndPort(const std::string& text) {
    // With "localhost:8443" the colon is at 9, the host is "localhost" and "8443" goes to
    // ParseInt. Without a colon, find gives npos and substr takes the whole text as the host.
    // ":8443" fails for its empty host.
    const std::size_t colon = text.find(':');
    const std::string host = text.substr(0, colon);
    if (host.empty() || !std::all_of(host.begin(), host.end(),
                                     [](char c) { return IsAlphanumeric(c) || c == '.' || c == '-'; }))
        return false;
    if (colon == std::string::npos) return true;
    // Only the validity of the port matters, so the parsed number is dropped. Because the split is
    // at the first colon, "a:1:2" hands "1:2" to ParseInt, which stops at the second colon and
    // refuses it; "a:" fails on the empty port.
    long port = 0;
    return ParseInt(text.substr(colon + 1), 1, 65535, port);
}

bool HasControl(const std::string& text) {
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there,
    // hence below 0x20, and ordinary accented text would count as control characters.
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// The analytics services' settings, checked together; empty when they can be used.
std::string CheckAnalyticsSettings(const KitSettings& kits) {
    for (const auto& [option, url] : {std::pair<const char*, const std::string*>{"--analytics-collector-url",
                                                                                 &kits.analyticsCollectorUrl},
                                      {"--event-stream-data-plane-url", &kits.eventStreamDataPlaneUrl},
                                      {"--event-stream-control-plane-url", &kits.eventStreamControlPlaneUrl}})
        if (!url->empty() && (!IsHttpsUrl(*url) || HasControl(*url)))
            return std::string(option) + " must be an https:// address";
    // The application id has no fixed alphabet here, so only control characters such as line
    // breaks are refused.
    if (HasControl(kits.analyticsAppId)) return "--analytics-app-id holds a control character";
    if (!IsWriteKey(kits.eventStreamWriteKey))
        return "--event-stream-write-key takes letters and digits only";
    if (!IsBase64Key(kits.analyticsApiKey)) return "--analytics-api-key takes Base64 text only";
    // TryParse is used only for its verdict; the text is kept as the user wrote it.
    if (!kits.analyticsApiAppId.empty() && !engine::Guid::TryParse(kits.analyticsApiAppId))
        return "--analytics-api-app-id must be a GUID";
    if (!kits.analyticsApiHost.empty()) {
        if (!IsHostAndPort(kits.analyticsApiHost))
            return "--analytics-api-host takes a host name, with an optional :port (no scheme, no path)";
        if (kits.analyticsApiAppId.empty() || kits.analyticsApiKey.empty())
            return "--analytics-api-host needs --analytics-api-app-id and --analytics-api-key";
    }
    return {};
}

}  // namespace

// The text is written by hand and not derived from the tables in Parse, so a new or renamed
// option, variable or default has to be changed in both places. Adjacent literals are joined into
// one string: a line of output ends only at "\n", and a literal without one continues on the same
// line.
std::string GameSettings::HelpText() {
    return "Usage: freekick [options]\n"
           "  --api-url URL       game API base URL, ending in /api/v1   (env FREEKICK_API_URL)\n"
           "  --content-url URL   static-content base URL, ending in /static-client (env "
           "FREEKICK_CONTENT_URL)\n"
           "                      with neither given, the game starts its stand-in backend on loopback\n"
           "  --ca-file PATH      CA certificate the backend is checked against (env FREEKICK_CA_FILE)\n"
           "  --data-dir DIR      persistent folder (env FREEKICK_DATA_DIR; default "
           "~/.local/share/freekick)\n"
           "  --cache-dir DIR     cache folder (env FREEKICK_CACHE_DIR; default ~/.cache/freekick)\n"
           "  --log-file PATH     also write the log to this file (env FREEKICK_LOG_FILE)\n"
           "  --menu-scene NAME   name of the menu scene (default MainMenu)\n"
           "  --headless          run without a window (the default)\n"
           "  --window            run in a desktop window (env FREEKICK_WINDOW=1)\n"
           "  --window-size WxH   window size in screen units (default 540x960)\n"
           "  --fullscreen        fill the screen\n"
           "  --gles              use OpenGL ES 3.0 over EGL rather than OpenGL 3.3 core\n"
           "  --screenshot FILE   write a PNG of the window, with one of:\n"
           "    --screenshot-on-menu   once the menu is on screen\n"
           "    --screenshot-frame N   after frame N\n"
           "  --frames N          stop after N frames (0: no limit; default 0)\n"
           "  --fps N             frames per second of the headless loop (default 60)\n"
           "  --exit-on-menu      exit with 0 once the menu scene is active (scripted runs)\n"
           "  --developer-panel   a DEV button on the menu opens the developer panel\n"
           "  --autoplay          headless: a scripted player plays the local side of each match, taps the\n"
           "                      save circles and returns to the menu at the end; game time runs 1/60 s a\n"
           "                      frame (env FREEKICK_AUTOPLAY=1)\n"
           "  --autoplay-seed N   the seed of the scripted player and of its matches (default 1; env\n"
           "                      FREEKICK_AUTOPLAY_SEED)\n"
           "  --screen-audit      audit every screen a player sees once it has settled (texts, fit, reach,\n"
           "                      overlaps, the world a screen needs, sprites, empty sections); each finding "
           "is\n"
           "                      logged as a line \"Screen audit: ...\", their count at exit (env\n"
           "                      FREEKICK_SCREEN_AUDIT=1)\n"
           "  --screen-audit-allow FILE\n"
           "                      the same, with the allow-list of known faults: the count of the others, "
           "and\n"
           "                      its lines that matched nothing on the screens seen, are logged at exit\n"
           "  --accept-terms      accept the terms box, as the player would (env FREEKICK_ACCEPT_TERMS=1)\n"
           "  --consent-required auto|yes|no\n"
           "                      whether the consent form is asked: by the device region (auto, the "
           "default)\n"
           "                      or always or never (env FREEKICK_CONSENT_REQUIRED)\n"
           "  --consent-answer accept|refuse|ask\n"
           "                      answer the consent form as the player would (scripted runs; default ask)\n"
           "                      (env FREEKICK_CONSENT_ANSWER)\n"
           "  --conversion-data PATH\n"
           "                      a JSON object file that stands for the install's conversion data (env\n"
           "                      FREEKICK_CONVERSION_DATA); without it the attribution kit reports none\n"
           "  --attribution-dev-key KEY, --attribution-app-id ID, --social-app-id ID, --ads-app-key KEY,\n"
           "  --push-app-id ID    the outside services' keys and ids, empty by default and never logged "
           "(env\n"
           "                      FREEKICK_ATTRIBUTION_DEV_KEY, FREEKICK_ATTRIBUTION_APP_ID,\n"
           "                      FREEKICK_SOCIAL_APP_ID, FREEKICK_ADS_APP_KEY, FREEKICK_PUSH_APP_ID; the\n"
           "                      environment keeps a key out of process lists)\n"
           "  --analytics-app-id ID, --analytics-collector-url URL\n"
           "                      the mobile analytics kit's application id and the collector its calls are\n"
           "                      uploaded to (env FREEKICK_ANALYTICS_APP_ID, "
           "FREEKICK_ANALYTICS_COLLECTOR_URL)\n"
           "  --event-stream-write-key KEY, --event-stream-data-plane-url URL,\n"
           "  --event-stream-control-plane-url URL\n"
           "                      the event-stream kit's write key and addresses (env\n"
           "                      FREEKICK_EVENT_STREAM_WRITE_KEY, FREEKICK_EVENT_STREAM_DATA_PLANE_URL,\n"
           "                      FREEKICK_EVENT_STREAM_CONTROL_PLANE_URL)\n"
           "  --analytics-api-host HOST[:PORT], --analytics-api-app-id GUID, --analytics-api-key KEY\n"
           "                      the event-analytics web API (env FREEKICK_ANALYTICS_API_HOST,\n"
           "                      FREEKICK_ANALYTICS_API_APP_ID, FREEKICK_ANALYTICS_API_KEY); without a "
           "host\n"
           "                      no events go there. With the in-process stand-in, what is not given "
           "points\n"
           "                      at the stand-in, with keys made at start. Keys are never logged.\n"
           "  --ads dummy|none|fail\n"
           "                      the rewarded ads: the local dummy ad (the default), no ad ever available, "
           "or\n"
           "                      every show failing (env FREEKICK_ADS)\n"
           "  --help              this text\n";
}

// args must not include the program's name, as the loop starts at index 0 and would refuse it as
// an unknown argument. error and helpRequested may both be null. helpRequested is only ever set to
// true, so the caller has to start it at false.
std::optional<GameSettings> GameSettings::Parse(const std::vector<std::string>& args, std::string* error,
                                                bool* helpRequested) {
    GameSettings s;
    s.apiBaseUrl = Env("FREEKICK_API_URL");
    s.contentBaseUrl = Env("FREEKICK_CONTENT_URL");
    s.caFile = Env("FREEKICK_CA_FILE");
    s.dataDir = Env("FREEKICK_DATA_DIR");
    s.cacheDir = Env("FREEKICK_CACHE_DIR");
    s.logFile = Env("FREEKICK_LOG_FILE");
    // Switches read from the environment count only when they are exactly "1"; "true" or "yes"
    // leaves them off.
    s.acceptTerms = Env("FREEKICK_ACCEPT_TERMS") == "1";
    // Kept as text so that an argument can still replace it before it is checked: a bad
    // FREEKICK_CONSENT_REQUIRED does no harm when --consent-required gives a good value.
    std::string consentRequired = Env("FREEKICK_CONSENT_REQUIRED");
    std::string consentAnswer = Env("FREEKICK_CONSENT_ANSWER");
    s.kits.conversionDataFile = Env("FREEKICK_CONVERSION_DATA");
    s.kits.attributionDevKey = Env("FREEKICK_ATTRIBUTION_DEV_KEY");
    s.kits.attributionAppId = Env("FREEKICK_ATTRIBUTION_APP_ID");
    s.kits.socialAppId = Env("FREEKICK_SOCIAL_APP_ID");
    s.kits.adsAppKey = Env("FREEKICK_ADS_APP_KEY");
    s.kits.pushAppId = Env("FREEKICK_PUSH_APP_ID");
    std::string adsMode = Env("FREEKICK_ADS");
    s.kits.analyticsAppId = Env("FREEKICK_ANALYTICS_APP_ID");
    s.kits.analyticsCollectorUrl = Env("FREEKICK_ANALYTICS_COLLECTOR_URL");
    s.kits.eventStreamWriteKey = Env("FREEKICK_EVENT_STREAM_WRITE_KEY");
    s.kits.eventStreamDataPlaneUrl = Env("FREEKICK_EVENT_STREAM_DATA_PLANE_URL");
    s.kits.eventStreamControlPlaneUrl = Env("FREEKICK_EVENT_STREAM_CONTROL_PLANE_URL");
    s.kits.analyticsApiHost = Env("FREEKICK_ANALYTICS_API_HOST");
    s.kits.analyticsApiAppId = Env("FREEKICK_ANALYTICS_API_APP_ID");
    s.kits.analyticsApiKey = Env("FREEKICK_ANALYTICS_API_KEY");
    // Headless is the default, so the test is turned round: anything but "1" gives a headless run.
    // --headless can still undo FREEKICK_WINDOW=1.
    s.headless = Env("FREEKICK_WINDOW") != "1";
    s.autoplay = Env("FREEKICK_AUTOPLAY") == "1";
    s.screenAudit = Env("FREEKICK_SCREEN_AUDIT") == "1";
    std::string autoplaySeed = Env("FREEKICK_AUTOPLAY_SEED");

    // The single way out on a refusal: the reason is stored if the caller wants it, and the
    // half-filled settings are dropped.
    auto fail = [&](const std::string& reason) -> std::optional<GameSettings> {
        if (error) *error = reason;
        return std::nullopt;
    };
    // Options that take free text, mapped to the string each one fills. The pointers lead into s
    // and into the locals above, so these must be declared before the map and stay in place while
    // the loop runs. An option added here needs no branch of its own in the loop.
    const std::map<std::string, std::string*> textOptions = {
        {"--api-url", &s.apiBaseUrl},
        {"--content-url", &s.contentBaseUrl},
        {"--ca-file", &s.caFile},
        {"--data-dir", &s.dataDir},
        {"--cache-dir", &s.cacheDir},
        {"--log-file", &s.logFile},
        {"--menu-scene", &s.menuScene},
        {"--consent-required", &consentRequired},
        {"--consent-answer", &consentAnswer},
        {"--conversion-data", &s.kits.conversionDataFile},
        {"--attribution-dev-key", &s.kits.attributionDevKey},
        {"--attribution-app-id", &s.kits.attributionAppId},
        {"--social-app-id", &s.kits.socialAppId},
        {"--ads-app-key", &s.kits.adsAppKey},
        {"--push-app-id", &s.kits.pushAppId},
        {"--ads", &adsMode},
        {"--analytics-app-id", &s.kits.analyticsAppId},
        {"--analytics-collector-url", &s.kits.analyticsCollectorUrl},
        {"--event-stream-write-key", &s.kits.eventStreamWriteKey},
        {"--event-stream-data-plane-url", &s.kits.eventStreamDataPlaneUrl},
        {"--event-stream-control-plane-url", &s.kits.eventStreamControlPlaneUrl},
        {"--analytics-api-host", &s.kits.analyticsApiHost},
        {"--analytics-api-app-id", &s.kits.analyticsApiAppId},
        {"--analytics-api-key", &s.kits.analyticsApiKey},
        {"--screenshot", &s.screenshotFile},
        {"--screen-audit-allow", &s.screenAuditAllowList}};

    // i also moves inside the body: an option with a value steps over it with ++i, so the value is
    // not read as an option in the next round. When an option is repeated, the last one wins.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        // Returns at once, before the checks below, so help works even with an unusable
        // environment; the settings returned with it are unchecked. Arguments are read in order,
        // so an unknown one placed before --help is still refused.
        if (arg == "--help" || arg == "-h") {
            if (helpRequested) *helpRequested = true;
            return s;
        }
        if (auto it = textOptions.find(arg); it != textOptions.end()) {
            // The next argument is taken as it stands. An empty one clears what the environment
            // supplied, so the setting then counts as not given.
            if (!hasValue) return fail(arg + " needs a value");
            *it->second = args[++i];
            continue;
        }
        if (arg == "--window-size") {
            long width = 0, height = 0;
            // A missing value becomes empty text, which has no 'x' and so ends in the same message
            // as a malformed one.
            const std::string value = hasValue ? args[++i] : "";
            // For "540x960" the 'x' is at 3, giving "540" and "960". "540x960x2" is split at the
            // first 'x', and the height "960x2" is then refused by ParseInt.
            const std::size_t x = value.find('x');
            if (x == std::string::npos ||
                !ParseInt(value.substr(0, x), kMinWindowSide, kMaxWindowSide, width) ||
                !ParseInt(value.substr(x + 1), kMinWindowSide, kMaxWindowSide, height))
                return fail("--window-size takes WIDTHxHEIGHT, each " + std::to_string(kMinWindowSide) +
                            " to " + std::to_string(kMaxWindowSide));
            s.windowWidth = static_cast<int>(width);
            s.windowHeight = static_cast<int>(height);
            continue;
        }
        if (arg == "--screenshot-frame") {
            long value = 0;
            // The test of hasValue must come first: it keeps args[++i] from reading past the end.
            // The upper bound keeps the number within int for the cast below.
            if (!hasValue || !ParseInt(args[++i], 1, 100000000, value))
                return fail("--screenshot-frame takes a frame number from 1");
            s.screenshotFrame = static_cast<int>(value);
            continue;
        }
        if (arg == "--autoplay-seed") {
            if (!hasValue) return fail("--autoplay-seed needs a value");
            autoplaySeed = args[++i];
            continue;
        }
        // Both options share one parser and accept 0. For --frames that means no limit; for --fps,
        // GameLauncher::Finish tests for a rate above 0 before dividing by it.
        if (arg == "--frames" || arg == "--fps") {
            long value = 0;
            if (!hasValue || !ParseInt(args[++i], 0, 100000000, value))
                return fail(arg + " takes a whole number");
            if (arg == "--frames")
                s.frameLimit = static_cast<int>(value);
            else
                s.targetFps = static_cast<double>(value);
            continue;
        }
        // Switches without a value. The branches only record what was asked; conflicts between
        // them wait until the loop is done, so "--autoplay --window --headless" is accepted
        // because the last window choice is headless.
        if (arg == "--headless") {
            s.headless = true;
        } else if (arg == "--window") {
            s.headless = false;
        } else if (arg == "--fullscreen") {
            s.fullscreen = true;
        } else if (arg == "--gles") {
            s.gles = true;
        } else if (arg == "--screenshot-on-menu") {
            s.screenshotOnMenu = true;
        } else if (arg == "--exit-on-menu") {
            s.exitOnMenu = true;
        } else if (arg == "--developer-panel") {
            s.developerPanel = true;
        } else if (arg == "--accept-terms") {
            s.acceptTerms = true;
        } else if (arg == "--returning-player") {
            s.returningPlayer = true;
        } else if (arg == "--autoplay") {
            s.autoplay = true;
        } else if (arg == "--screen-audit") {
            s.screenAudit = true;
        } else {
            return fail("unknown argument '" + arg + "' (see --help)");
        }
    }
    // Either both backend addresses or neither: half a remote setup would talk to two different services.
    if (s.apiBaseUrl.empty() != s.contentBaseUrl.empty())
        return fail("--api-url and --content-url go together (give both or neither)");
    // Testing the API address alone for emptiness is enough, because the check above has made sure
    // that both are given or neither is.
    if (!s.apiBaseUrl.empty() && (!IsHttpsUrl(s.apiBaseUrl) || !IsHttpsUrl(s.contentBaseUrl)))
        return fail("the backend URLs must be https:// addresses");
    if (s.menuScene.empty()) return fail("--menu-scene needs a name");
    // Empty text keeps the default seed. The upper bound is the largest signed 32-bit number,
    // which fits a long on every platform and the unsigned 32-bit field without loss.
    if (!autoplaySeed.empty()) {
        long seed = 0;
        if (!ParseInt(autoplaySeed, 0, 2147483647L, seed))
            return fail("--autoplay-seed takes a whole number from 0");
        s.autoplaySeed = static_cast<std::uint32_t>(seed);
    }
    // Tested after the loop because either side may come from the environment: FREEKICK_WINDOW=1
    // with --autoplay is refused unless --headless is given too.
    if (s.autoplay && !s.headless) return fail("--autoplay plays headless runs only");
    // An allow-list switches the audit on by itself. GameLauncher::Prepare loads the list whenever
    // it is named, but Boot creates the ScreenWatch that takes it only when screenAudit is set.
    if (!s.screenAuditAllowList.empty()) s.screenAudit = true;
    if (!consentRequired.empty() && !ParseConsentRequired(consentRequired, s.kits.consentRequired))
        return fail("--consent-required takes auto, yes or no");
    if (!ParseConsentAnswer(consentAnswer, s.kits.consentAnswer))
        return fail("--consent-answer takes accept, refuse or ask");
    if (!adsMode.empty() && !ParseAdsMode(adsMode, s.kits.ads))
        return fail("--ads takes dummy, none or fail");
    // Runs last among the checks on the kits, and its text is passed on unchanged. The messages
    // name the option but not its value, so a rejected key does not end up in the output.
    if (const std::string problem = CheckAnalyticsSettings(s.kits); !problem.empty()) return fail(problem);
    // A screenshot needs a file and exactly one moment. shotWhen says that at least one moment was
    // chosen, a frame counting only from 1. So a file without a moment, a moment without a file,
    // and both moments together are refused in turn, and last a file in a headless run.
    const bool shotWhen = s.screenshotOnMenu || s.screenshotFrame > 0;
    if (!s.screenshotFile.empty() && !shotWhen)
        return fail("--screenshot needs --screenshot-on-menu or --screenshot-frame N");
    if (s.screenshotFile.empty() && shotWhen)
        return fail("--screenshot-on-menu and --screenshot-frame need --screenshot FILE");
    if (s.screenshotOnMenu && s.screenshotFrame > 0)
        return fail("take the screenshot on the menu or at a frame, not both");
    if (!s.screenshotFile.empty() && s.headless)
        return fail("--screenshot needs --window (headless runs draw nothing)");
    // The values are consistent with each other, but nothing has been opened yet: whether the
    // folders, the log file and the allow-list can be used is found out in GameLauncher::Prepare.
    return s;
}
