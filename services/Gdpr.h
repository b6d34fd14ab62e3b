#pragma once
// The consent page: the scene "GDPR" with four pages, two switches (analytics, advertising), the consent
// texts and a list of privacy-policy links. The static side answers what the player chose. Answers are
// stored inverted: 0 (or nothing stored) means the consent is given, 1 that it was refused.
#include <functional>
#include <string>
#include <vector>

#include "data/tables/GdprInfo.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {
class FieldVisitor;
class Template;
class Transform;
}  // namespace engine

class SwitchButton;

class Gdpr : public engine::MonoBehaviour {
    ENGINE_COMPONENT(Gdpr)
public:
    using StartCallback = std::function<void()>;
    using EventCallback = std::function<void(int type, const std::string& text)>;

    static constexpr const char* SceneName = "GDPR";
    static constexpr const char* ANALYTICS = "ANALYTICS";
    static constexpr const char* ADVERTISING = "ADVERTISING";
    static constexpr const char* USER_CHOOSE = "UserChoose";
    static constexpr const char* IS_EU = "IsEUName";
    static constexpr const char* IS_CHECKED = "IsCheaked";
    static constexpr const char* LineTemplate = "UI/Text";
    static constexpr float LineHeight = 30;
    static constexpr float FirstLineY = -24;

    // The page the next consent scene opens at.
    static inline int pageNum = 1;
    static inline StartCallback StartGame;
    static inline EventCallback GDPR_YK;

    // At launch: marks the player covered and loads the consent scene at its first page.
    static void ShowOnAppLaunch(StartCallback startGame, EventCallback gdprYk);
    // From the game: hides the cross-promotion and goes to the consent scene at the given page.
    static void ChangeToThis(int index, StartCallback startGame, EventCallback gdprYk);
    static bool IsEu();
    static bool IsUserChoose();
    // The consent stored under name is given.
    static bool GetChoose(const std::string& name);
    static bool YKIsOpen();
    // Both consents given.
    static bool ChartBoostHasCD();
    // The engine's device id for a covered player who refused analytics, else the native device id.
    static std::string GetEmailDeviceUID();
    // The consent event (type, text) for the two consents.
    static int EventType(bool analytics, bool advertising);
    static const char* EventText(int type);
    // A new engine run in the same process (tests) starts with the defaults.
    static void ResetStatics();

    engine::Ref<engine::GameObject> bg;
    engine::Ref<engine::GameObject> firstPage;
    engine::Ref<engine::GameObject> secondPage;
    engine::Ref<engine::GameObject> thirdPage;
    engine::Ref<engine::GameObject> fourthPage;
    engine::Ref<SwitchButton> switchbutton1;  // analytics
    engine::Ref<SwitchButton> switchbutton2;  // advertising
    engine::Ref<engine::Transform> GdprContent;
    std::vector<GdprInfo> CommonGdprInfoList;
    std::vector<GdprInfo> AndroidGdprInfoList;

    bool isStartYkOpen = true;
    float CurrentOffsetY = FirstLineY;

    void Fields(engine::FieldVisitor& f);

    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    void Show();
    void GenerateItem(const std::vector<GdprInfo>& list, const std::shared_ptr<engine::Template>& line);
    void OpenThridPage();

    void FirstPageAccept();
    void FirstPageNext();
    void SecondPageAccept();
    void SecondPageNext();
    void ThirdPageAccept();
    void ThirdPageNext();
    void FourthPageAccept();
    void FourthPageNext();

    void SaveChoose(bool postGDPRCallback, bool isAllopen);
    void SaveSetting(bool postCallback, bool isAllopen);
    void PostGDPRCallback();
    void JustStartGame();
    void NewDoYk();
    void DoYK();

private:
    bool AnalyticsOn() const;
    bool AdvertisingOn() const;
    void BindPageButtons();
    static void SetShown(const engine::Ref<engine::GameObject>& go, bool shown);
};
