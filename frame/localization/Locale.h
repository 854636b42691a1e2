#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/Label.h"

// A language button of the options screen: shows its language's name and, when its button is pressed
// (the scene binds SelectLanguage to it), makes that language the current one.
class Locale : public engine::Behaviour {
public:
    std::string languageName;
    std::string languageCode;

    void SelectLanguage();

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Ref<engine::Label> label_;
};
