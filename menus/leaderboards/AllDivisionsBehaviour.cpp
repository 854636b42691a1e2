/*
 * Rebuilds the division list from scratch on each Init: the old entries are destroyed, then the
 * configured models are walked in reverse and one entry is created for each from the matching
 * template. Without a configuration the list is left empty.
 */
#include "menus/leaderboards/AllDivisionsBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "meta/competition/DivisionManager.h"
#include "meta/hub/GameplayManagerHost.h"
#include "online/IOnlineSession.h"
#include "online/models/GameConfigRecords.h"

void AllDivisionsBehaviour::Init() {
    for (const auto& entry : entries)
        if (DivisionDetailsEntry* old = entry.Get()) engine::Destroy(old->gameObject());
    entries.clear();
    const IOnlineSession* online = IOnlineSession::Instance();
    const auto config = online ? online->GameConfig() : nullptr;
    if (!config || !config->leaderboardConfig) return;
    // Holds pointers into the configuration, not copies, so they serve only within this call.
    std::vector<const Online::Server::Models::DivisionLeaderboardModel*> models;
    for (const auto& [key, model] : config->leaderboardConfig->divisionLeaderboardModels)
        models.push_back(&model);
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    const DivisionManager* divisions = host ? host->DivisionManager() : nullptr;
    // Without a division manager the current id is taken as 0.
    const std::int32_t current = divisions ? divisions->currentDivisionId() : 0;
    std::size_t index = 0;
    // index counts divisions, not created entries, as it advances on a skipped one too. With three
    // divisions the entries receive false, true, true as their last argument.
    for (auto it = models.rbegin(); it != models.rend(); ++it, ++index) {
        const bool isCurrent = (*it)->divisionId == current;
        const std::string& prefab = isCurrent ? entryCurrent : entryBase;
        if (prefab.empty()) continue;
        engine::GameObject* go = engine::Templates::Instantiate(prefab, entryContainer.Get());
        auto* entry = go ? go->GetComponent<DivisionDetailsEntry>() : nullptr;
        if (entry == nullptr) continue;
        entry->Init(**it, isCurrent, index > 0);
        entries.emplace_back(entry);
    }
}
