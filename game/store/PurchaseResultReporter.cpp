#include "game/store/PurchaseResultReporter.h"

PurchaseResultReporter* PurchaseResultReporter::GetInstance()
{
    static PurchaseResultReporter* instance = new PurchaseResultReporter();
    return instance;
}

