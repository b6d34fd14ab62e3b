#pragma once
// One deploy channel's ids and advert units, as the settings asset lists them.
#include <string>
#include <vector>

#include "base/DeployTargetEnum.h"
#include "engine/data/JsonCodec.h"

namespace ARDEO {

struct H5ChannelAds {
    std::string channelNameRemark;
    DeployTargetEnum channelType = DeployTargetEnum::Oppo;
    std::string appID;
    std::string appSecret;
    std::vector<std::string> ads;
    bool IsKeepDataEngineWebFile = false;
    bool IsKeepCodeEngineWebFile = false;
};
ENGINE_JSON_RECORD(H5ChannelAds, channelNameRemark, channelType, appID, appSecret, ads,
                   IsKeepDataEngineWebFile, IsKeepCodeEngineWebFile)

}  // namespace ARDEO
