/*
 * Pairs each result code with its fixed message.
 */
#include "game/store/IAPResult.h"

IAPResult IAPResult::Of(Code code)
{
    switch (code) {
    case kSuccess:
        return IAPResult(code, "Success");
    case kNotSupported:
        return IAPResult(code, "In app purchase is not supported now.");
    case kInvalidParameter:
        return IAPResult(code, "Invalid parameter, Check your parameter.");
    case kInvalidItem:
        return IAPResult(code, "Item invalidate, Check item id or state on itunes connect.");
    case kIncomplete:
        // Falls to the return below, which also turns a value outside the enum into kIncomplete.
        break;
    }
    return IAPResult(kIncomplete, "Purchase is incompleted.");
}
