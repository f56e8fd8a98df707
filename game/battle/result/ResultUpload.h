#pragma once
// The result scene's requests: the stage result, the item choices and a purchase of bag
// places, each sent after the local progress file when one waits, and taking the replies
// that belong to the scene.

class RequestParams;
class ResultItemsPage;
struct ResultOutcome;
struct RXHttpRequest;

class ResultUpload {
  public:
    enum Kind { kStageResult = 0, kItems = 1, kInventory = 2 };

    ResultUpload(ResultOutcome& outcome, const ResultItemsPage& items);

    // False, with a log line, when no game server is known: the caller settles on the device.
    bool Send(Kind kind);
    static int RequestId(Kind kind);
    // The first finished reply among the scene's own requests, in the order they finished;
    // a save upload only while it holds one of them back.
    static RXHttpRequest* TakeOwnReply();

  private:
    RequestParams StageResultParams();
    RequestParams ItemChoiceParams() const;
    static RequestParams InventoryParams();
    int SupportValue(int slot);

    ResultOutcome& m_outcome;
    const ResultItemsPage& m_items;
};
