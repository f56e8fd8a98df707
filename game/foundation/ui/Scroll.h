#pragma once
// The scrolling state of a list: a view rectangle, a content size and an offset that
// follows a dragging finger and glides on after a flick, optionally clamped to the
// content. Draws nothing; the owner draws its rows shifted by the offset. A drag (or its
// release) is reported as taken; a tap is not, so the owner's buttons still see it.

#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"

struct VtTouchInfo;

class Scroll {
  public:
    Scroll() = default;
    virtual ~Scroll() = default;

    // Speed in percent: the share of the glide speed kept per step; outside (0, 100) it is 30.
    virtual bool Init(double x, double y, double width, double height, double contentWidth, double contentHeight,
                      double speedPercent, bool bounded);
    // Once per frame: the offset moves 10 % of the way to the target on each scrolling axis.
    virtual void Update();
    // Reads the touch table; true when a drag took the touch.
    virtual bool Touch();
    virtual void Draw() {}
    virtual void SetPosition(float x, float y);
    virtual void AddViewSize(double dw, double dh);
    virtual void SetViewSize(double w, double h);
    virtual VtPoint GetViewSize() const;
    virtual void AddContentSize(double dw, double dh);
    virtual void SetContentSize(double w, double h);
    virtual VtPoint GetContentSize() const;
    // Moves offset and target alike (no glide).
    virtual void ScrollBy(double dx, double dy);

    void SetOffset(double x, double y);
    VtPoint GetOffset() const { return m_offset; }
    VtPoint GetTarget() const { return m_target; }
    VtRect GetViewRect() const { return m_view; }

  private:
    enum Axis { kX, kY };

    bool ScrollsX() const { return m_view.width < m_contentSize.x; }
    bool ScrollsY() const { return m_view.height < m_contentSize.y; }
    bool HandleAxis(Axis axis, const VtTouchInfo& touch);
    bool HandleRelease(Axis axis, const VtTouchInfo& touch);
    void StartFlickMeasure(const VtPoint& at);
    void Flick(Axis axis, const VtTouchInfo& touch);
    int FlickFree(double distance, double offset) const;
    int FlickBounded(double distance, double offset, int content, int view) const;
    // The glide from `offset` at `speed` units per second; -1 when the loop overran.
    double Glide(double offset, double speed, bool timeLimited) const;
    void ClampTarget(Axis axis);

    static double& On(Axis axis, VtPoint& p) { return axis == kX ? p.x : p.y; }
    static double On(Axis axis, const VtPoint& p) { return axis == kX ? p.x : p.y; }
    double ViewLength(Axis axis) const { return axis == kX ? m_view.width : m_view.height; }

    VtRect m_view;
    VtPoint m_contentSize;
    VtPoint m_offset;
    VtPoint m_target;
    double m_flickStartTime = 0.0;
    VtPoint m_flickStart;
    bool m_bounded = false;
    double m_speedFactor = 0.3;
    bool m_dragged = false;
};
