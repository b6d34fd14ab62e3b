/*
 * Logs when the floater channel is made; its operations are inline.
 */
#include "services/CrossPromoViewChuanyin.h"

#include "engine/core/Debug.h"

CrossPromoViewChuanyin::CrossPromoViewChuanyin() {
    engine::Debug::Log("Chuanyin Floater View.");
}
