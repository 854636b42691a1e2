/*
 * Builds and tears down scene nodes, keeps their component lists and active flags, and searches
 * the loaded scenes. An object owns its components through components_, while transform_ is a raw
 * pointer into that same list, so the two must change together. Registration, activation changes,
 * destruction requests and scene moves are handed to the Runtime, which has to exist by then.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {
    // Put in directly rather than through Attach, which would notify the Runtime before Create has
    // registered the object.
    auto transform = std::make_unique<Transform>();
    transform->gameObject_ = this;
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Scripts first, so their teardown can still see the transform.
    for (auto it = components_.rbegin(); it != components_.rend(); ++it)
        if (it->get() != transform_) it->reset();
    // Slots emptied above stay in the list as nulls until here; GetComponent passes over them
    // because a dynamic_cast of null gives null.
    components_.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    Runtime& runtime = Runtime::Require();
    auto* go = new GameObject(std::move(name));
    runtime.OnGameObjectCreated(go, parent);
    return go;
}

Scene GameObject::scene() const {
    const Transform* t = transform_;
    while (t->parent_) t = t->parent_;
    return Scene(t->gameObject()->sceneHandle_);
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent_)
        if (!t->gameObject()->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Under an inactive parent the object is inactive in the hierarchy whatever its own flag says,
    // so only the flag changes and no refresh runs.
    const bool parentActive = !transform_->parent_ || transform_->parent_->gameObject()->activeInHierarchy();
    activeSelf_ = active;
    if (parentActive) Runtime::Require().RefreshHierarchy(this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    Runtime& runtime = Runtime::Require();
    runtime.OnComponentAdded(this);
    if (pendingRefresh_) return;
    if (auto* b = dynamic_cast<Behaviour*>(raw)) runtime.RefreshBehaviour(b);
}

// Swaps the transform without losing the node's place in the tree. The children, the parent's
// child slot and transform_ must all point at the replacement before the old one is freed, or they
// would be left dangling.
void GameObject::ReplaceTransform(std::unique_ptr<Transform> replacement) {
    Transform* old = transform_;
    replacement->gameObject_ = this;
    replacement->CopyStateFrom(*old);
    for (Transform* child : replacement->children_) child->parent_ = replacement.get();
    if (Transform* parent = replacement->parent_)
        for (Transform*& slot : parent->children_)
            if (slot == old) slot = replacement.get();
    transform_ = replacement.get();
    for (auto& c : components_)
        if (c.get() == old) {
            // This assignment destroys the old transform, so it comes last; reusing its slot also
            // keeps the component order.
            c = std::move(replacement);
            break;
        }
}

namespace {

// Walks each loaded scene depth first with an explicit stack. Roots and children are pushed in
// reverse so that they pop in listed order: roots A and B, with A holding A1 and A2, are visited
// as A, A1, A2, B. An inactive or dying object is dropped along with its subtree, which is why
// testing activeSelf alone is enough.
template <class Pred>
void Collect(const std::vector<std::unique_ptr<Runtime::SceneRecord>>& scenes, Pred pred,
             std::vector<GameObject*>& out, bool firstOnly) {
    for (const auto& scene : scenes) {
        if (!scene->loaded) continue;
        std::vector<GameObject*> stack(scene->roots.rbegin(), scene->roots.rend());
        while (!stack.empty()) {
            GameObject* go = stack.back();
            stack.pop_back();
            if (!go->activeSelf() || go->IsDestroying()) continue;
            if (pred(go)) {
                out.push_back(go);
                if (firstOnly) return;
            }
            const auto& children = go->transform()->children();
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                stack.push_back((*it)->gameObject());
        }
    }
}

}  // namespace

GameObject* GameObject::Find(const std::string& name) {
    std::vector<GameObject*> out;
    Collect(
        Runtime::Require().scenes(), [&](GameObject* go) { return go->name() == name; }, out, true);
    return out.empty() ? nullptr : out.front();
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    Collect(
        Runtime::Require().scenes(), [&](GameObject* go) { return go->tag() == tag; }, out, true);
    return out.empty() ? nullptr : out.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    Collect(
        Runtime::Require().scenes(), [&](GameObject* go) { return go->tag() == tag; }, out, false);
    return out;
}

void Destroy(Object* object) {
    if (!object) return;
    Runtime::Require().RequestDestroy(object);
}

void Destroy(GameObject* object) {
    Destroy(static_cast<Object*>(object));
}

void DestroyImmediate(Object* object) {
    if (!object) return;
    Runtime::Require().DestroyNow(object);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    Runtime::Require().MoveToPersistentScene(object);
}

}  // namespace engine
