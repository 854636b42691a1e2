/*
 * Builds the 3D side of the character screens: a container for the menu character and, 100 units
 * to its side, two versus roots, each filmed by its own camera. A CharacterSelectionController on
 * the stage object receives the created nodes in its fields. Each versus camera draws into a
 * texture named with a preview tag, and AddVersusPicture puts a RawImage on a UI object that asks
 * for the texture by that same tag, so the tag is what joins the 3D side to the screens.
 */
#include "scenes/CharacterStage.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"
#include "frame/performance/RenderTextureManager.h"
#include "match/presentation/CharacterSelectionController.h"

namespace scenes {
namespace {

using engine::GameObject;
using engine::Vector3;

GameObject* Node(const char* name, engine::Transform* parent, Vector3 position = {}) {
    GameObject* node = GameObject::Create(name, parent);
    node->transform()->SetLocalPosition(position);
    return node;
}

// A versus root with the camera that films it from the front into a texture of its own.
GameObject* VersusRoot(const char* name, const char* cameraName, std::string_view textureName,
                       engine::Transform* parent, Vector3 position, GameObject*& cameraObject) {
    GameObject* root = Node(name, parent, position);
    // The camera stands on the root's positive Z side, so it needs the half turn about Y to look
    // back at the root.
    cameraObject = Node(cameraName, root->transform(), {0.0f, 1.2f, 3.2f});
    cameraObject->transform()->SetLocalRotation(engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetFieldOfView(35.0f);
    camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    // Both versus cameras use this same mask, so only distance keeps one character out of the
    // other's picture: the roots stand at -5 and 5, which is 10 units apart.
    camera->SetCullingMask(
        engine::LayerMask::GetMask({CharacterSelectionController::loadingCharactersLayer}));
    auto picture = std::make_shared<engine::RenderTexture>(kVersusPictureWidth, kVersusPictureHeight, 24);
    // The name has to be set before the move below, which leaves `picture` empty.
    picture->SetName(std::string(textureName));
    camera->SetTargetTexture(std::move(picture));
    return root;
}

}  // namespace

// The stage object itself is not returned; it is the parent of the returned container, and the
// versus roots, cameras and lights hang under it too.
GameObject* BuildCharacterStage(bool loadMainCharacter) {
    GameObject* stage = GameObject::Create("CharacterStage");
    GameObject* container = Node("CharacterContainer", stage->transform());
    GameObject* bone = Node("RotationBone", container->transform());

    // The versus stage stands far off the menu's, so neither camera sees the other's characters.
    GameObject* versus = Node("VersusStage", stage->transform(), {100.0f, 0.0f, 0.0f});
    GameObject* leftCamera = nullptr;
    GameObject* rightCamera = nullptr;
    GameObject* left = VersusRoot("LeftCharacterRoot", "LeftCharacterCamera",
                                  RenderTextureManager::LoadingPreviewLeftCharTag, versus->transform(),
                                  {-5.0f, 0.0f, 0.0f}, leftCamera);
    GameObject* right = VersusRoot("RightCharacterRoot", "RightCharacterCamera",
                                   RenderTextureManager::LoadingPreviewRightCharTag, versus->transform(),
                                   {5.0f, 0.0f, 0.0f}, rightCamera);
    GameObject* lights = Node("LoadingLights", versus->transform(), {0.0f, 4.0f, 3.0f});

    auto* selection = stage->AddComponent<CharacterSelectionController>();
    selection->loadMainCharacter = loadMainCharacter;
    selection->rotationBone = bone;
    selection->characterContainer = container;
    selection->matchLeftCharacterRoot = left;
    selection->matchRightCharacterRoot = right;
    selection->matchLeftCharacterCamera = leftCamera;
    selection->matchRightCharacterCamera = rightCamera;
    selection->loadingLightsContainer = lights;
    // The versus cameras draw nothing but the loading characters layer, so a character left on
    // another layer would be missing from its picture.
    selection->setLoadingCharactersLayer = true;
    return container;
}

engine::RawImage* AddVersusPicture(engine::GameObject* go, bool left) {
    auto* picture = go->AddComponent<engine::RawImage>();
    // Tag and size have to stay the ones VersusRoot gives its texture, which is why both places
    // read the same constants.
    picture->SetTexture(std::string(left ? RenderTextureManager::LoadingPreviewLeftCharTag
                                         : RenderTextureManager::LoadingPreviewRightCharTag),
                        {static_cast<float>(kVersusPictureWidth), static_cast<float>(kVersusPictureHeight)});
    return picture;
}

}  // namespace scenes
