#pragma once
// The base of every account screen: the title look of the hosting navigation bar each
// time the screen is about to appear (bold 16 points, white for the companion
// application, else the dark text colour, no shadow), the bar items every account screen
// shows (Close on the left, Reload on the right), and the catch test by which a screen
// learns a page flow's outcome from the addresses its web view is asked to load. Making
// one installs the script-alert hook of the web views. Main thread.

#include "port/ui/views/ViewController.h"
#include "sdk/account/widgets/CVButton.h"

#include <json/value.h>

#include <string>

class CVViewController : public port::ui::ViewController, public CVButton::Target {
  public:
    CVViewController();

    void ViewWillAppear(bool animated) override;

    // The catch text of a configured address: the address without its scheme (what follows
    // the first "://", else the whole text); "" for an absent address.
    static std::string strippedAddress(const Json::Value& address);
    // Whether a request's address is caught by the catch text: the address without its
    // scheme begins with it, the host compared without regard to case, so that scheme,
    // further path, query and suffix are ignored but a catch text inside another site's
    // address or inside a query value is not. An empty catch text catches nothing.
    static bool isCaught(const std::string& requestUrl, const std::string& catchText);

  protected:
    // The title from the account texts, then a Close and a Reload button aimed at this
    // screen. `className` and `line` name the caller in the missing-bundle debug line.
    void setUpNavigationBar(const char* titleKey, const char* className, int line);
    // The same with a title given as it is.
    void setUpNavigationBarTitled(const std::string& title);
};
