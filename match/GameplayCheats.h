#pragma once

// Stand-in until the free-kick match lands; it replaces this file with the full developer cheats.
// Developer switches of the match, set from the developer panel.
class GameplayCheats {
public:
    class Arena {
    public:
        // Index of the arena every league match is played in; -1 while none is forced.
        static inline int SelectedArena = -1;
    };
};
