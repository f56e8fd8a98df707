#pragma once
// A view that shows an image at its frame, or a frame animation: the shown frame is
// floor(elapsed / (duration / count)) mod count on the monotonic clock; after
// `repeatCount` cycles (0: without end) the still image shows again.

#include "port/ui/views/View.h"

#include <memory>
#include <vector>

namespace port {
namespace ui {

class Image;

class ImageView : public View {
  public:
    ImageView() = default;
    // Frame (0, 0, the image's size).
    explicit ImageView(std::shared_ptr<const Image> image);

    const std::shared_ptr<const Image>& GetImage() const { return m_image; }
    void SetImage(std::shared_ptr<const Image> image);
    const std::vector<std::shared_ptr<const Image>>& AnimationImages() const { return m_animationImages; }
    void SetAnimationImages(std::vector<std::shared_ptr<const Image>> images);
    // Seconds for one cycle of all frames.
    void SetAnimationDuration(double seconds) { m_animationDuration = seconds; }
    double AnimationDuration() const { return m_animationDuration; }
    void SetAnimationRepeatCount(int count) { m_repeatCount = count; }

    void StartAnimating();
    void StopAnimating();
    // Running and not past its last cycle.
    bool IsAnimating() const;
    // What shows now: the animation frame while animating, else the image.
    std::shared_ptr<const Image> ShownImage() const;

    // The frame shown `elapsed` seconds into an animation of `count` frames per
    // `duration`; -1 once `repeatCount` cycles (0: without end) are over.
    static int FrameIndexAt(double elapsed, double duration, int count, int repeatCount);

    void AppendDrawing(DrawList& list, const DrawContext& context) const override;

  private:
    std::shared_ptr<const Image> m_image;
    std::vector<std::shared_ptr<const Image>> m_animationImages;
    double m_animationDuration = 0;
    int m_repeatCount = 0;
    bool m_animating = false;
    double m_animationStart = 0;
};

} // namespace ui
} // namespace port
