#include "engine/desktop/DesktopFrontEnd.h"

#include <algorithm>
#include <chrono>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// Hands the events the front end collected to the input system at the start of each frame.
class QueuedInputBackend final : public InputBackend {
public:
    explicit QueuedInputBackend(std::shared_ptr<std::vector<InputEvent>> queue) : queue_(std::move(queue)) {}
    void Poll(std::vector<InputEvent>& events) override {
        events.insert(events.end(), std::make_move_iterator(queue_->begin()),
                      std::make_move_iterator(queue_->end()));
        queue_->clear();
    }

private:
    std::shared_ptr<std::vector<InputEvent>> queue_;
};

}  // namespace

DesktopFrontEnd::DesktopFrontEnd(Runtime& runtime, std::unique_ptr<DesktopWindow> window)
    : runtime_(runtime),
      window_(std::move(window)),
      pendingInput_(std::make_shared<std::vector<InputEvent>>()) {}

std::unique_ptr<DesktopFrontEnd> DesktopFrontEnd::Create(Runtime& runtime, const DesktopOptions& options,
                                                         std::string* error) {
    std::unique_ptr<DesktopWindow> window = DesktopWindow::Open(options.window, error);
    if (!window) return nullptr;
    std::unique_ptr<DesktopFrontEnd> front(new DesktopFrontEnd(runtime, std::move(window)));
    DesktopWindow& w = *front->window_;

    const std::string fontFolder =
        options.fontFolder.empty() ? FontLibrary::FindDejaVuFolder() : options.fontFolder;
    front->fonts_ = FontLibrary::Open(fontFolder, error);
    if (!front->fonts_) {
        if (error) *error = "no UI font (" + *error + "); install fonts-dejavu-core";
        return nullptr;
    }
    if (!options.contentFolder.empty())
        front->sprites_ = SpriteTable::Load(options.contentFolder + "/ui/sprites.json");
    front->builder_ = UiDrawListBuilder(&front->sprites_, options.pictureFolders);
    front->builder_.SetFontShape({front->fonts_->ascent(), front->fonts_->descent()});
    front->renderer_ = std::make_unique<GlUiRenderer>(w.gl(), front->fonts_, &front->sprites_);
    if (!front->renderer_->Init(error)) return nullptr;
    DesktopFrontEnd* owner = front.get();
    front->renderer_->SetRenderTargets([owner](const std::string& name) {
        return owner->scenePass_ ? owner->scenePass_->TargetTexture(name) : 0;
    });
    front->scene_ = std::make_unique<SceneTarget>(w.gl());
    front->scenePass_ = std::make_unique<GlScenePass>(w.gl());
    front->kept_ = std::make_unique<KeptFrame>(w.gl());
    if (!front->scenePass_->Init(error)) return nullptr;
    if (!options.contentFolder.empty())
        front->sceneBuilder_ = SceneDrawListBuilder(
            ArenaPalette::Load(options.contentFolder + "/environment/ArenaPalettes.json"));

    Device::SetGraphicsDeviceName(w.rendererName());
    front->FollowWindowSize();
    TextMetrics::SetMeasurer(std::make_shared<TtfTextMeasurer>(front->fonts_));
    Input::SetBackend(std::make_unique<QueuedInputBackend>(front->pendingInput_));
    SDL_StopTextInput();  // only while a field is edited

    if (options.audio) {
        AudioSystem& audio = AudioSystem::Current();
        const std::string soundFolder = options.contentFolder.empty() ? "" : options.contentFolder + "/sound";
        ClipSynth synth = soundFolder.empty() ? ClipSynth{} : ClipSynth::Load(soundFolder + "/recipes.json");
        if (std::unique_ptr<SdlAudioBackend> backend =
                SdlAudioBackend::Open(audio.log(), ClipBank(soundFolder, std::move(synth)))) {
            front->audio_ = backend.get();
            audio.SetBackend(std::move(backend));
        }
    }
    // After the UI system's own render hook, so the canvases are up to date when they are drawn.
    runtime.Service<UiSystem>();
    DesktopFrontEnd* self = front.get();
    front->renderHook_ = runtime.AddPhaseHook(FramePhase::Render, [self] { self->Render(); });
    return front;
}

DesktopFrontEnd::~DesktopFrontEnd() {
    if (renderHook_) runtime_.RemovePhaseHook(renderHook_);
    if (Runtime::Current() == &runtime_) {
        Input::SetBackend(nullptr);
        if (audio_) AudioSystem::Current().SetBackend(nullptr);
    }
    TextMetrics::SetMeasurer(nullptr);
    // GL objects go while the context still exists.
    renderer_.reset();
    scenePass_.reset();
    scene_.reset();
    kept_.reset();
    fonts_.reset();
    window_.reset();
}

int DesktopFrontEnd::eventsSeen(std::uint32_t type) const {
    for (const auto& [t, count] : seen_)
        if (t == type) return count;
    return 0;
}

void DesktopFrontEnd::FollowWindowSize() {
    window_->RefreshSizes();
    translator_.SetSizes(window_->windowWidth(), window_->windowHeight(), window_->drawableWidth(),
                         window_->drawableHeight());
    if (window_->drawableWidth() != screenWidth_ || window_->drawableHeight() != screenHeight_) {
        screenWidth_ = window_->drawableWidth();
        screenHeight_ = window_->drawableHeight();
        Device::SetScreenSize(screenWidth_, screenHeight_);
        Device::SetScreenDpi(window_->dpi());
    }
}

void DesktopFrontEnd::FollowTextInput() {
    bool editing = false;
    if (EventSystem* events = EventSystem::current())
        if (GameObject* selected = events->currentSelectedGameObject())
            if (auto* field = selected->GetComponent<InputField>()) editing = field->isFocused();
    if (editing == textInput_) return;
    textInput_ = editing;
    if (editing)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

void DesktopFrontEnd::PumpEvents() {
    FollowTextInput();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        auto it =
            std::find_if(seen_.begin(), seen_.end(), [&](const auto& s) { return s.first == event.type; });
        if (it == seen_.end())
            seen_.emplace_back(event.type, 1);
        else
            ++it->second;
        // What the window showed may be gone (uncovered, restored): the next frame is drawn afresh.
        if (event.type == SDL_WINDOWEVENT &&
            (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
             event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_SHOWN))
            mustDraw_ = true;
        switch (translator_.Translate(event, *pendingInput_)) {
            case WindowSignal::Resized:
                FollowWindowSize();
                break;
            case WindowSignal::Minimized:
                minimized_ = true;
                if (audio_) audio_->SetDevicePaused(true);
                Device::RaisePause(true);
                break;
            case WindowSignal::Restored:
                minimized_ = false;
                if (audio_) audio_->SetDevicePaused(false);
                Device::RaisePause(false);
                break;
            case WindowSignal::CloseRequested:
                closeRequested_ = true;
                break;
            case WindowSignal::None:
                break;
        }
    }
    // A size change can come without an event of its own (a high-DPI move between screens).
    FollowWindowSize();
}

void DesktopFrontEnd::Render() {
    if (minimized_ || !drawing_) return;
    using clock = std::chrono::steady_clock;
    const auto started = clock::now();
    RenderSettings& settings = RenderSettings::Current();
    window_->SetVSync(settings.vSyncCount());
    const int width = window_->drawableWidth();
    const int height = window_->drawableHeight();
    SceneDrawList scene = sceneBuilder_.Build();
    // The render textures keep what the cameras drew into them while the cameras' lists stay the same.
    const bool sameScene = framesDrawn_ > 0 && SamePicture(scene, lastSceneList_);
    lastSceneList_ = std::move(scene);
    if (!sameScene) scenePass_->DrawTargets(lastSceneList_);
    builder_.SetRenderTargets(scenePass_->targetNames());
    sceneSeconds_ += std::chrono::duration<double>(clock::now() - started).count();
    UiDrawList ui = builder_.Build();
    // A frame drawing the very picture of the frame before (a screen at rest) is neither drawn nor presented:
    // the window keeps showing it. The picture is copied aside on the second such frame (frames that change
    // every time pay nothing), for reading it back.
    const FrameShape shape{width, height, settings.renderScale(), settings.msaaSampleCount()};
    const bool sameFrame = reusing_ && sameScene && !mustDraw_ && shape == lastShape_ &&
                           renderer_->pendingPictures() == 0 && SamePicture(ui, lastDrawList_);
    lastDrawList_ = std::move(ui);
    lastShape_ = shape;
    mustDraw_ = false;
    ++framesDrawn_;
    reused_ = sameFrame && kept_->Holds(width, height);
    if (reused_) {
        ++framesReused_;
        renderSeconds_ += std::chrono::duration<double>(clock::now() - started).count();
        return;
    }
    toPresent_ = true;
    // Under a backdrop over the whole screen the cameras drawing to the screen would draw unseen pixels.
    const bool hidden = CoversScreen(lastDrawList_, static_cast<float>(width), static_cast<float>(height));
    const auto sceneStarted = clock::now();
    scene_->Render(width, height, settings.renderScale(), settings.msaaSampleCount(), Color::Black(),
                   [this, hidden](int w, int h) {
                       if (!hidden) scenePass_->DrawScreen(lastSceneList_, w, h);
                   });
    sceneSeconds_ += std::chrono::duration<double>(clock::now() - sceneStarted).count();
    renderer_->Draw(lastDrawList_, width, height);
    if (sameFrame)
        kept_->Keep(width, height);
    else
        kept_->Forget();
    renderSeconds_ += std::chrono::duration<double>(clock::now() - started).count();
}

void DesktopFrontEnd::Present() {
    if (!minimized_ && drawing_ && toPresent_) window_->Swap();
    toPresent_ = false;
}

Picture DesktopFrontEnd::ReadFrame() {
    Picture picture;
    picture.width = window_->drawableWidth();
    picture.height = window_->drawableHeight();
    if (picture.empty()) return {};
    const std::size_t row = static_cast<std::size_t>(picture.width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(picture.height));
    GlApi& gl = window_->gl();
    // A frame that was not drawn again shows the kept picture.
    gl.BindFramebuffer(GL_FRAMEBUFFER, reused_ ? kept_->framebuffer() : 0);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(0, 0, picture.width, picture.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    picture.rgba.resize(bottomUp.size());
    for (int y = 0; y < picture.height; ++y)
        std::copy_n(bottomUp.data() + static_cast<std::size_t>(picture.height - 1 - y) * row, row,
                    picture.rgba.data() + static_cast<std::size_t>(y) * row);
    // Alpha is whatever the blending left; a screenshot is opaque.
    for (std::size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255;
    return picture;
}

}  // namespace engine
