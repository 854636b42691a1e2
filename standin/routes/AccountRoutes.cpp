// Account and profile routes. Rules:
// - refresh-profile answers the profile as it stands;
// - delete-user removes the account and its session, so the device's next login starts a new player;
// - change-name takes 4 to 15 letters, digits or underscores, the game's own name rules (InvalidUserName);
// - change-language takes a language code of 2 to 10 letters, '-' or '_' (InvalidLanguage);
// - link-sns-id keeps the sign-in id in the profile's field for its type; an id that another account holds is
//   refused (SnsLinkedToAnotherUserProfile), and so is a second, different id of a type already linked
//   (UserProfileAlreadyLinkedToSns);
// - set-user-properties merges text values (at most 64 names of up to 64 characters, values of up to 256)
//   into the user properties kept in the game profile and answers the whole set;
// - attribution-event-sent records a known event id once in the attribution profile;
// - record-menu-playtime adds non-negative seconds to the menu play time;
// - track-rate-this-game keeps each of the three rating values that is not -1.
#include <algorithm>
#include <string>

#include "online/models/ProfileRecords.h"
#include "online/models/RequestRecords.h"
#include "standin/Server.h"
#include "standin/routes/RouteSupport.h"
#include "standin/routes/Routes.h"

namespace standin::routes {
namespace {

using namespace Online::Server::Models;

constexpr std::size_t kMaxProperties = 64;
constexpr std::size_t kMaxPropertyName = 64;
constexpr std::size_t kMaxPropertyValue = 256;

// Works on bytes with explicit ASCII ranges, so the locale has no influence and an accented letter
// is refused. "Bob" is too short, "Bob_1" passes.
bool IsName(const std::string& name) {
    if (name.size() < 4 || name.size() > 15) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    });
}

// Checks the shape only, not whether the language exists: "en" and "pt-BR" pass, while "es-419"
// fails because digits are not allowed.
bool IsLanguage(const std::string& language) {
    if (language.size() < 2 || language.size() > 10) return false;
    return std::all_of(language.begin(), language.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
    });
}

// Compares the raw number with the enum's name table, so an event is accepted only if it has an
// entry there.
bool IsAttributionEvent(std::int32_t id) {
    for (const auto& [event, name] : json::EnumNames<AttributionProfile::Events>::names) {
        if (static_cast<std::int32_t>(event) == id) return true;
    }
    return false;
}

// Points into the given profile, so the caller can both read the linked id and write a new one
// through it. A type outside the three cases gives null, which the caller has to test.
std::string* SnsField(UserProfile& profile, SnsType type) {
    switch (type) {
        case SnsType::GoogleId:
            return &profile.google_id;
        case SnsType::AppleId:
            return &profile.apple_id;
        case SnsType::EditorSNS:
            return &profile.test_sns_editor_id;
    }
    return nullptr;
}

// Key under which a stored profile's JSON holds the id that SnsField reaches in the typed profile;
// the two switches have to cover the same types. The empty fallback is not reached from
// link-sns-id, which refuses such a type as soon as SnsField returns null.
const char* SnsKey(SnsType type) {
    switch (type) {
        case SnsType::GoogleId:
            return "agpid";
        case SnsType::AppleId:
            return "iosid";
        case SnsType::EditorSNS:
            return "etsid";
    }
    return "";
}

// The user-properties document as the game keeps it: {"id": account, "upd": {name: {"v": text}}}.
nlohmann::ordered_json& UserProperties(PlayerData& player) {
    // The returned reference is into the player's own game profile, so whatever the caller writes
    // through it changes the player. A missing or non-object document is replaced first, since
    // indexing a JSON text or number by name would throw.
    GameProfile& game = player.game();
    if (!game.userProperties || !game.userProperties->is_object())
        game.userProperties = std::make_shared<nlohmann::ordered_json>(nlohmann::ordered_json::object());
    nlohmann::ordered_json& properties = *game.userProperties;
    properties["id"] = player.accountId();
    // Indexing a missing "upd" inserts null, which is not an object, so this one test covers both
    // an absent and a malformed entry.
    if (!properties["upd"].is_object()) properties["upd"] = nlohmann::ordered_json::object();
    return properties;
}

// Checks every property before the player is touched, so one bad entry refuses the request and
// none of its values are merged.
ApiReply SetUserProperties(Server& server, const ApiRequest& request) {
    if (!request.json.is_object())
        return Refuse(CustomResultCode::InvalidPayload, "The body must be an object");
    // A missing "pv_d" reads as null and is accepted like an explicit null: nothing is merged and
    // the reply is the current set.
    const nlohmann::json values = request.json.value("pv_d", nlohmann::json());
    if (!values.is_null() && !values.is_object())
        return Refuse(CustomResultCode::InvalidPayload, "\"pv_d\" must map names to values");
    if (values.is_object()) {
        if (values.size() > kMaxProperties)
            return Refuse(CustomResultCode::InvalidPayload, "Too many properties");
        for (const auto& [name, value] : values.items()) {
            // For a value that is not an object, end() stands in for "not found". The condition
            // below tests readable before it looks at text again, so that iterator is never
            // dereferenced.
            const auto text = value.is_object() ? value.find("v") : value.end();
            const bool readable = text != value.end() && (text->is_string() || text->is_null());
            if (name.empty() || name.size() > kMaxPropertyName || !readable ||
                (text->is_string() && text->get<std::string>().size() > kMaxPropertyValue))
                return Refuse(CustomResultCode::InvalidPayload,
                              "A property must be {\"v\": text} under a short name");
        }
    }
    return WithPlayer(server, request, [&](Turn& turn) {
        // Names in the request overwrite, other names stay, and a null value is stored as empty
        // text. With a=1 and b=2 stored, sending b=null and c=3 leaves a=1, b="" and c=3.
        nlohmann::ordered_json& properties = UserProperties(turn.player);
        if (values.is_object()) {
            for (const auto& [name, value] : values.items())
                properties["upd"][name] = {
                    {"v", value["v"].is_null() ? std::string() : value["v"].get<std::string>()}};
        }
        ApiReply reply;
        reply.body = properties.dump();
        return reply;
    });
}

}  // namespace

void RegisterAccount(Server& server) {
    server.Handle("GET", "/core/refresh-profile", [&server](const ApiRequest& request) {
        return WithPlayer(server, request, [](Turn& turn) { return Reply(turn.player.profile); });
    });

    // Works on the account store directly by the request's account id instead of through
    // WithPlayer, as there is no profile left to answer with afterwards.
    server.Handle("GET", "/game/delete-user", [&server](const ApiRequest& request) {
        if (!server.accounts().Delete(request.accountId))
            return Refuse(CustomResultCode::NullUserProfile, "The account has no profile");
        return Reply(EmptyResultCommon{});
    });

    server.Handle("POST", "/core/change-name", [&server](const ApiRequest& request) {
        return WithPlayer<ChangeNameRequest>(server, request, [](Turn& turn, ChangeNameRequest& body) {
            if (!IsName(body.name))
                return Refuse(CustomResultCode::InvalidUserName,
                              "A name has 4 to 15 letters, digits or underscores");
            turn.player.game().playerProfile.name = body.name;
            return Reply(turn.player.profile);
        });
    });

    server.Handle("POST", "/core/change-language", [&server](const ApiRequest& request) {
        return WithPlayer<ChangeLanguageRequest>(
            server, request, [](Turn& turn, ChangeLanguageRequest& body) {
                if (!IsLanguage(body.language))
                    return Refuse(CustomResultCode::InvalidLanguage, "The language is not a language code");
                turn.player.game().playerProfile.language = body.language;
                return Reply(turn.player.profile);
            });
    });

    server.Handle("POST", "/core/link-sns-id", [&server](const ApiRequest& request) {
        return WithPlayer<LoginSnsRequest>(server, request, [](Turn& turn, LoginSnsRequest& body) {
            std::string* field = SnsField(turn.player.profile, body.sns_type);
            // The null test comes first because the following checks and the final write all go
            // through field.
            if (!field || body.sns_id.empty() || body.sns_id.size() > 256)
                return Refuse(CustomResultCode::InvalidPayload, "The sign-in id is missing or too long");
            // Sending the id that is already linked passes this test and ends by writing the same
            // value again, so a repeated request succeeds.
            if (!field->empty() && *field != body.sns_id)
                return Refuse(CustomResultCode::UserProfileAlreadyLinkedToSns,
                              "The profile is linked to another id of that sign-in");
            // Searches the stored JSON of all accounts, so the cost grows with their number.
            // Entries without a profile object are passed over. The player's own account is
            // skipped too; otherwise repeating a link would find the player's own id and be
            // refused as someone else's.
            for (const auto& account : turn.root["accounts"]) {
                const auto profile = account.is_object() ? account.find("profile") : account.end();
                if (profile == account.end() || !profile->is_object() ||
                    account.value("aid", "") == turn.player.accountId())
                    continue;
                // Only the key of the same sign-in type is compared, so an equal id text under
                // another type is no conflict.
                const auto linked = profile->find(SnsKey(body.sns_type));
                if (linked != profile->end() && linked->is_string() && *linked == body.sns_id)
                    return Refuse(CustomResultCode::SnsLinkedToAnotherUserProfile,
                                  "The sign-in id belongs to another player");
            }
            *field = body.sns_id;
            return Reply(turn.player.profile);
        });
    });

    server.Handle("POST", "/core/set-user-properties",
                  [&server](const ApiRequest& request) { return SetUserProperties(server, request); });

    server.Handle("POST", "/game/attribution-event-sent", [&server](const ApiRequest& request) {
        return WithPlayer<IntRequest>(server, request, [](Turn& turn, IntRequest& body) {
            // Tested before the account is indexed below, because indexing alone would already add
            // an "atp" entry for a refused event.
            if (!IsAttributionEvent(body.param))
                return Refuse(CustomResultCode::InvalidPayload, "Not an attribution event");
            nlohmann::json& attribution = turn.player.account["atp"];
            // A braced list holding one name and value pair becomes a JSON object, here {"aid":
            // account id}. It replaces a missing or malformed entry, while an existing object
            // keeps its other fields.
            if (!attribution.is_object()) attribution = {{"aid", turn.player.accountId()}};
            nlohmann::json& sent = attribution["aes_l"];
            if (!sent.is_array()) sent = nlohmann::json::array();
            // The search makes repeats harmless: with [3] stored, another 3 leaves [3], and a 5
            // gives [3, 5].
            if (std::find(sent.begin(), sent.end(), body.param) == sent.end()) sent.push_back(body.param);
            return Reply(EmptyResultCommon{});
        });
    });

    server.Handle("POST", "/game/record-menu-playtime", [&server](const ApiRequest& request) {
        return WithPlayer<LongRequest>(server, request, [](Turn& turn, LongRequest& body) {
            // The limit applies to each report, not to the total: 86400 is accepted and 86401
            // refused, while the sum kept in the profile may go beyond a day.
            constexpr std::int64_t kDay = 24 * 3600;
            if (body.value < 0 || body.value > kDay)
                return Refuse(CustomResultCode::InvalidPayload, "Play time is 0 to 86400 seconds");
            turn.player.game().statisticsProfile.playTime.menusPlayTime += body.value;
            return Reply(EmptyResultCommon{});
        });
    });

    server.Handle("POST", "/game/track-rate-this-game", [&server](const ApiRequest& request) {
        return WithPlayer<RateUsRequest>(server, request, [](Turn& turn, RateUsRequest& body) {
            RatingProfile& rating = turn.player.game().ratingProfile;
            // Each value is tested separately, so a request of 5, -1, -1 changes localRating
            // alone. Zero is an ordinary value and overwrites what was stored.
            if (body.localRating != -1) rating.localRating = body.localRating;
            if (body.hasRatedGame != -1) rating.hasRatedGame = body.hasRatedGame;
            if (body.lastRequestedRateUs != -1) rating.lastRequestedRateUs = body.lastRequestedRateUs;
            return Reply(EmptyResultCommon{});
        });
    });
}

}  // namespace standin::routes
