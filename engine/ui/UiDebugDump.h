#pragma once

#include <string>

namespace engine {

class GameObject;

// A text picture of the UI for tests and logs: one line per active object, indented by depth, with its
// screen rectangle (x, y, width, height of the box around its corners), the alpha it is drawn with, and
// what it shows or does (sprite, text as the player sees it, control state). Inactive objects and their
// children are left out.
//
//   Canvas [0,0 1080x1920] canvas order=0
//     Play [440,900 200x80] a=1 image="button" button
//       Caption [440,900 200x80] a=1 label="Play"
class UiDebugDump {
public:
    // Every enabled root canvas, bottom first.
    static std::string Dump();
    static std::string Dump(const GameObject* root);
};

}  // namespace engine
