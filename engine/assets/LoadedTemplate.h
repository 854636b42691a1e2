#pragma once

#include <string>

namespace engine {

class GameObject;
class Transform;

// A template the asset catalogue has made ready to build (LoadTemplateAsync): the address it was asked
// for and the registered builder that address names. Instantiate it as often as needed while its handle is
// held; releasing the handle lets the bundle it came from go.
struct LoadedTemplate {
    std::string address;
    std::string templateName;

    // A fresh copy under parent (see Templates::Instantiate); null, logged, when the builder is gone.
    GameObject* Instantiate(Transform* parent = nullptr) const;
};

}  // namespace engine
