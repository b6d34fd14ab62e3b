#pragma once

namespace ARDEO {

// Where a build is deployed; picks the settings asset's channel record.
enum class DeployTargetEnum { Oppo = 0, WebHtml = 1, Vivo = 2, Ardeo = 3, Wechat = 4, InstantGame = 5 };

}  // namespace ARDEO
