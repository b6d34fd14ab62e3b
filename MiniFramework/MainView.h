#pragma once
// The screen over a running level: the answer panel of a choice (one SelectItem per answer), the
// choice progress bar, the stamina counter and the right and wrong feedback. The level runner talks to
// it only through the bus; the picked answer goes back to the runner by direct calls.
#include <memory>
#include <string>
#include <vector>

#include "MiniFramework/BaseView.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Text.h"

namespace engine {
class Animator;
class GameObject;
class Template;
}  // namespace engine
namespace Widget {
class NewLevelProgress;
}
class IBaseItem;
class SelectItem;

class MainView : public BaseView {
    ENGINE_COMPONENT(MainView)

public:
    static constexpr const char* kSelectTemplate = "UI/Prefab/MainViewItem/SelectItem";
    static constexpr const char* kCloseTrigger = "close";
    static constexpr float kNotchDrop = 95.0f;
    static constexpr float kVerdictSeconds = 0.5f;
    static constexpr float kClosingSeconds = 1.5f;
    static constexpr const char* kEditorFailText = "GAME OVER！";
    static constexpr const char* kEditorEndText = "完成关卡！";

    engine::Ref<engine::Transform> homeBtn;
    engine::Ref<engine::Transform> actions;
    engine::Ref<engine::Transform> trigger;
    engine::Ref<engine::Animator> ani;
    std::unique_ptr<Widget::NewLevelProgress> lp;
    std::shared_ptr<engine::Template> SelectPrefab;
    std::vector<engine::Ref<SelectItem>> SelectList;
    int SelectGenerateIndex = 0;
    engine::Ref<engine::Transform> StaminaNode;
    engine::Ref<engine::Text> StaminaTxt;
    float time = 0;
    bool isClickSkip = false;
    engine::Ref<SelectItem> CurrentSelect;
    engine::Ref<engine::GameObject> errorOrRight;
    bool isClickDown = false;

    MainView();
    ~MainView() override;

    void Awake() override;
    void Start() override;
    void Init(const ViewArgs& args) override;
    void Close() override;
    void OnDestroy() override;
    void Update() override;

    void ShowAction(std::vector<std::string> acs);
    void OnSelectOK();
    void OnSelectErr();
    void OnResetMark();
    void OnLevelEnd();
    void OnRefreshStamina();
    void AddProgress(bool isAdd);
    void PlayAni() {}
    void OnSelectFinished(SelectItem* item);
    SelectItem* GetCurrentSelect() const { return CurrentSelect.Get(); }
    void Reset();
    void DoHide();
    void GenerateDressItem(const std::string& act);
    void RefreshDressItem(IBaseItem* item, const std::string& act);

    void Fields(engine::FieldVisitor&) {}

private:
    engine::Routine HideSequence();
    void StartHideSequence();
    void Subscribe(bool add);

    engine::RoutineHandle hideRoutine;
};
