/*
 * Binds the shared document screen to the terms page by its constructor arguments, and adds one
 * step of its own on appearing.
 */
#include "sdk/account/screens/CVShowStipulationViewController.h"

CVShowStipulationViewController::CVShowStipulationViewController()
    : CVDocumentViewController("CVShowStipulationViewController", "CVStringShowStipulation", "stipulation_url")
{
}

std::shared_ptr<CVShowStipulationViewController>
CVShowStipulationViewController::initWithDictionary(const Json::Value& urls)
{
    return make<CVShowStipulationViewController>(&urls);
}

std::shared_ptr<CVShowStipulationViewController> CVShowStipulationViewController::init()
{
    return make<CVShowStipulationViewController>(nullptr);
}

void CVShowStipulationViewController::ViewWillAppear(bool animated)
{
    CVDocumentViewController::ViewWillAppear(animated);
    // Runs after the base's step, so the fresh bar is the last thing set.
    initNavigationBar();
}
