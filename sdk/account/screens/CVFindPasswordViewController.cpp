#include "sdk/account/screens/CVFindPasswordViewController.h"

#include "port/ui/views/NavigationController.h"

std::shared_ptr<CVFindPasswordViewController> CVFindPasswordViewController::initWithDictionary(const Json::Value& urls)
{
    if (urls.isNull())
        return nullptr;
    auto screen = std::make_shared<CVFindPasswordViewController>();
    screen->m_urls = urls;
    screen->setUpNavigationBar("CVStringFindPassword", "CVFindPasswordViewController", __LINE__);
    return screen;
}

void CVFindPasswordViewController::buttonPressed(CVButton& button)
{
    port::ui::NavigationController* navigation = GetNavigationController();
    if (button.Tag() != CVButton::kClose || !navigation)
        return;
    std::shared_ptr<port::ui::ViewController> keepAlive = shared_from_this();
    navigation->Pop(true);
}
