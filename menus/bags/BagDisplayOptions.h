#pragma once

// How the rewards reveal shows plain currencies: with the shortcut on, rewards made only of them fly to the
// top bar without opening the reveal.
class BagDisplayOptions {
public:
    bool useSimpleAnimationForCurrencies = true;

    static const BagDisplayOptions& Default() {
        static const BagDisplayOptions instance;
        return instance;
    }
};
