#pragma once

namespace ARDEO {

// Assets that finish setting themselves up once they are loaded at run time.
class IInitialize {
public:
    virtual ~IInitialize() = default;
    virtual void OnCreatedRuntime() = 0;
};

}  // namespace ARDEO
