#include "game/store/CurrencyShop.h"

namespace {

int g_tab = 0;

} // namespace

SocialUser* CurrencyShop::s_presentTarget = nullptr;

void CurrencyShop::SetTab(int tab) { g_tab = tab; }

int CurrencyShop::GetTab() { return g_tab; }
