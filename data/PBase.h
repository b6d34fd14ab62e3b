#pragma once
// The base of a scene's own component: it keeps the banner advert showing (unless ads were bought
// away), hands the back key to the native side, and cleans tweens and sounds up when the scene ends.
#include "data/Common.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/resources/ComponentRegistry.h"

class PBase : public engine::MonoBehaviour {
    ENGINE_COMPONENT(PBase)
    static constexpr float kBannerCheckSeconds = 2.0f;

    Common::AdsPosition mAdPos = Common::AdsPosition::Bottom;
    static inline bool IsShowBanner = true;

    void ShowBanner();
    void HideAds();
    void RemoveBanner();
    void OnBannerShow();

    void Awake() override { SuperAwake(); }
    void Start() override { SuperStart(); }
    void OnDestroy() override { SuperDestroy(); }
    void LateUpdate() override;
    void Fields(engine::FieldVisitor& f) { f.Field("mAdPos", mAdPos); }

protected:
    virtual void SuperAwake() {}
    virtual void SuperStart();
    virtual void SuperDestroy();
};
