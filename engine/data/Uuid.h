#pragma once
// Random (version 4) UUIDs, as lowercase text: "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx".
#include <string>

namespace engine {

class Uuid {
public:
    static std::string NewV4();
};

}  // namespace engine
