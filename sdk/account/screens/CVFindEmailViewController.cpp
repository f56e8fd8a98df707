#include "sdk/account/screens/CVFindEmailViewController.h"

#include "port/ui/views/NavigationController.h"

std::shared_ptr<CVFindEmailViewController> CVFindEmailViewController::initWithDictionary(const Json::Value& urls)
{
    if (urls.isNull())
        return nullptr;
    auto screen = std::make_shared<CVFindEmailViewController>();
    screen->m_urls = urls;
    screen->setUpNavigationBar("CVStringFindEmail", "CVFindEmailViewController", __LINE__);
    return screen;
}

void CVFindEmailViewController::buttonPressed(CVButton& button)
{
    port::ui::NavigationController* navigation = GetNavigationController();
    if (button.Tag() != CVButton::kClose || !navigation)
        return;
    std::shared_ptr<port::ui::ViewController> keepAlive = shared_from_this();
    navigation->PopToRoot(true);
}
