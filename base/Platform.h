#pragma once
// The two root folders of the asset-bundle library: files shipped in the app package and the app's
// private writable folder.
#include <string>

class Platform {
public:
    static const std::string& STREAMING_ASSETS_PATH();
    static const std::string& PERSISTENT_DATA_PATH();
};
