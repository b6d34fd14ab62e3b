/*
 * Starts a new progress record at the version UserData holds at that moment.
 */
#include "data/PlayerBranchInfo.h"

#include "data/UserData.h"

PlayerBranchInfo::PlayerBranchInfo() : CurrentBranchVersion(UserData::CurrentBranchVersion) {}
