/*
 * Keeps the list of owned outfits free of duplicates by searching it before each outfit is
 * appended.
 */
#include "data/NewPlayerDressInfo.h"

#include <algorithm>

void NewPlayerDressInfo::AddBoughtDress(int index) {
    if (!CheckDressIsOwn(index)) BoughtDressList.push_back(index);
}

bool NewPlayerDressInfo::CheckDressIsOwn(int index) const {
    return std::find(BoughtDressList.begin(), BoughtDressList.end(), index) != BoughtDressList.end();
}
