#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace engine {

class Camera;
class CameraBrain;
class CameraImpulseListener;
class VirtualCamera;

// The cameras of one runtime: world cameras, virtual cameras, brains and impulse listeners, each listed
// while enabled, in the order they were enabled. Once per frame, in the cameras phase (after LateUpdate,
// before rendering), every enabled virtual camera updates its pose, then every brain picks its live camera,
// blends and moves its camera. Frame time is the scaled one. The components register themselves.
class CameraSystem final : public RuntimeService {
public:
    CameraSystem();
    ~CameraSystem() override;

    static CameraSystem& Current();
    // Null when no engine runs or no camera component ever registered in it.
    static CameraSystem* Find();

    // Enabled components of each kind, oldest first; dead handles are skipped.
    template <class T>
    class Roster {
    public:
        void Add(T* item) {
            Ref<T> ref(item);
            if (std::find(items_.begin(), items_.end(), ref) == items_.end()) items_.push_back(ref);
        }
        void Remove(T* item) { std::erase(items_, Ref<T>(item)); }
        std::vector<T*> Live() const {
            std::vector<T*> out;
            for (const Ref<T>& ref : items_)
                if (T* item = ref.Get()) out.push_back(item);
            return out;
        }

    private:
        std::vector<Ref<T>> items_;
    };

    Roster<Camera> cameras;
    Roster<VirtualCamera> virtualCameras;
    Roster<CameraBrain> brains;
    Roster<CameraImpulseListener> impulseListeners;

    // A number that grows with every enabling, so the newest of equal virtual cameras can win.
    std::uint64_t NextActivation() { return ++activations_; }

private:
    void Update();

    Runtime* runtime_;
    std::uint64_t hook_ = 0;
    std::uint64_t activations_ = 0;
};

}  // namespace engine
