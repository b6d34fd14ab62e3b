#pragma once
// The consent check at boot: decides whether the consent page opens before the game, asking the native
// side every 3 s until its answer settles.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/resources/ComponentRegistry.h"

class GdprInit : public engine::MonoBehaviour {
    ENGINE_COMPONENT(GdprInit)
public:
    enum class GDPR_STATE { NONE = 0, OPEN = 1, CLOSE = 2 };

    static constexpr const char* ObjectName = "DGPRInti";
    static constexpr float QueryInterval = 3;

    static inline engine::Ref<GdprInit> Inst;
    static inline GDPR_STATE openState = GDPR_STATE::NONE;
    static inline bool GDPRChecked = false;

    bool IsUpdate = true;
    float time = 0;
    int FirstFaildNum = 0;

    // The check at boot; the domestic edition settles at once without a consent page.
    static void Create();
    // The same with the edition given (tests take the other edition).
    static void Create(bool domesticAdPackage);
    static void ResetStatics();

    void Start() override;
    void Update() override;
    void Close();

private:
    void Query();
    void Settle();
};
