#pragma once

// A kick controller whose mode plays an intro that a tap on the input panel skips; true when it did.
class IIntroSkipper {
public:
    virtual ~IIntroSkipper() = default;
    virtual bool Action_SkipIntro() = 0;
};
