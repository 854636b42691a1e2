/*
 * Turns a character or goalkeeper id into an asset address from characterData and passes that
 * address to one of three caches, which run the load. The menu path looks in its cache before the
 * data, replaces a missing skin with "main" and an unknown id with the first character. The match
 * path has no such replacement, and the goalkeeper path takes the first keeper. A missing entry
 * comes back as an empty Template, so callers must test the result before instantiating it.
 */
#include "match/presentation/CharacterLoadingManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/text/Ascii.h"

namespace {

// Ids reach the log from server replies; masked and bounded there.
std::string Shown(const std::string& id) {
    return engine::Ascii::Printable(id, 80);
}

CharacterLoadingManager::Template None() {
    return std::nullopt;
}

}  // namespace

// Null stands for both "no data set" and "id not in the data". The pointer reaches into
// characterData, so it must not outlive that object.
const CharacterDataEntry* CharacterLoadingManager::Entry(const std::string& id) const {
    if (!characterData) return nullptr;
    auto it = characterData->Characters.find(id);
    return it == characterData->Characters.end() ? nullptr : &it->second;
}

bool CharacterLoadingManager::IsValidCharacter(const std::string& characterId) const {
    return Entry(characterId) != nullptr;
}

std::string CharacterLoadingManager::fallBackCharacter() const {
    if (!characterData || characterData->Characters.empty()) return {};
    return characterData->Characters.begin()->first;
}

engine::Task<CharacterLoadingManager::Template> CharacterLoadingManager::LoadCharacterAsync(
    std::string id, std::string skin_id) {
    return LoadMenuModel(engine::Ref<CharacterLoadingManager>(this), std::move(id), std::move(skin_id), true);
}

// Static, with self and both strings taken by value, so the coroutine frame owns what it needs
// across its suspensions instead of relying on the caller's objects.
engine::Task<CharacterLoadingManager::Template> CharacterLoadingManager::LoadMenuModel(
    engine::Ref<CharacterLoadingManager> self, std::string id, std::string skin, bool mayFallBack) {
    CharacterLoadingManager* loader = self.Get();
    if (loader == nullptr) co_return None();
    SkinKey key{id, skin};
    // Comes before the data lookup, so a pair that was served by the "main" model earlier is
    // answered here without searching the skins again.
    if (Template cached = loader->characterHandles_.Find(key)) co_return cached;

    const CharacterDataEntry* entry = loader->Entry(id);
    if (entry == nullptr) {
        const std::string fallback = loader->fallBackCharacter();
        // One level only: a fallback that is not there either must not send us round again.
        if (!mayFallBack || fallback.empty()) {
            engine::Log::Error("CharacterLoadingManager: no character \"" + Shown(id) + "\" and no fallback");
            co_return None();
        }
        // The second pass builds its own key from the fallback id and "main", so different unknown
        // ids share that one cache entry. Passing false makes this pass the last.
        engine::Task<Template> fallingBack = LoadMenuModel(self, fallback, CharacterData::MainSkin, false);
        co_return co_await fallingBack;
    }
    auto address = entry->previewPrefabsDict.find(skin);
    if (address == entry->previewPrefabsDict.end())
        address = entry->previewPrefabsDict.find(CharacterData::MainSkin);
    if (address == entry->previewPrefabsDict.end()) {
        engine::Log::Error("CharacterLoadingManager: character \"" + Shown(id) +
                           "\" has no \"main\" menu model");
        co_return None();
    }
    engine::Task<Template> loading = ModelTemplateCache<SkinKey>::LoadInto(
        self, &CharacterLoadingManager::characterHandles_, std::move(key), address->second);
    co_return co_await loading;
}

engine::Task<CharacterLoadingManager::Template> CharacterLoadingManager::LoadInGameCharacterAsync(
    std::string id, std::string skin_id) {
    // The address points into the character data, not into the id or skin strings, so moving those
    // into the key below leaves it intact.
    const CharacterDataEntry* entry = Entry(id);
    const std::string* address = nullptr;
    if (entry != nullptr) {
        auto skin = entry->skinPrefabsDict.find(skin_id);
        if (skin != entry->skinPrefabsDict.end()) address = &skin->second;
    }
    if (address == nullptr) {
        engine::Log::Error("CharacterLoadingManager: no match model for \"" + Shown(id) + "\" in skin \"" +
                           Shown(skin_id) + "\"");
        return engine::FromResult(None());
    }
    return ModelTemplateCache<SkinKey>::LoadInto(engine::Ref<CharacterLoadingManager>(this),
                                                 &CharacterLoadingManager::inGameHandles_,
                                                 SkinKey{std::move(id), std::move(skin_id)}, *address);
}

engine::Task<CharacterLoadingManager::Template> CharacterLoadingManager::LoadGoalKeeperAsync(std::string id) {
    const auto* keepers = characterData ? &characterData->Goalkeepers : nullptr;
    if (keepers == nullptr || keepers->empty()) {
        engine::Log::Error("CharacterLoadingManager: no goalkeepers for \"" + Shown(id) + "\"");
        return engine::FromResult(None());
    }
    auto keeper = keepers->find(id);
    if (keeper == keepers->end()) keeper = keepers->begin();
    // The key is the id of the keeper found, not the one asked for: with keepers "a" and "b",
    // asking for "z" loads and caches under "a".
    return ModelTemplateCache<std::string>::LoadInto(engine::Ref<CharacterLoadingManager>(this),
                                                     &CharacterLoadingManager::goalkeeperHandles_,
                                                     keeper->first, keeper->second.GoalkeeperRef());
}

void CharacterLoadingManager::LoadAndInstantiate(std::string id, engine::Transform* parent) {
    InstantiateWhenLoaded(LoadCharacterAsync(std::move(id), CharacterData::MainSkin), parent);
}

engine::Task<> CharacterLoadingManager::InstantiateWhenLoaded(engine::Task<Template> loading,
                                                              engine::Transform* parent) {
    const engine::Ref<engine::Transform> under(parent);
    // Remembered before the wait, because afterwards an empty Ref could mean either "no parent was
    // asked for" or "the parent has gone". The first still instantiates, with a null parent; the
    // second places nothing.
    const bool hasParent = parent != nullptr;
    const Template model = co_await loading;
    if (!model || (hasParent && !under)) co_return;
    model->Instantiate(under.Get());
}

void CharacterLoadingManager::ResetInstance() {
    characterHandles_.ReleaseAll();
    inGameHandles_.ReleaseAll();
    goalkeeperHandles_.ReleaseAll();
}
