#include "base/Platform.h"

#include "engine/core/Application.h"

// Read through the application each time: the folders are fixed for a run, and a new engine run in the
// same process (tests) brings folders of its own.
const std::string& Platform::STREAMING_ASSETS_PATH() {
    return engine::Application::StreamingAssetsPath();
}
const std::string& Platform::PERSISTENT_DATA_PATH() {
    return engine::Application::PersistentDataPath();
}
