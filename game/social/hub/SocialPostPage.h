#pragma once
// The social hub's post box page: the received presents as rows under a receive-all row,
// asked of the server once and kept for the next visit, and receiving one post or all of
// them with the currencies, skill counts and fly-in effects that come with them. Owned by
// the hub, whose rows, post row, layout and request plumbing it uses.

#include <cstdint>
#include <vector>

class PopupSocial;
class TiXmlElement;
struct SocialPendingRequest;
struct SocialRow;

class SocialPostPage {
  public:
    // The idx that receives every post.
    static constexpr int64_t kAllPosts = -1;

    explicit SocialPostPage(PopupSocial& hub);

    // The kept post rows survive the page's other rows.
    bool Keeps(const SocialRow* row) const;
    void DeleteRows();
    // The kept rows, or the list asked of the server once.
    void Load();
    void OnList(SocialPendingRequest& pending);
    void OnListFailed();
    void Receive(int64_t idx);
    void OnReceived(SocialPendingRequest& pending);
    void Draw();

    bool IsListLoaded() const { return m_listLoaded; }

  private:
    // Popup parameters and the present kind of its requests.
    static constexpr int kPresentKind = 1;
    static constexpr int kToastParam = 24;

    SocialRow* MakeRow(const TiXmlElement* data) const;
    void AddFirstRow(int posts);
    // Clears the receive buttons of what was taken; `postType` of a single post found.
    bool MarkReceived(int64_t idx, int* postType, int* typeMask);
    void ShowEffects(bool singleFound, int postType, int typeMask);

    PopupSocial& m_hub;
    std::vector<SocialRow*> m_rows;
    bool m_listLoaded = false;
};
