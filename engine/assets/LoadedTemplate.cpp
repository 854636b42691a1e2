/*
 * Builds the stored template by name, leaving lookup and failure to Templates.
 */
#include "engine/assets/LoadedTemplate.h"

#include "engine/core/Templates.h"

namespace engine {

GameObject* LoadedTemplate::Instantiate(Transform* parent) const {
    return Templates::Instantiate(templateName, parent);
}

}  // namespace engine
