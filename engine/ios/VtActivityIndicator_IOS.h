#pragma once
// The platform half of VtActivityIndicator, over the dialog layer of port/ui: the
// system spinner (type 0) and the custom looping images (type 1).

#include "engine/platform/system/VtRect.h"

class VtActivityIndicator_IOS {
  public:
    // Starts stopped.
    VtActivityIndicator_IOS();

    void Set_Result_VtActivityIndicator_Type(int type) { m_resultType = type; }
    // Type 1 the images, type 0 the spinner, other types nothing.
    void Active_On();
    void Active_Off();
    // The spinner's frame in view points.
    void Rect_Set(const VtRect& frame);
    // Whether the system spinner runs.
    bool isAnimating() const;

  private:
    int m_resultType = 0;
};
