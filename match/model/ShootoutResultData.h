#pragma once

// One kick in a participant's result list: a goal or not.
struct ShootoutResultData {
    bool score = false;

    explicit ShootoutResultData(bool score) : score(score) {}
};
