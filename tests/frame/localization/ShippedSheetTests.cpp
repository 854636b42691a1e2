/*
 * Checks the localisation sheet that ships with the game against what the game needs from it. The
 * sheet must equal its spreadsheet export after conversion, load without warnings, contain the ids
 * used by code and configuration, and hold texts that can be formatted. The ids come from the word
 * list below and from a walk over the configuration and shop fixtures; the lookups run through a
 * real manager that reads the shipped file.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/crypto/Guid.h"
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "engine/testing/Harness.h"
#include "engine/text/CompositeFormat.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/sheets/CSVLoader.h"
#include "frame/spine/ContentPaths.h"

namespace fs = std::filesystem;

namespace {

// Every text id the game's code asks the localisation for.
const char* const kGameTextIds =
    "ERROR_ERROR ERROR_UNKNOWN ERROR_ENCOUNTERED ERROR_NO_MATCH ERROR_OUT_OF_ROUND ERROR_ALONE "
    "ERROR_CHANGE_LANGUAGE ERROR_NAME_EMPTY ERROR_NAME_SHORT ERROR_NAME_LONG ERROR_NAME_SPACES "
    "ERROR_NAME_INVALID ERROR_PURCHASE_CANNOT_COMPLETE ERROR_PURCHASE_CANNOT_COMPLETE_INVALID_TYPE "
    "STRING_PURCHASE_AD_ERROR AD_NOT_AVAILABLE STRING_ACCOUNT_FLAGGED STRING_UPDATE_AVAILABLE "
    "STRING_NEW_VERSION STRING_SERVER_MAINTENANCE STRING_SERVER_CONNECTION STRING_SERVER_ERROR "
    "STRING_SERVER_BUSY STRING_SERVER_OUT_OF_SYNC STRING_SERVER_NOT_IMPLEMENTED STRING_USER_FOUND "
    "STRING_LOGIN_TO_EXISTING_USER STRING_CANNOT_LOGIN_MULTIPLE_SNS STRING_APPLE_DISCONNECT_ERROR "
    "STRING_DISCONNECT BUTTON_DELETE_PROFILE DELETE_PROFILE_CONFIRMATION RATE_US_ABOUT_TO_RATE "
    "NOTIFICATIONS_ALLOW NOTIFICATIONS_CONSENT NOTIFICATIONS_CONSENT_YES NOTIFICATIONS_CONSENT_NO "
    "OPTIONS_QUALITY_LOW OPTIONS_QUALITY_MEDIUM OPTIONS_QUALITY_HIGH LOADING_ARENA TURN_WHOSE_TURN "
    "TURN_ROUND_N TURN_EXTRA_ROUND GAME_SCORE_AMAZING_GOAL GAME_SCORE_GOAL GAME_SCORE_NEAR_MISS "
    "GAME_SCORE_MISS GAME_SCORE_WALL_HIT GAME_SCORE_OFF_THE_CROSSBAR GAME_SCORE_OFF_THE_POST "
    "GAME_SCORE_GOALKEEPER_CATCH GAME_SCORE_GOALKEEPER_DEFLECTED_1 GAME_SCORE_GOALKEEPER_DEFLECTED_2 "
    "STRING_INCREASE_GK_SKILL_AMAZING_2 STRING_INCREASE_GK_SKILL_GREAT_2 STRING_INCREASE_GK_SKILL_GOOD "
    "STRING_DEFEND_FTUE STRING_SCORE_FTUE ENDGAME_YOU_WIN ENDGAME_YOU_LOSE HEADER_POINTS "
    "STRING_MINIGAME_CURVE_AWESOME STRING_MINIGAME_CURVE_GOOD STRING_MINIGAME_CURVE_BAD_GOAL "
    "STRING_MINIGAME_POWER_AWESOME STRING_MINIGAME_POWER_GOOD STRING_MINIGAME_POWER_BAD_AIM "
    "STRING_MINIGAME_POWER_BAD_SWIPE STRING_CHALLENGE STRING_ACCURACY_CHALLENGE_TITLE "
    "STRING_CURVE_CHALLENGE_TITLE STRING_POWER_CHALLENGE_TITLE STRING_CHALLENGE_OBJECTIVE "
    "STRING_CHALLENGE_OBJECTIVE_ATTEMPTS STRING_CHALLENGE_ACCURACY_NEED STRING_CHALLENGE_CURVE_NEED "
    "STRING_CHALLENGE_POWER_NEED STRING_COMPLETED STRING_FAILED STRING_POINTS STRING_OPEN_ACCURACY "
    "STRING_OPEN_CURVE STRING_OPEN_POWER STRING_REFRESH_WITH_GEMS_TITLE STRING_REFRESH_WITH_GEMS_DESCR "
    "STRING_FTUE_CHALLENGE_OBJECTIVE STRING_FTUE_CHALLENGE_MINSTAT STRING_FTUE_CHALLENGE_SELECTION "
    "STRING_FTUE_CHALLENGE_PLAY BAG_CLAIM BAG_CLAIM_NOW BAG_UNLOCKS_TIME STRING_BAG STRING_TEXT_FREE "
    "POPUP_WIN_MATCHES POPUP_FREE_BAGS POPUP_QUEUE_FULL POPUP_ONE_BAG_AT_A_TIME SHOP_BUTTON_WATCH_AD "
    "SHOP_GEMS SHOP_GOLD SHOP_GET_N SHOP_PURCHASE_CAP_REMAINING SHOP_REFRESH_TIMER SHOP_SPECIAL_OFFER "
    "SHOP_TAG_4X_VALUE STRING_OFFER_EXPIRES_IN STRING_OFFER_HAS_EXPIRED NOT_ENOUGH_CURRENCY_CUSTOM "
    "CHARACTER_MENU_NOT_ENOUGH_SHARDS RARITY_COMMON RARITY_RARE RARITY_EPIC RARITY_LEGENDARY "
    "GEAR_TYPE_BALL GEAR_TYPE_SHOE GENDER_MALE GENDER_FEMALE FOOT_RIGHT FOOT_LEFT CAREER_LEVEL_N "
    "STRING_REACH_TO_UNLOCK STRING_LEAGUE_UNLOCK_REQUIRED STRING_CLAIM_LEAGUE_COMPLETION_REWARD "
    "STRING_ENTRY_FEE STRING_DIVISIONS_YOUR_POSITION STRING_LDB_REWARD_MESSAGE_TITLE "
    "STRING_LDB_DIVISION_REWARDS_1 STRING_LDB_DIVISION_REWARDS_2 STRING_LDB_DIVISION_REWARDS_3 "
    "STRING_LDB_DIVISION_REWARDS_N BUTTON_TOURNAMENTS COMING_SOON EVENT_NO_ACTIVE_EVENT EVENT_JOIN_SOON "
    "EVENT_STARTS_SOON EVENT_INFO_DESCRIPTION EVENT_NOT_ENOUGH_CAREER_POINTS EVENT_NOT_ENOUGH_GOLD "
    "EVENT_PLAY_MATCH_X_OF_Y EVENT_PLAY_MATCH_ENDS_IN STRING_STARTS_IN STRING_GENERIC_ENDS_IN "
    "STRING_NO_TICKET_COMPLETE_MISSION STRING_EVENT_NO_LONGER_AVAILABLE TOURNAMENT_QUALIFYING "
    "TOURNAMENT_FINALS REWARD_TOURNAMENT STRING_END_OF_EVENT_INBOX_MESSAGE STRING_BATTLEPASS_BUY_PREMIUM "
    "STRING_BATTLEPASS_END_SOON STRING_BATTLEPASS_REWARD_CLAIMED STRING_BATTLEPASS_REWARD_NOT_ENOUGH "
    "STRING_PN_FREE_BAG_AVAILABLE_TITLE STRING_PN_FREE_BAG_AVAILABLE_MESSAGE "
    "STRING_PN_BAG_TIMER_COMPLETED_TITLE STRING_PN_BAG_TIMER_COMPLETED_MESSAGE "
    "STRING_PN_TOURNAMENT_STARTED_TITLE STRING_PN_TOURNAMENT_STARTED_MESSAGE STRING_TAG_CHALLENGE_TIER_1 "
    "STRING_TAG_CHALLENGE_TIER_2 STRING_TAG_CHALLENGE_TIER_3 STRING_TAG_CHALLENGE_TIER_4 "
    "STRING_TAG_CHALLENGE_TIER_5 ";

// Splits on white space. The id list is many string literals joined by the compiler, so a piece
// must end with a space, or its last id would fuse with the first id of the next piece.
std::vector<std::string> Words(const char* text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Gives a null value when the file cannot be read, and a discarded value when it does not parse,
// since exceptions are turned off. Neither counts as an object, so the caller's is_object checks
// skip that document.
nlohmann::json ReadJson(const std::string& relative) {
    std::optional<std::string> text = engine::Files::ReadAllText(ContentPaths::Resolve(relative));
    if (!text) return nlohmann::json();
    return nlohmann::json::parse(*text, nullptr, false);
}

// The text ids the shipped configuration refers to, by the members the screens show through texts.
std::vector<std::string> ConfigurationTextIds() {
    std::vector<std::string> ids;
    const nlohmann::json config = ReadJson("fixtures/config.json");
    const nlohmann::json shop = ReadJson("fixtures/shop.json");
    // Collects a member only if it exists and is a non-empty string, so an entry that leaves a
    // text id out or blank asks nothing of the sheet.
    auto add = [&](const nlohmann::json& object, const char* key) {
        if (object.is_object() && object.contains(key) && object[key].is_string() &&
            !object[key].get<std::string>().empty())
            ids.push_back(object[key].get<std::string>());
    };
    if (config.is_object()) {
        // The configuration is const, so indexing cannot create a missing member: sections read
        // here without a contains check must be present in the fixture.
        for (const auto& [id, character] : config["chc"]["cmd"].items()) {
            // These ids are built from the entry's key and not stored in the configuration. A key
            // "ABC" would need the texts ABC_NAME and ABC_BACKSTORY.
            ids.push_back(id + "_NAME");
            ids.push_back(id + "_BACKSTORY");
        }
        // Gear follows the same scheme with a different second suffix: _NAME and _DESCRIPTION.
        for (const auto& [id, gear] : config["gc"]["gmd"].items()) {
            ids.push_back(id + "_NAME");
            ids.push_back(id + "_DESCRIPTION");
        }
        for (const auto& [id, league] : config["ac"]["nld_dict"].items()) {
            add(league, "tlid");
            add(league, "sbtlid");
        }
        for (const auto& [id, bundle] : config["bc"]["bmd"].items()) {
            // A bundle without a "d" object refers to no texts and is passed over.
            if (bundle.contains("d") && bundle["d"].is_object()) {
                add(bundle["d"], "nl");
                add(bundle["d"], "stl");
            }
        }
        // This section is optional, so its presence is tested before it is walked.
        if (config["bc"].contains("bppd_d"))
            for (const auto& [id, promo] : config["bc"]["bppd_d"].items()) {
                add(promo, "ptid");
                add(promo, "tid");
            }
        for (const auto& [id, proto] : config["mc"]["tp"].items())
            for (const char* key : {"tl", "t", "ts"}) add(proto, key);
        for (const auto& [id, division] : config["ldbc"]["dlm"].items()) add(division, "n");
    }
    if (shop.is_object()) {
        for (const auto& [group, items] : shop.items()) {
            // Groups that are not arrays hold no items to look through.
            if (!items.is_array()) continue;
            for (const auto& item : items) {
                add(item, "stlid");
                // An item can name a second text one level down, inside "v"; add copes with a "v"
                // that is not an object.
                if (item.contains("v")) add(item["v"], "tid");
            }
        }
    }
    return ids;
}

// Stores EN-US in a temporary preferences file, so the language does not depend on the machine
// running the tests. The harness exists before the constructor body runs and is still alive when
// the destructor body puts the preferences path back.
class ShippedSheet : public ::testing::Test {
protected:
    ShippedSheet()
        : prefsFile_(fs::temp_directory_path() / ("freekick-sheet-" + engine::Guid::NewGuid().ToStringN())) {
        engine::Preferences::SetFilePathForTesting(prefsFile_.string());
        engine::Preferences::SetString(LocalizationManager::PreferredLanguageKey, "EN-US");
    }
    ~ShippedSheet() override {
        engine::Preferences::SetFilePathForTesting("");
        std::error_code ignored;
        fs::remove(prefsFile_, ignored);
    }
    // Leaves localLocaleAsset unset, which makes the manager read the shipped sheet. The object
    // can therefore be created active, with nothing to assign before it wakes; the step then lets
    // the texts load.
    LocalizationManager* LoadShipped() {
        auto* loc = engine::GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
        harness.Step();
        return loc;
    }

    fs::path prefsFile_;
    engine::testing::Harness harness;
};

// The sheet file is the spreadsheet export run through the importer; editing one without the other fails
// here. GAME_UPDATE_LOCALIZATION_SHEET=1 rewrites the sheet file from the export.
TEST_F(ShippedSheet, SheetFileMatchesItsSpreadsheetExport) {
    const std::optional<std::string> exported =
        engine::Files::ReadAllText(ContentPaths::Resolve("localization/Localization.json"));
    // Stops the test here, because the next line dereferences the optional.
    ASSERT_TRUE(exported);
    const std::optional<std::vector<CSVData>> rows = CSVLoader::ProcessJsonData(*exported, false);
    ASSERT_TRUE(rows);
    // The same writer that produces the sheet file produces the expected text, so the comparison
    // is exact, down to order and quoting.
    const std::string expected = CSVLoader::GetSaveString(*rows);
    const std::string path = ContentPaths::Resolve(LocalizationManager::LocalSheetPath);
    // The variable may be unset, in which case getenv returns null, and a value other than "1"
    // leaves the file alone.
    if (const char* update = std::getenv("GAME_UPDATE_LOCALIZATION_SHEET");
        update && std::string(update) == "1") {
        ASSERT_TRUE(engine::Files::WriteAllTextAtomic(path, expected));
    }
    // The file is read again after a possible rewrite, so an update run checks what really reached
    // the disk. A missing sheet compares as an empty optional and fails without throwing.
    EXPECT_EQ(engine::Files::ReadAllText(path), std::optional<std::string>(expected));
}

TEST_F(ShippedSheet, LoadsCleanlyWithEveryLanguage) {
    // Must be created before the manager, or messages logged during loading would go uncounted.
    engine::LogCapture capture;
    LocalizationManager* loc = LoadShipped();
    ASSERT_TRUE(loc->localizationManagerLoaded());
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning) + capture.Count(engine::LogLevel::Error), 0)
        << capture.Text();
    // The order counts as well as the content: adding, dropping or moving a language column in the
    // sheet means changing this list.
    EXPECT_EQ(loc->LoadedLanguages(),
              (std::vector<std::string>{"EN-US", "EN-UK", "ES-ES", "ES-419", "FR", "DE", "PT-BR"}));
    for (const char* code : {"EN-UK", "ES-ES", "ES-419", "FR", "DE", "PT-BR"}) {
        loc->SetPreferredLanguage(code);
        // GetString returns the bracketed id for a missing or empty text, so anything else shows
        // that this language has a filled table. EN-US is absent from the loop because it is the
        // language the other tests read.
        EXPECT_NE(loc->GetString("ERROR_ERROR"), "[ERROR_ERROR]") << code;
    }
}

TEST_F(ShippedSheet, HasATextForEveryIdTheGameAsksFor) {
    LocalizationManager* loc = LoadShipped();
    std::vector<std::string> ids = Words(kGameTextIds);
    for (const std::string& id : ConfigurationTextIds()) ids.push_back(id);
    // Guards against a list that has shrunk, which would let the loop below pass while checking
    // next to nothing.
    ASSERT_GT(ids.size(), 150u);
    for (const std::string& id : ids) {
        std::string text;
        // TryGetString also succeeds for an empty text, so this proves that the id has a row, not
        // that the row says something. The next test asks for a filled text, but only for the ids
        // listed in code.
        EXPECT_TRUE(loc->TryGetString(id, text)) << id;
    }
}

TEST_F(ShippedSheet, EveryTextIsAUsableCompositeFormat) {
    LocalizationManager* loc = LoadShipped();
    // Four arguments cover {0} to {3}. A text that starts using {4} needs a longer list here, and
    // a caller that supplies the value.
    const std::vector<engine::FormatArg> args{"a", "b", "c", "d"};
    std::set<std::string> seen;
    for (const std::string& id : Words(kGameTextIds)) {
        // Inserting into the set reports an id listed twice, which keeps the word list free of
        // duplicates.
        EXPECT_TRUE(seen.insert(id).second) << id;
        std::string text;
        // A missing id ends the test, since there would be no text to examine; the checks after it
        // only record a failure and go on.
        ASSERT_TRUE(loc->TryGetString(id, text)) << id;
        EXPECT_FALSE(text.empty()) << id;
        EXPECT_TRUE(engine::TryFormat(text, args)) << id << ": " << text;
    }
    EXPECT_EQ(loc->GetStringF("TURN_ROUND_N", 3), "ROUND 3");
    // The arguments are 5 and 2, yet the text shows 2 first, so the template uses its placeholders
    // out of order. Swapping the arguments at a call would give "5 of 2 left".
    EXPECT_EQ(loc->GetStringF("SHOP_PURCHASE_CAP_REMAINING", 5, 2), "2 of 5 left");
}

}  // namespace
