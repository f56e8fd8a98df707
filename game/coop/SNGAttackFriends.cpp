/*
 * Shows a framed, scrolling list of rows and fills in their pictures from the disk cache or over
 * HTTP. AddFriend makes a row and settles whether its picture is cached, still to fetch or without
 * an address. StartNextDownload starts the chain of fetches; after that Update watches the current
 * transfer, and FinishFetch stores its result, gives it to the rows and starts the next. The first
 * Draw makes the scroll, because the window's place is known there; until then Update does no
 * scrolling and Touch takes nothing.
 */
#include "game/coop/SNGAttackFriends.h"

#include "engine/graphics/StringManager.h"
#include "engine/graphics/VtGraphic2D.h"
#include "engine/graphics/VtGraphicResourceManager2D.h"
#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/files/VtFile.h"
#include "engine/platform/files/VtSafePath.h"
#include "engine/platform/input/VtTouch.h"
#include "engine/platform/net/VtHttpDownload.h"
#include "engine/platform/system/VtDebug.h"
#include "game/coop/CoopDrawing.h"
#include "game/coop/SNGAttackFriendRow.h"
#include "game/coop/SNGJoinMember.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/Scroll.h"

#include <cstdio>
#include <set>

namespace {

const char kPictureFolder[] = "proflieimage/";
const char kNoAddress[] = "(null)";
constexpr int kFrameAnimation = 74;
constexpr int kShareBackAnimation = 76;
constexpr int kShareFillAnimation = 77;
constexpr int kBadgeAnimation = 78;
constexpr int kShareFont = 1;
constexpr int kPlaceFont = 4;
constexpr int kRightAligned = 1;
constexpr double kRowGap = 5.0;
constexpr double kListTop = 20.0;
constexpr double kClipInset = 23.0;

std::string SaveFolder()
{
    return UserDataManager::GetInstance()->GetSaveFolderPath();
}

// The address's last segment, or empty when it may not become a file name.
std::string FileNameOf(const std::string& url)
{
    const size_t slash = url.rfind('/');
    const std::string name = slash == std::string::npos ? url : url.substr(slash + 1);
    // The name is joined to the save folder's path, so one that is refused becomes empty, and the
    // callers then neither look it up nor store it. An address ending in "a/b.png" gives "b.png";
    // one without a slash is used whole.
    if (VtSafePath::IsAcceptable(name.c_str(), false))
        return name;
    VtDebug_Log("SNGAttackFriends : refused picture name");
    return std::string();
}

VtGraphicTexture2D* LoadCachedPicture(const std::string& fileName)
{
    return SocialManager::LoadCachedProfileImage(fileName);
}

} // namespace

SNGAttackFriends::SNGAttackFriends() = default;

// A virtual call in a destructor reaches this class's Release and not an override, so a subclass
// has to free its own parts itself.
SNGAttackFriends::~SNGAttackFriends()
{
    Release();
}

bool SNGAttackFriends::Init()
{
    // RowHeight and Draw measure their animations on this sheet, so Init has to come before the
    // first Draw.
    m_sprites = SpriteDataManagerAtlas::GetInstance()->Get(kSheetSng);
    return true;
}

double SNGAttackFriends::RowHeight() const
{
    return CoopDrawing::AnimationRect(m_sprites, kRowAnimation).height;
}

void SNGAttackFriends::AddFriend(const SNGJoinMember& member)
{
    auto row = std::make_unique<SNGAttackFriendRow>();
    row->seq = member.seq;
    // The share arrives in percent: 35 becomes 0.35, which DrawRow uses as the filled part of the
    // bar.
    row->share = static_cast<float>(member.share) / 100.0f;
    row->pictureUrl = member.profileUrl;
    row->nickname =
        StringManager::GetInstance()->CreateString(VtRect::Make(0, 0, 200, 30), member.nickname.c_str(), 0,
                                                   VtGraphic_Color::Make(1, 1, 1), kNameFontSize, 0.0f, false);
    if (row->pictureUrl.empty()) {
        row->pictureState = SNGAttackFriendRow::kNoAddress;
    } else if (row->pictureUrl != kNoAddress) {
        const std::string fileName = FileNameOf(row->pictureUrl);
        if (!fileName.empty() &&
            VtFile::GetInstance()->File_Exist(SaveFolder().c_str(), (kPictureFolder + fileName).c_str())) {
            row->picture = LoadCachedPicture(fileName);
            // Leaving kToFetch keeps StartFetch from downloading a picture that is already on
            // disk.
            row->pictureState = SNGAttackFriendRow::kFromCache;
        }
    }
    m_rows.push_back(std::move(row));
    // Before the first Draw there is no scroll to resize; MakeScroll then counts the rows added so
    // far.
    if (m_scroll)
        ResizeContent();
}

void SNGAttackFriends::ResizeContent()
{
    // Each row takes its height and the gap: four rows of 100 give 4 * 105 + 20 = 440.
    m_scroll->SetContentSize(0, static_cast<double>(m_rows.size()) * (RowHeight() + kRowGap) + kListTop);
}

void SNGAttackFriends::StartNextDownload()
{
    // The transfers are made here and nowhere else, so Update can tell by the first one whether
    // fetching was ever started.
    for (std::unique_ptr<VtHttpDownload>& transfer : m_transfers)
        if (!transfer)
            transfer = std::make_unique<VtHttpDownload>();
    // One fetch is enough here, since FinishFetch starts the following ones.
    for (const std::unique_ptr<SNGAttackFriendRow>& row : m_rows)
        if (StartFetch(row.get()))
            return;
}

// Starts the row's picture on the current slot when it still needs one.
bool SNGAttackFriends::StartFetch(SNGAttackFriendRow* row)
{
    if (row->picture || row->pictureState != SNGAttackFriendRow::kToFetch)
        return false;
    // The state never goes back to kToFetch, so a row whose fetch failed is not tried again.
    row->pictureState = SNGAttackFriendRow::kFetching;
    VtHttpDownload& transfer = *m_transfers[m_slot];
    // The address also marks the slot as busy: FinishFetch does nothing while it is empty.
    m_slotUrls[m_slot] = row->pictureUrl;
    transfer.URL_Set(row->pictureUrl.c_str());
    transfer.Download_Start();
    return true;
}

void SNGAttackFriends::Update()
{
    if (m_transfers[0])
        FinishFetch();
    if (!m_scroll)
        return;
    // The scroll moves first, so the knob follows this update's offset and not the previous one.
    m_scroll->Update();
    m_scrollBar.Follow(*m_scroll);
}

// A transfer that no longer runs ended the fetch of its slot: a finished one with a body
// is stored, and the rows of its address take the picture; the next fetch starts on the
// other slot, also after a failure.
void SNGAttackFriends::FinishFetch()
{
    VtHttpDownload& transfer = *m_transfers[m_slot];
    // A copy, because the slot's own string is cleared below while the address is still needed to
    // find the rows.
    const std::string url = m_slotUrls[m_slot];
    if (url.empty() || !transfer.ObjectCanBedeletedByOwner())
        return;
    m_slotUrls[m_slot].clear();
    const std::string fileName = FileNameOf(url);
    if (!fileName.empty())
        StoreTransfer(transfer, fileName);
    // Only after StoreTransfer, which writes the file straight from this buffer.
    transfer.Buffer_Free();
    // The slot moves on before the loop, so StartFetch uses the other transfer: 0, 1, 0 and so on.
    m_slot = (m_slot + 1) % kTransferSlots;
    bool started = false;
    for (const std::unique_ptr<SNGAttackFriendRow>& row : m_rows) {
        // The picture is handed over before StartFetch looks at the row. A second row with the
        // same address therefore takes the stored file and needs no download of its own.
        if (row->pictureUrl == url && !fileName.empty() && !row->picture)
            row->picture = LoadCachedPicture(fileName);
        if (!started)
            started = StartFetch(row.get());
    }
}

// Written to a temporary name and renamed, only from a finished transfer with a body.
void SNGAttackFriends::StoreTransfer(const VtHttpDownload& transfer, const std::string& fileName) const
{
    // The length is checked along with the buffer, so an empty reply leaves no file that AddFriend
    // would later take for a cached picture.
    const int length = transfer.Buffer_GetTotalBytes();
    if (!transfer.Download_GetFinished() || !transfer.Buffer_Get() || length < 1)
        return;
    VtFile::GetInstance()->File_Save(SaveFolder().c_str(), (kPictureFolder + fileName).c_str(), transfer.Buffer_Get(),
                                     length);
}

void SNGAttackFriends::MakeScroll(const VtRect& frame)
{
    m_scroll = std::make_unique<Scroll>();
    m_scroll->Init(m_window.x, m_window.y, m_window.width, m_window.height, 0, 0, kScrollSpeed, true);
    ResizeContent();
    const VtRect bar = CoopDrawing::AnimationRect(m_sprites, CoopScrollBar::kBarAnimation);
    const VtRect knob = CoopDrawing::AnimationRect(m_sprites, CoopScrollBar::kKnobAnimation);
    // The track is the travel of the knob's centre, so half a knob is left out at either end: a
    // bar of 300 with a knob of 40 gives a track of 260 that starts 20 below the bar's top.
    m_scrollBar.SetTrack(m_window.x + frame.width - bar.width + bar.x, m_window.y - frame.y + bar.y + knob.height / 2,
                         bar.width, bar.height - knob.height);
}

void SNGAttackFriends::Draw(double x, double y)
{
    const VtRect frame = CoopDrawing::AnimationRect(m_sprites, kFrameAnimation);
    m_window = VtRect::Make(x, y - 20 + frame.y, frame.width - 30, frame.height);
    if (!m_scroll)
        MakeScroll(frame);
    // Taking the frame's offset off lands its top-left corner on the window's.
    CoopDrawing::Animate(m_sprites, kFrameAnimation, m_window.x - frame.x, m_window.y - frame.y);
    // The clip in force is kept and put back after the rows, so the bar and knob below are not cut
    // by the list's clip.
    const VtRect savedClip = Vtgraphic_ClipRect_Get();
    Vtgraphic_ClipRect_Set(m_window.x + kClipInset, m_window.y, m_window.width - kClipInset, m_window.height);
    Vtgraphic_State_Push();
    // With the origin moved up by the scroll offset, rows are placed in content coordinates and
    // need not know the scroll position.
    Vtgraphic_Translate_Set(m_window.x, m_window.y - m_scroll->GetOffset().y);
    const double rowHeight = RowHeight();
    // The y passed is the row's middle: with rows of 100 the first lies at 50 + 20 = 70 and the
    // second at 175. Rows outside the window are drawn as well and left to the clip.
    for (size_t index = 0; index < m_rows.size(); ++index)
        DrawRow(*m_rows[index], static_cast<int>(index), 10 - frame.x,
                rowHeight / 2 + kListTop + static_cast<double>(index) * (rowHeight + kRowGap));
    Vtgraphic_State_Pop();
    Vtgraphic_ClipRect_Set(savedClip.x, savedClip.y, savedClip.width, savedClip.height);
    const VtRect bar = CoopDrawing::AnimationRect(m_sprites, CoopScrollBar::kBarAnimation);
    const VtRect& track = m_scrollBar.GetTrack();
    CoopDrawing::Animate(m_sprites, CoopScrollBar::kBarAnimation, m_window.x + frame.width - bar.width,
                         m_window.y - frame.y);
    CoopDrawing::Animate(m_sprites, CoopScrollBar::kKnobAnimation, track.x + track.width / 2,
                         track.y + m_scrollBar.GetKnobY());
}

void SNGAttackFriends::DrawRow(const SNGAttackFriendRow& row, int index, double rx, double ry) const
{
    const VtRect rowRect = CoopDrawing::AnimationRect(m_sprites, kRowAnimation);
    const VtRect fill = CoopDrawing::AnimationRect(m_sprites, kShareFillAnimation);
    CoopDrawing::Animate(m_sprites, kShareBackAnimation, rx - 20, ry + 16);
    // The fill is not scaled but pushed left by the missing part: a share of 0.35 on a fill 200
    // wide moves it by 130. The row's own animation is painted afterwards, on top of it.
    CoopDrawing::Animate(m_sprites, kShareFillAnimation, rx - 30 - (1.0 - row.share) * fill.width, ry + 16);
    CoopDrawing::Animate(m_sprites, kRowAnimation, rx, ry);
    char share[32];
    std::snprintf(share, sizeof share, "%.0f%%", static_cast<double>(row.share) * 100.0);
    NumberFont::GetInstance()->DrawString(kShareFont, kRightAligned, static_cast<float>(rx - 30 + fill.width / 2),
                                          static_cast<float>(ry + 16), share, NumberFont::kMiddle);
    CoopDrawing::DrawPicture(row.picture, rx - rowRect.width / 2 - 2, ry - rowRect.height / 2 + 14);
    if (row.nickname)
        StringManager::GetInstance()->DrawString(VtPoint::Make(rx - 100, ry - rowRect.height / 2 + 15), row.nickname);
    const VtRect badge = CoopDrawing::AnimationRect(m_sprites, kBadgeAnimation);
    // Lines up the badge's top-left corner with the row's.
    const double badgeX = rx + rowRect.x - badge.x;
    const double badgeY = ry + rowRect.y - badge.y;
    CoopDrawing::Animate(m_sprites, kBadgeAnimation, badgeX, badgeY);
    // The place is the row's position in the order of the AddFriend calls; nothing here sorts by
    // share.
    NumberFont::GetInstance()->DrawNumber(kPlaceFont, kCentred, static_cast<float>(badgeX - 2),
                                          static_cast<float>(badgeY), index + 1, NumberFont::kMiddle);
}

bool SNGAttackFriends::Touch()
{
    if (!m_scroll)
        return false;
    const VtRect knob = CoopDrawing::AnimationRect(m_sprites, CoopScrollBar::kKnobAnimation);
    // The bar is asked first, so a touch it takes does not move the list as well. A drag may start
    // even when all rows fit: DragTo then counts the range as 0 and the list stays at the top.
    if (m_scrollBar.Touch(m_scroll.get(), knob.height, 0.0, true))
        return true;
    return TouchList();
}

bool SNGAttackFriends::TouchList()
{
    // Taken from the state before this touch, so the end of a press that began on the list still
    // counts as the list's although the flag is cleared below.
    bool taken = m_listPressed;
    const int phase = VtTouch_GetLastState();
    VtTouch_FindFirst(phase);
    const VtPoint at = VtTouch_GetPosition(VtTouch_GetIndex());
    if (m_scroll->Touch())
        return true;
    if (phase == kBegan && VtRect::IsPointInside(m_scroll->GetViewRect(), at)) {
        m_listPressed = true;
        taken = true;
    }
    if (m_listPressed && phase == kEnded)
        m_listPressed = false;
    return taken;
}

// The sheet and the slot index are kept, so rows can be added again without another Init.
void SNGAttackFriends::Release()
{
    for (std::unique_ptr<VtHttpDownload>& transfer : m_transfers) {
        // A transfer that still runs has to be cancelled before its object is destroyed.
        if (transfer && !transfer->ObjectCanBedeletedByOwner())
            transfer->Download_Cancel();
        transfer.reset();
    }
    for (std::string& url : m_slotUrls)
        url.clear();
    m_scroll.reset();
    // Rows with the same address may hold the same texture; the set lets each texture be deleted
    // once.
    std::set<VtGraphicTexture2D*> deleted;
    VtGraphicResourceManager2D& textures = VtGraphic2D::GetInstance()->ResourceManager();
    for (std::unique_ptr<SNGAttackFriendRow>& row : m_rows) {
        if (row->nickname)
            StringManager::GetInstance()->ReleaseString(row->nickname);
        if (!row->picture || !deleted.insert(row->picture).second)
            continue;
        // The social records may share the texture under the same cache name.
        SocialManager::GetInstance()->ForgetProfileImage(row->picture);
        textures.Image_Delete(row->picture);
    }
    m_rows.clear();
}
