/*
 * Holds the banner's per-object slide state next to static flags that Create, Start and Update
 * share and that outlast the banner object.
 */
#pragma once
// A consent banner that slides in from the top, rests 5 s and slides out again.
#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/resources/ComponentRegistry.h"
#include "services/Gdpr.h"

namespace engine {
class Transform;
}

class TopGdprTips : public engine::MonoBehaviour {
    ENGINE_COMPONENT(TopGdprTips)
public:
    static constexpr float topTime = 5;
    static constexpr float NeedTime = 0.5f;
    static constexpr const char* TextKey = "@1023";

    // False while the banner slides in, true once it has slid out.
    static inline bool ButtonShow = false;
    static inline bool isshow = false;
    static inline bool FirstInit = true;
    // Set in Start, so it is still empty between Create and the first frame of the banner.
    static inline engine::Ref<TopGdprTips> Inst;

    static void Create(Gdpr::StartCallback startGame, Gdpr::EventCallback gdprYk);
    static void Close();
    static void ResetStatics();

    engine::Vector3 showPos;
    engine::Vector3 hidePos;
    engine::Vector3 currentPos;
    float StartTime = 0;
    bool StartCount = false;
    // Seconds into the current slide; back to 0 when the slide in ends.
    float costTime = 0;
    bool startUpdate = false;

    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Transform> banner;
};
