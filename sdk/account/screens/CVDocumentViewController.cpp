/*
 * Shows a single configured page without intercepting its requests, taking the title and address
 * keys from the derived screen.
 */
#include "sdk/account/screens/CVDocumentViewController.h"

// Both keys are kept as bare pointers, so they must outlive the screen, as string literals do.
CVDocumentViewController::CVDocumentViewController(const char* className, const char* titleKey, const char* pageKey)
    : CVWebViewController(className), m_titleKey(titleKey), m_pageKey(pageKey)
{
}

void CVDocumentViewController::initNavigationBar()
{
    setUpNavigationBar(m_titleKey, className(), __LINE__);
}

void CVDocumentViewController::loadViewData()
{
    loadPage(m_pageKey, "");
}

bool CVDocumentViewController::shouldStartLoad(const std::string&)
{
    return true;
}

void CVDocumentViewController::closePressed()
{
    dismissThen(nullptr);
}

void CVDocumentViewController::networkErrorConfirmed()
{
    dismissThen(nullptr);
}
