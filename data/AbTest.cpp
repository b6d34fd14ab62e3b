/*
 * Stores 1 under the A/B-test key only while the switch is on.
 */
#include "data/AbTest.h"

#include "engine/prefs/PlayerPrefs.h"

void AbTest::InstallInit() {
    if (IsOpenABTest) engine::PlayerPrefs::SetInt(ABTESTSIGN, 1);
}
