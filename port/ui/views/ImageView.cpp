/*
 * Shows a still image or a frame animation whose running state is little more than a start time.
 * No timer runs here: IsAnimating and ShownImage work out the frame from the monotonic clock on
 * each call, while AppendDrawing hands the frames and their timing on in the draw item. Images,
 * duration and repeat count may be set before or after StartAnimating.
 */
#include "port/ui/views/ImageView.h"

#include "port/core/Clock.h"
#include "port/ui/views/Image.h"

#include <cmath>

namespace port {
namespace ui {

ImageView::ImageView(std::shared_ptr<const Image> image) : m_image(std::move(image))
{
    if (m_image)
        SetFrame(Rect::Make(0, 0, m_image->Width(), m_image->Height()));
}

void ImageView::SetImage(std::shared_ptr<const Image> image)
{
    m_image = std::move(image);
    Changed();
}

void ImageView::SetAnimationImages(std::vector<std::shared_ptr<const Image>> images)
{
    m_animationImages = std::move(images);
    Changed();
}

void ImageView::StartAnimating()
{
    // A running animation keeps its start time, so a repeated call doesn't jump back to frame 0;
    // one past its last cycle starts over.
    if (m_animating && IsAnimating())
        return;
    m_animating = true;
    m_animationStart = Clock::Monotonic();
    Changed();
}

void ImageView::StopAnimating()
{
    if (!m_animating)
        return;
    m_animating = false;
    Changed();
}

int ImageView::FrameIndexAt(double elapsed, double duration, int count, int repeatCount)
{
    // Also keeps a zero divisor out of the division and modulo below.
    if (count <= 0 || duration <= 0)
        return -1;
    if (repeatCount > 0 && elapsed >= duration * repeatCount)
        return -1;
    // With duration 1 and 4 frames each lasts 0.25 s: 2.6 s elapsed gives step 10, and 10 mod 4 is
    // frame 2. A negative elapsed time counts as 0.
    const long long step = static_cast<long long>(std::floor(std::max(0.0, elapsed) / (duration / count)));
    return static_cast<int>(step % count);
}

bool ImageView::IsAnimating() const
{
    return m_animating && FrameIndexAt(Clock::Monotonic() - m_animationStart, m_animationDuration,
                                       static_cast<int>(m_animationImages.size()), m_repeatCount) >= 0;
}

std::shared_ptr<const Image> ImageView::ShownImage() const
{
    if (!m_animating)
        return m_image;
    const int index = FrameIndexAt(Clock::Monotonic() - m_animationStart, m_animationDuration,
                                   static_cast<int>(m_animationImages.size()), m_repeatCount);
    return index < 0 ? m_image : m_animationImages[static_cast<size_t>(index)];
}

void ImageView::AppendDrawing(DrawList& list, const DrawContext& context) const
{
    AppendBackground(list, context);
    DrawItem item = ItemAt(DrawItem::Kind::Image, context.frame, context);
    item.image = m_image;
    item.color = Color::Rgba(1, 1, 1, context.alpha);
    if (m_animating && !m_animationImages.empty() && m_animationDuration > 0) {
        item.animationImages = m_animationImages;
        item.animationStart = m_animationStart;
        item.animationDuration = m_animationDuration;
        item.animationRepeatCount = m_repeatCount;
    }
    if (item.image || !item.animationImages.empty())
        list.push_back(item);
}

} // namespace ui
} // namespace port
