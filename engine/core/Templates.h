#pragma once

#include <functional>
#include <string>

namespace engine {

class GameObject;
class Transform;

// Builds the content of a template's root object (components, scene data, children).
using TemplateBuilder = std::function<void(GameObject& root)>;

// Templates (our prefabs) are registered builders; instantiating one builds a fresh copy.
class Templates {
public:
    static void Register(const std::string& name, TemplateBuilder builder);
    static bool IsRegistered(const std::string& name);
    static void ClearForTesting();
    // The root is placed under parent with its local values (not kept in world space). Awake and OnEnable of
    // the new objects run after the whole template is built. Unknown name: logs an error, returns null.
    static GameObject* Instantiate(const std::string& name, Transform* parent = nullptr);
};

}  // namespace engine
