/*
 * Runs the special-offer shop from creation to closing. The constructor fetches the sheets and
 * starts the guide; repeated Update calls then move the state from kLoad through kLayout to
 * kShown, so reading the offer file and building the list fall in separate frames. Layout derives
 * the list and scroll geometry from the row width and the number of offers, and so has to follow
 * loading. Purchases are handed to m_purchase, and while its popup is open the pet sprites are not
 * refreshed and the shop cannot finish closing.
 */
#include "game/store/SpecialOfferShop.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/platform/system/VtDebug.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/PetRecord.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/GameTextRecord.h"
#include "game/foundation/tables/TableFields.h"
#include "game/foundation/ui/Scroll.h"
#include "game/foundation/ui/Tween.h"
#include "game/store/SpecialOfferFile.h"

#include <cstring>
#include <string>

namespace {

constexpr uint32_t kShownFlag = 8;
constexpr int kTopBarFrame = 31;
constexpr float kFadeSeconds = 0.3f;
constexpr double kListInset = 20.0;
constexpr double kContentHeight = 10.0;
constexpr double kScrollSpeed = 30.0;
constexpr const char* kOfferFile = "/bin/spcl.bin";

// At most `width` - 1 characters of a fixed text field.
std::string FieldText(const char* text, size_t width)
{
    // strnlen stops at the limit even when the field has no terminator: a field of 32 bytes yields
    // at most 31 characters.
    return std::string(text, strnlen(text, width - 1));
}

} // namespace

SpecialOfferShop::SpecialOfferShop()
{
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    m_shopSheet = atlas->Get(kSheetLeafShop);
    m_background = atlas->Get(kSheetUi1);
    m_levelMarks = atlas->Get(kSheetResultBoard);
    m_petIcons = atlas->Get(kSheetCharacterShop);
    StartTutorialOnce();
}

SpecialOfferShop::~SpecialOfferShop()
{
    m_scroll.reset();
    ServerList::GetInstance()->Disconnect(true);
    m_offers.clear();
    // SpecialOfferPurchase declares no destructor, so popups that are still open have to be closed
    // here by their handles.
    m_purchase.CloseMessagePopup();
    m_purchase.Close();
}

void SpecialOfferShop::StartTutorialOnce()
{
    TutorialManager* tutorial = TutorialManager::GetInstance();
    if (tutorial->HasShownFlags(kShownFlag))
        return;
    // Set before Save so that the next shop returns at the check above instead of resetting the
    // guide's progress.
    tutorial->SetShownFlags(kShownFlag);
    tutorial->SetCategory(kTutorialCategory);
    tutorial->ResetCategory();
    tutorial->SetAllFinished(false);
    tutorial->Save();
}

// The pointer leads into m_offers, so it must not be kept across a change to that vector. The
// range check also covers -1, the value for no pick.
const SpecialOffer* SpecialOfferShop::GetPickedOffer() const
{
    return m_picked >= 0 && m_picked < static_cast<int>(m_offers.size()) ? &m_offers[static_cast<size_t>(m_picked)]
                                                                         : nullptr;
}

void SpecialOfferShop::PollPurchaseReply()
{
    if (RXHttpRequest* reply = RXHttp::GetInstance()->TakeResponseById(HP_PETSHOP_BUY))
        OnPurchaseReply(reply);
}

void SpecialOfferShop::OnPurchaseReply(RXHttpRequest* reply)
{
    m_purchase.OnReply(reply, m_tutorialStep);
}

void SpecialOfferShop::ApplyPurchaseLocally()
{
    m_purchase.ApplyLocally(m_tutorialStep);
}

void SpecialOfferShop::ShowMessage(const char* text)
{
    m_purchase.ShowMessage(text);
}

void SpecialOfferShop::Update()
{
    // The reply is handled before m_tutorialStep is refreshed, so it is judged by the step found
    // in the previous Update.
    PollPurchaseReply();
    m_fade.Update();
    m_tutorialStep = CurrentTutorialStep();
    if (m_scroll) {
        m_scroll->Update();
        // Scrolling forward by 120 gives a list offset of -120, which shifts the rows left.
        m_listOffset = -m_scroll->GetOffset().x;
    }
    if (m_state == kLoad)
        LoadOffers();
    else if (m_state == kLayout)
        Layout();
    m_purchase.UpdateMessagePopup();
    if (!m_purchase.IsOpen()) {
        RefreshPetSprites();
        // The opening fade starts at 0 too, so m_closing is what tells a finished closing from an
        // opening that has just begun.
        if (m_closing && m_fade.current.x <= 0.0)
            m_open = false;
    } else {
        m_purchase.Update();
    }
}

void SpecialOfferShop::Close()
{
    m_fade.Start(1.0f, 1.0f, 0.0f, 0.0f, kFadeSeconds, Tween::kEaseInOut);
    m_closing = true;
    if (m_tutorialStep == kLastStep)
        TutorialManager::GetInstance()->CompleteStep();
}

void SpecialOfferShop::LoadOffers()
{
    if (m_offers.empty()) {
        const std::string path = std::string(Player()->GetSaveFolderPath()) + kOfferFile;
        std::string bytes;
        // An unreadable file leaves the list empty, yet the state still advances to kLayout and
        // the shop opens without offers.
        if (TableFields::ReadFile(path, &bytes)) {
            int32_t declared = 0;
            const std::vector<SpecialOfferFile::Entry> entries =
                SpecialOfferFile::Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &declared);
            if (declared > 0 && static_cast<size_t>(declared) != entries.size())
                VtDebug_Log("SpecialOfferShop::LoadOffers() %d offers declared, %d present", declared,
                            static_cast<int>(entries.size()));
            for (const SpecialOfferFile::Entry& entry : entries) {
                if (entry.listingRule == SpecialOfferFile::kListedWhenOwned && !Player()->FindPet(entry.offer.petType))
                    continue;
                AppendOffer(entry.offer);
            }
        }
    }
    m_purchase.CloseMessagePopup();
    m_state = kLayout;
}

// Only offers of level 1 are listed; the texts come from the game text of the pet type.
void SpecialOfferShop::AppendOffer(const SpecialOffer& offer)
{
    if (offer.petLevel != 1)
        return;
    SpecialOffer listed = offer;
    // Without a game text the name and description of the offer itself are kept.
    if (const GameTextRecord* text = GameDataTable::GetInstance()->FindGameText(offer.petType)) {
        listed.name = FieldText(text->name, sizeof text->name);
        listed.description = FieldText(text->text, sizeof text->text);
    }
    m_offers.push_back(listed);
}

VtRect SpecialOfferShop::RowSize() const
{
    return m_shopSheet ? m_shopSheet->GetFrameRect(kRowFrame) : VtRect();
}

void SpecialOfferShop::Layout()
{
    m_contentWidth = static_cast<float>(m_offers.size() * RowSize().width);
    const VtRect screen = VtDevice_GetScreenRect();
    const VtRect panel = m_shopSheet ? m_shopSheet->GetFrameRect(kPanelFrame) : VtRect();
    const double topBar = m_shopSheet ? m_shopSheet->GetFrameRect(kTopBarFrame).height : 0.0;
    const double below = screen.height - topBar;
    // The panel is centred in the space under the top bar when it fits, otherwise it rests on the
    // screen's bottom edge. With a screen 640 high and a bar of 60, a panel of 500 gets its centre
    // at 60 + 290 = 350, while one of 600 gets 640 - 300 = 340 and overlaps the bar.
    m_panelCentre =
        VtPoint::Make(screen.width / 2, below > panel.height ? topBar + below / 2 : screen.height - panel.height / 2);
    m_listRect = VtRect::Make(m_panelCentre.x - panel.width / 2 + kListInset, m_panelCentre.y - panel.height / 2,
                              panel.width - 2 * kListInset, panel.height);
    m_fade.Start(0.0f, 0.0f, 1.0f, 1.0f, kFadeSeconds, Tween::kEaseInOut);
    m_scroll = std::make_unique<Scroll>();
    m_scroll->Init(m_listRect.x, m_listRect.y, m_listRect.width, m_listRect.height, m_contentWidth, kContentHeight,
                   kScrollSpeed, true);
    m_state = kShown;
    m_visible = true;
}

int SpecialOfferShop::CurrentTutorialStep() const
{
    const TutorialManager* tutorial = TutorialManager::GetInstance();
    // Another category's steps must not be taken for the shop's own, so they count as no step.
    if (tutorial->GetCategory() != kTutorialCategory)
        return -1;
    for (int step = 0; step <= kLastStep; ++step) {
        if (tutorial->IsStepActive(step))
            return step;
    }
    return -1;
}

// The equipped pet's offer holds its dressed sprite set; every other offer gives its set back.
void SpecialOfferShop::RefreshPetSprites()
{
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    const PetRecord* equipped = Player()->GetSelectedPet();
    for (SpecialOffer& offer : m_offers) {
        if (equipped && offer.petType == equipped->petType) {
            SpriteDataManager* sprite = atlas->Get(kSheetFirstPet + offer.petType);
            // Dressing is done only when the sheet differs from the one already held, not in each
            // frame; the owned pet's level wins over the offer's.
            if (sprite && sprite != offer.petSprite) {
                const PetRecord* owned = Player()->FindPet(offer.petType);
                atlas->SetupPetSprite(offer.petType, owned ? owned->petLevel : offer.petLevel);
            }
            offer.petSprite = sprite;
        } else if (offer.petSprite) {
            atlas->Delete(offer.petSprite, true);
            // Cleared so that the set is not given back again next frame and drawing falls back to
            // the pet's icon.
            offer.petSprite = nullptr;
        }
    }
}
