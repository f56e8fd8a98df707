/*
 * Shows one line of a co-op result with its rate bar, rank, picture and nickname. Init takes the
 * record and looks for a social account whose id equals the record's email; Update then asks for
 * that account's image until it is there. Draw reads the record without a check, so Init must come
 * first. RanksBefore is the ordering for sorting these lines.
 */
#include "game/coop/SNGResultObject.h"

#include "engine/graphics/StringManager.h"
#include "engine/graphics/VtGraphic_Color.h"
#include "game/coop/CoopDrawing.h"
#include "game/coop/SNGResultRecord.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/ui/NumberFont.h"

namespace {

constexpr int kRateBackAnimation = 11;
constexpr int kRateFillAnimation = 12;
constexpr int kRateFont = 1;
constexpr int kRightAligned = 1;
const VtGraphic_Color kGold = VtGraphic_Color::Make(1.0, 0.753, 0.0);

} // namespace

SNGResultObject::SNGResultObject() = default;

SNGResultObject::~SNGResultObject()
{
    if (m_nickname)
        StringManager::GetInstance()->ReleaseString(m_nickname);
}

bool SNGResultObject::Init(SpriteDataManager* sprites, std::unique_ptr<SNGResultRecord> record)
{
    m_sprites = sprites;
    m_record = std::move(record);
    // A missing record becomes a default one, so the other methods need no null check once Init
    // has run.
    if (!m_record)
        m_record = std::make_unique<SNGResultRecord>();
    if (!m_record->nickname.empty()) {
        const VtRect row = CoopDrawing::AnimationRect(sprites, kRowAnimation);
        m_nickname = StringManager::GetInstance()->CreateString(VtRect::Make(0, 0, row.width, row.height),
                                                                m_record->nickname.c_str(), 0, kWhite, kNameFontSize,
                                                                0.0f, false);
    }
    FindUser();
    if (m_user)
        SocialManager::GetInstance()->RequestProfileImage(m_user);
    return true;
}

void SNGResultObject::FindUser()
{
    SocialManager* social = SocialManager::GetInstance();
    SocialUser* me = social->GetMyUser();
    // The player's own account is tried before the friends, and only this match turns the nickname
    // gold. If nobody matches, m_user stays null and DrawPicture is given null.
    if (me && m_record->email == me->m_szId) {
        m_user = me;
        m_ownRow = true;
        return;
    }
    for (int index = 0; index < social->GetFriendCount(); ++index) {
        SocialUser* user = social->GetFriend(index);
        if (user && m_record->email == user->m_szId) {
            m_user = user;
            return;
        }
    }
}

bool SNGResultObject::RanksBefore(const std::unique_ptr<SNGResultObject>& a, const std::unique_ptr<SNGResultObject>& b)
{
    // Higher rates come first. The strict comparison answers false both ways for equal rates, as a
    // standard sort requires.
    return a->m_record->rate > b->m_record->rate;
}

void SNGResultObject::Update()
{
    // Loading is asked for again on each update until the user has an image.
    if (m_user && !m_user->m_pImage)
        SocialManager::GetInstance()->LoadProfileImage(m_user);
}

VtPoint SNGResultObject::Draw(double x, double y)
{
    const VtRect row = CoopDrawing::AnimationRect(m_sprites, kRowAnimation);
    const VtRect fill = CoopDrawing::AnimationRect(m_sprites, kRateFillAnimation);
    // y is the top of the row, but the art and texts are placed from its vertical centre.
    const double yc = y + row.height / 2;
    CoopDrawing::Animate(m_sprites, kRateBackAnimation, x + 55, yc + 12);
    // The fill slides left by the missing share: a fill 200 wide moves 50 at a rate of 75, nothing
    // at 100 and its whole width at 0. The row art is drawn afterwards and lies over the bar where
    // they overlap.
    CoopDrawing::Animate(m_sprites, kRateFillAnimation, x + 55 - fill.width * (1.0 - m_record->rate / 100.0), yc + 12);
    CoopDrawing::Animate(m_sprites, kRowAnimation, x, yc);
    NumberFont* font = NumberFont::GetInstance();
    font->DrawNumber(kRateFont, kRightAligned, static_cast<float>(x + 55 + fill.width / 2), static_cast<float>(yc + 12),
                     m_record->rate, NumberFont::kMiddle);
    CoopDrawing::DrawPicture(m_user ? m_user->m_pImage : nullptr, x + 62 - row.width / 2, yc + 15 - row.height / 2);
    font->DrawNumber(RankFont(m_rank), kCentred, static_cast<float>(x - row.width / 2 + 30), static_cast<float>(yc),
                     m_rank, NumberFont::kMiddle);
    if (m_nickname)
        StringManager::GetInstance()->DrawStringColor(VtPoint::Make(x - 70, yc - row.height / 2 + 10), m_nickname,
                                                      m_ownRow ? kGold : kWhite);
    return VtPoint::Make(x, y + row.height);
}
