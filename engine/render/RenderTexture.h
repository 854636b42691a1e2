#pragma once

#include <string>
#include <utility>

namespace engine {

// Colour layouts of an off-screen target.
enum class RenderTextureFormat {
    ARGB32,   // 8 bits each of alpha, red, green and blue
    RGB565,   // 16-bit colour without alpha
    ARGBHalf  // 16-bit float per channel
};

// An off-screen render target: size, depth buffer, colour layout and multisampling. Create() takes its
// memory and Release() gives it back; the description stays, so a released texture can be created again.
// State only: the desktop renderer makes the real target from it (and re-creates a released one on first
// use). Cameras draw into one later.
class RenderTexture {
public:
    static constexpr int MaxSize = 16384;

    // Width and height 1..MaxSize; depth 0, 16, 24 or 32 bits. Anything else is a caller bug and throws
    // std::invalid_argument.
    RenderTexture(int width, int height, int depth, RenderTextureFormat format = RenderTextureFormat::ARGB32);
    ~RenderTexture() = default;
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    int depth() const { return depth_; }
    RenderTextureFormat format() const { return format_; }
    // Samples per pixel, 1, 2, 4 or 8 (std::invalid_argument otherwise). Fixed while the texture is created:
    // changing it then is refused the same way.
    int antiAliasing() const { return antiAliasing_; }
    void SetAntiAliasing(int samples);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Does nothing when already created.
    void Create() { created_ = true; }
    // Does nothing when not created.
    void Release() { created_ = false; }
    bool IsCreated() const { return created_; }

private:
    int width_;
    int height_;
    int depth_;
    RenderTextureFormat format_;
    int antiAliasing_ = 1;
    std::string name_;
    bool created_ = false;
};

}  // namespace engine
