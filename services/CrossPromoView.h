#pragma once
// The holder of the cross-promotion slot: one persistent object that forwards to the channel's view.
// Without a channel view it is never ready and shows nothing.
#include <memory>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/resources/ComponentRegistry.h"
#include "services/CrossPromoInterface.h"

class CrossPromoView : public engine::MonoBehaviour {
    ENGINE_COMPONENT(CrossPromoView)
public:
    static constexpr const char* ObjectName = "CrossPromoObj";
    static constexpr int ACTION_SHOW_FEEDLIST = 7000;
    static constexpr int ACTION_HIDE_FEEDLIST = 7001;

    static inline engine::Ref<CrossPromoView> _instance;
    std::unique_ptr<CrossPromoInterface> _crossPromoImpl;

    // Makes the holder once and lets the scene flow hide it.
    static void Init();
    static void ResetStatics();

    bool IsReady();
    void Show(float x, float y, float width, float height, float rotation, bool feedList,
              const std::string& titleFontColor);
    void Hide(bool feedList);
};
