#pragma once
// The social hub's bookkeeping of the child popups it opens: whether one is still listed or
// open, its OK and cancel answers, and closing it by handle or by pointer.

class PopupBase;

class SocialChildPopups {
  public:
    // The manager may already have dropped a self-closing popup; its pointer is then stale.
    static bool IsListed(const PopupBase* popup);
    // A listed child popup is open until its own ended test says otherwise.
    static bool IsStillOpen(PopupBase* popup);
    static bool IsOk(int handle);
    static bool IsCancel(int handle);
    // Closes the popup of a handle other than -1 and sets the handle to -1.
    static void Close(int* handle);
    // Closes a still listed popup and forgets the pointer.
    static void Close(PopupBase** popup);
};
