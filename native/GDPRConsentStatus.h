/*
 * Names the three consent states, with fixed numbers for each.
 */
#pragma once

namespace ARDEO {

enum class GDPRConsentStatus { SDK_NOT_INITIALIZED = 0, HAS_USER_CONSENT = 1, NO_USER_CONSENT = 2 };

}  // namespace ARDEO
