#include "app/VantrelViewController.h"

#include "app/VantrelView.h"

VantrelViewController::VantrelViewController(const VtRect& viewRect)
    : m_pVantrelView(new VantrelView(viewRect))
{
}

VantrelViewController::~VantrelViewController()
{
    delete m_pVantrelView;
}

int VantrelViewController::CorvaPopEventCode(int code)
{
    if (code < 0 || code > 5)
        return -1;
    return code ^ 1;
}
