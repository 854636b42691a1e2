#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "online/models/ProfileRecords.h"

// The full-screen cover that swallows touches while at least one tutorial hint holds it.
class BlockInputInFtue : public engine::Behaviour {
public:
    using FtueStep = Online::Server::Models::FtueStep;

    engine::Ref<engine::GameObject> blocker;
    std::vector<FtueStep> shownTutorials;

    void OnBlock(FtueStep step);
    void OnUnblock(FtueStep step);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Unsubscribe();
    void Apply();
};
