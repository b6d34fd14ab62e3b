#pragma once
// One answer cell of the play screen. A tap runs the answer; the third and later answers of a choice are
// locked behind a rewarded video until one video has been watched for that choice, which unlocks them
// for good.
#include <string>

#include "data/IBaseItem.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

class MainView;

class SelectItem : public engine::MonoBehaviour, public IBaseItem {
    ENGINE_COMPONENT(SelectItem)

public:
    static constexpr float kShineTurnSeconds = 3.0f;
    // Answers from this index on are locked behind a video.
    static constexpr int kFirstVipIndex = 2;

    int SelectIndex = 0;
    engine::Ref<engine::Transform> Select;
    engine::Ref<engine::Transform> SelectVip;
    engine::Ref<engine::Transform> ImageIcon;
    engine::Ref<engine::Transform> OkIcon;
    engine::Ref<engine::Transform> FailIcon;
    engine::Ref<engine::Transform> VideoIcon;
    engine::Ref<engine::Transform> EffectNode;
    engine::Ref<engine::Text> NameTxt;
    engine::Ref<MainView> Owner;
    bool IsVipSelect = false;

    // args: the owning MainView*, the answer's index (int), its entry "icon:label" (std::string).
    void SetData(const std::vector<std::any>& args) override;
    // args: the entry (std::string).
    void Refresh(const std::vector<std::any>& args) override;
    void Hide() override;
    void Reset();
    void OnFocus();
    void OnClick(engine::GameObject* obj);
    void OnRun();

    // The picture's sprite name and the label to show, from an entry "icon:label" (see the .cpp).
    struct Entry {
        std::string icon;
        std::string label;
    };
    static Entry ParseEntry(const std::string& entry);

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor&) {}

private:
    void FindChildren();
    void OnRewardClose(bool rewarded);

    engine::Tween shine;
    bool childrenFound = false;
};
