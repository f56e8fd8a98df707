#pragma once
// The screens and popups the lobby offers a new guest, each with the taps that open it from the
// screen it opens from, and the states a walk through them waits for.

#include "engine/platform/system/VtRect.h"
#include "game/foundation/popups/PopupManager.h"
#include "tests/support/app/MainRoadApp.h"
#include "tests/support/app/WalkedScreen.h"

#include <set>
#include <string>
#include <vector>

class ButtonObject;
class CurrencyShop;
class MainMenu;
class SceneStageSelect;

namespace testsupport {

class LobbyScreens {
  public:
    // The screens a new guest reaches from the home screen, each after the screen it opens from.
    static std::vector<WalkedScreen> All();
    static const WalkedScreen& Named(const std::vector<WalkedScreen>& screens, const std::string& name);
    // The home screen, named "home", which the walk starts from.
    static WalkedScreen Home();

    // The home screen with nothing over it.
    static bool HomeShown();
    // No lobby screen fading in or out (the lobby takes no touch then).
    static bool LobbyStill();
    // No popup in its opening bounce, which takes every touch.
    static bool NoPopupOpening();
    static SceneStageSelect* StageSelection();
    static bool DeckShown();
    static VtRect MenuButton(MainMenu* menu, int id);
    static VtRect RectOf(const ButtonObject* button);
    // The leaf, blue or soul shop shown, or null.
    static CurrencyShop* CurrencyShopShown();
    // The players' names the social manager holds: the player's own and the friends'.
    static std::set<std::string> PlayerNames();
    // The types of the popups open, for a failure message.
    static std::string OpenPopupTypes();

    template <typename Popup> static Popup* NewestPopupOf(int type)
    {
        return PopupManager::GetInstance()->FindPopupAs<Popup>(MainRoadApp::NewestPopup(type), type);
    }
};

} // namespace testsupport
