#pragma once

#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded (or loading) scene, by handle. Stays a valid value after the scene is gone; IsValid() tells.
class Scene {
public:
    Scene() = default;
    explicit Scene(int handle) : handle_(handle) {}

    int handle() const { return handle_; }
    bool IsValid() const;
    bool isLoaded() const;
    std::string name() const;
    int buildIndex() const;  // -1 for scenes made at run time
    int rootCount() const;
    std::vector<GameObject*> GetRootGameObjects() const;

    friend bool operator==(Scene a, Scene b) { return a.handle_ == b.handle_; }

private:
    int handle_ = 0;
};

}  // namespace engine
