#pragma once
// The receiver of the coupon page's messages: the overlay's result codes (0 opened,
// 1 not opened, 2 rewarded, 3 closed) and those of the coupon's own web view, each with
// that view. A parent view controller that is one of these gets them.

class CVCoupon;

class CVCouponDelegate {
  public:
    virtual ~CVCouponDelegate() = default;

    virtual void callbackCoupon(int code) = 0;
    virtual void authMainViewControllerFailed(CVCoupon&) {}
    virtual void authMainViewControllerClosed(CVCoupon&) {}
    virtual void authMainViewControllerReceiveReward(CVCoupon&) {}
};
