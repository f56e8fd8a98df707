/*
 * Turns the popup manager's live popups into plain listings and presses their buttons by handle
 * and id. The queries go through Find, which looks the handle up again on every call and has
 * Describe copy the state, so a listing is a snapshot that does not follow later changes. The
 * popup's dynamic type decides whether buttons and a check box can be listed at all.
 */
#include "tests/support/app/recorders/PopupInspector.h"

#include "game/foundation/popups/PopupBase.h"
#include "game/foundation/popups/PopupItemBase.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupWindow.h"
#include "game/foundation/ui/ButtonObject.h"

namespace testsupport {

namespace {

// Adds what a window popup has beyond the common fields. Without a check box, hasCheckBox stays
// false and its rectangle keeps the default value.
void ListWindow(const PopupWindow& window, PopupListing* listing)
{
    for (int id : window.GetButtonIds())
        listing->buttons.push_back({id, window.GetButton(id)->GetRect()});
    if (const ButtonObject* checkBox = window.GetCheckBox()) {
        listing->hasCheckBox = true;
        listing->checkBox = checkBox->GetRect();
    }
    listing->checked = window.IsChecked();
}

void ListItemButtons(const PopupItemBase& popup, PopupListing* listing)
{
    for (int id : popup.GetButtonIds())
        listing->buttons.push_back({id, popup.GetButton(id)->GetRect()});
}

// Resolves a button on the live popup, since a listing holds only copies. An unknown handle gives
// a null popup, both casts then give null too, and the result is null, as it is for a popup of
// another kind.
ButtonObject* FindButton(int handle, int id)
{
    PopupBase* popup = PopupManager::GetInstance()->FindPopup(handle);
    if (auto* window = dynamic_cast<PopupWindow*>(popup))
        return window->GetButton(id);
    if (auto* item = dynamic_cast<PopupItemBase*>(popup))
        return item->GetButton(id);
    return nullptr;
}

PopupListing Describe(int handle, const PopupBase& popup)
{
    PopupListing listing;
    listing.handle = handle;
    listing.type = popup.GetType();
    listing.param = popup.GetParam();
    listing.text = popup.GetText();
    listing.visible = popup.IsVisible();
    listing.finished = popup.IsFinished();
    listing.opening = popup.IsOpening();
    // A popup that is neither a window nor an item popup keeps an empty button list and no check
    // box.
    if (const auto* window = dynamic_cast<const PopupWindow*>(&popup))
        ListWindow(*window, &listing);
    else if (const auto* item = dynamic_cast<const PopupItemBase*>(&popup))
        ListItemButtons(*item, &listing);
    return listing;
}

} // namespace

std::vector<int> PopupListing::ButtonIds() const
{
    std::vector<int> ids;
    for (const Button& button : buttons)
        ids.push_back(button.id);
    return ids;
}

VtRect PopupListing::ButtonRect(int id) const
{
    for (const Button& button : buttons) {
        if (button.id == id)
            return button.rect;
    }
    // An unknown id gives a default rectangle and no error; ButtonIds tells whether the button is
    // there.
    return VtRect();
}

std::vector<PopupListing> PopupInspector::List()
{
    std::vector<PopupListing> listings;
    for (int handle : PopupManager::GetInstance()->GetHandles())
        listings.push_back(*Find(handle));
    return listings;
}

std::vector<PopupListing> PopupInspector::OfType(int type)
{
    std::vector<PopupListing> listings;
    for (const PopupListing& listing : List()) {
        if (listing.type == type)
            listings.push_back(listing);
    }
    return listings;
}

std::optional<PopupListing> PopupInspector::Find(int handle)
{
    const PopupBase* popup = PopupManager::GetInstance()->FindPopup(handle);
    if (!popup)
        return std::nullopt;
    return Describe(handle, *popup);
}

bool PopupInspector::TakesTouches(int handle)
{
    const std::optional<PopupListing> popup = Find(handle);
    // Being the touch target is not enough: during the opening bounce the popup may already be the
    // target, yet the answer is false.
    return popup && !popup->opening && PopupManager::GetInstance()->GetTouchTarget() == handle;
}

std::string PopupInspector::State(int handle)
{
    const std::optional<PopupListing> popup = Find(handle);
    if (!popup)
        return "popup " + std::to_string(handle) + " (not open)";
    std::string state = "popup " + std::to_string(handle) + " of type " + std::to_string(popup->type) + " (" +
                        (popup->visible ? "shown" : "hidden") + (popup->opening ? ", opening" : "") + ")";
    const int target = PopupManager::GetInstance()->GetTouchTarget();
    // For example, "popup 3 of type 7 (shown, opening), touches reach popup 5 of type 2". A target
    // handle that finds no popup gives "touches reach no popup", and a popup that is itself the
    // target gets no suffix.
    if (target != handle) {
        const std::optional<PopupListing> over = Find(target);
        state += over ? ", touches reach popup " + std::to_string(target) + " of type " + std::to_string(over->type)
                      : ", touches reach no popup";
    }
    return state;
}

bool PopupInspector::ClickButton(int handle, int id)
{
    ButtonObject* button = FindButton(handle, id);
    if (!button)
        return false;
    // The press goes straight to the button without asking TakesTouches, so it also goes out while
    // another popup is the touch target. A test of touch routing has to check that separately.
    button->ForceClick();
    return true;
}

} // namespace testsupport
