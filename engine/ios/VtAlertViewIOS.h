#pragma once
// The platform half of VtAlertView, over the dialog layer of port/ui: shows the
// record's alert and, when a button is picked, hands its index to the record's callback
// and empties the record.

class VtAlertView;

class VtAlertViewIOS {
  public:
    explicit VtAlertViewIOS(VtAlertView* record) : m_pRecord(record) {}

    // 1 shows the alert; other values do nothing.
    void Active_Set(int active);
    // The alert was dismissed with that button (main thread, between frames).
    void alertView_clickedButtonAtIndex(int buttonIndex);

  private:
    VtAlertView* m_pRecord;
};
