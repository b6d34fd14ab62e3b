/*
 * Runs the consent scene, from the request to open it to the reported answer. The static calls
 * store a page number and two callbacks and load the scene; Start then wires the buttons, and Show
 * fills in the texts, the links and the starting page. The page handlers move the player between
 * pages until an answer is final, which starts the game and sends the consent event. While a page
 * is open the switches hold the answer, and PlayerPrefs holds it once SaveSetting has run, so code
 * that reads the stored consent must come after that call.
 */
#include "services/Gdpr.h"

#include <cmath>

#include "MiniFramework/API.h"
#include "MiniFramework/EventHandle.h"
#include "MiniFramework/MsgHandle.h"
#include "data/Define.h"
#include "data/tables/GDPRTemplate.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/NativePlatform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/FieldVisitor.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "native/ZRNative.h"
#include "services/GdprItem.h"
#include "services/PellwickHelper.h"
#include "services/SwitchButton.h"
#include "services/TopGdprTips.h"

namespace {

// The scene file spells a link record as {"Url": ..., "LineCount": ...}.
struct GdprInfoRecord {
    // GdprInfo itself has no need to know the scene file's keys: this wrapper maps them to its
    // members.
    GdprInfo info;
    void Fields(engine::FieldVisitor& f) {
        f.Field("Url", info.Url);
        f.Field("LineCount", info.LineCount);
    }
};

// Serves both directions. The list is copied into records first, so a writing visitor sees the
// current links; only a reading visitor gets its records moved back over the list.
void LinkListField(engine::FieldVisitor& f, const char* name, std::vector<GdprInfo>& list) {
    std::vector<GdprInfoRecord> records;
    for (const GdprInfo& info : list) records.push_back({info});
    f.Field(name, records);
    if (!f.IsReading()) return;
    list.clear();
    for (GdprInfoRecord& r : records) list.push_back(std::move(r.info));
}

// A missing active scene counts as not being the consent scene, so the page can still be opened
// then.
bool IsConsentSceneActive() {
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    return active && active->Name() == Gdpr::SceneName;
}

}  // namespace

void Gdpr::ShowOnAppLaunch(StartCallback startGame, EventCallback gdprYk) {
    // A request made while the page is already open is dropped, so it cannot replace the callbacks
    // the open page is going to use.
    if (IsConsentSceneActive()) return;
    engine::PlayerPrefs::SetInt(IS_EU, 1);
    engine::PlayerPrefs::Save();
    // The page and callbacks must be in place before the load, because the new scene's Start reads
    // pageNum and its handlers use GDPR_YK.
    pageNum = 1;
    StartGame = std::move(startGame);
    GDPR_YK = std::move(gdprYk);
    engine::SceneManager::LoadScene(SceneName);
}

void Gdpr::ChangeToThis(int index, StartCallback startGame, EventCallback gdprYk) {
    if (IsConsentSceneActive()) return;
    // Show turns on pages 1 to 4; another index would leave the background without a page.
    pageNum = index;
    StartGame = std::move(startGame);
    GDPR_YK = std::move(gdprYk);
    MiniFramework::API::HideNewCrossHop();
    MiniFramework::API::LoadGDPR();
}

bool Gdpr::IsEu() {
    return engine::PlayerPrefs::GetInt(IS_EU, 0) == 1;
}
bool Gdpr::IsUserChoose() {
    return engine::PlayerPrefs::GetInt(USER_CHOOSE, 0) == 1;
}
bool Gdpr::GetChoose(const std::string& name) {
    // A name that was never stored reads as 0 and so counts as given. Code that must tell a real
    // answer from this default has to ask IsUserChoose as well.
    return engine::PlayerPrefs::GetInt(name, 0) == 0;
}
bool Gdpr::YKIsOpen() {
    return GetChoose(ANALYTICS);
}
bool Gdpr::ChartBoostHasCD() {
    return GetChoose(ANALYTICS) && GetChoose(ADVERTISING);
}

std::string Gdpr::GetEmailDeviceUID() {
    if (IsEu() && !YKIsOpen()) return engine::NativePlatform::Device().DeviceUniqueIdentifier();
    return ARDEO::ZRNative::Instance().GetDeviceUID();
}

int Gdpr::EventType(bool analytics, bool advertising) {
    // The two consents form a bit pair: analytics alone gives 1, advertising alone 2, both 3 and
    // neither 0. EventText relies on these values.
    return (analytics ? 1 : 0) | (advertising ? 2 : 0);
}

const char* Gdpr::EventText(int type) {
    switch (type) {
        case 3:
            return "GDPR Accept ALL";
        case 2:
            return "GDPR Accept Advertising";
        case 1:
            return "GDPR Accept Analytics";
        // EventType cannot produce 4; OnApplicationPause passes it directly. The 0 for two
        // refusals falls to the default text.
        case 4:
            return "GDPR Close Game";
        default:
            return "GDPR Not Accept";
    }
}

void Gdpr::ResetStatics() {
    pageNum = 1;
    StartGame = nullptr;
    GDPR_YK = nullptr;
}

void Gdpr::Fields(engine::FieldVisitor& f) {
    f.Field("bg", bg);
    f.Field("firstPage", firstPage);
    f.Field("secondPage", secondPage);
    f.Field("thirdPage", thirdPage);
    f.Field("fourthPage", fourthPage);
    f.Field("switchbutton1", switchbutton1);
    f.Field("switchbutton2", switchbutton2);
    f.Field("GdprContent", GdprContent);
    LinkListField(f, "CommonGdprInfoList", CommonGdprInfoList);
    LinkListField(f, "AndroidGdprInfoList", AndroidGdprInfoList);
}

void Gdpr::Start() {
    // The reminder is closed first, since the page it points to is now open.
    TopGdprTips::Close();
    BindPageButtons();
    Show();
    // Remembers the stored analytics consent before a button can change it. NewDoYk compares the
    // new answer with this value to choose the order of its steps.
    isStartYkOpen = YKIsOpen();
    MiniFramework::MsgHandle::Instance().Dispatcher(Define::Msg::HOME_CROSS, 2, false);
}

void Gdpr::OnDestroy() {
    // Counterpart of the message in Start, with the last argument turned from false to true. Both
    // must stay paired.
    MiniFramework::MsgHandle::Instance().Dispatcher(Define::Msg::HOME_CROSS, 2, true);
    // The callbacks and the page number are static and would outlive this scene, so they go back
    // to their defaults here.
    StartGame = nullptr;
    GDPR_YK = nullptr;
    pageNum = 1;
}

void Gdpr::OnApplicationPause(bool paused) {
    // Sent on each pause, not on resume, and only while a callback is set.
    if (paused && GDPR_YK) GDPR_YK(4, EventText(4));
}

void Gdpr::BindPageButtons() {
    // Each page carries its buttons as "Accept" and "Next".
    struct Binding {
        engine::GameObject* page;
        void (Gdpr::*accept)();
        void (Gdpr::*next)();
    };
    // Member pointers let one loop wire all four pages. A page or button that is not found is
    // logged and skipped, so the others still work.
    const Binding bindings[] = {
        {firstPage.Get(), &Gdpr::FirstPageAccept, &Gdpr::FirstPageNext},
        {secondPage.Get(), &Gdpr::SecondPageAccept, &Gdpr::SecondPageNext},
        {thirdPage.Get(), &Gdpr::ThirdPageAccept, &Gdpr::ThirdPageNext},
        {fourthPage.Get(), &Gdpr::FourthPageAccept, &Gdpr::FourthPageNext},
    };
    engine::Ref<Gdpr> self(this);
    for (const Binding& b : bindings) {
        if (!b.page) {
            engine::Debug::LogError("Gdpr: a consent page is missing from the scene");
            continue;
        }
        for (const auto& entry : {std::pair{"Accept", b.accept}, std::pair{"Next", b.next}}) {
            // Named copies rather than a structured binding: clang before 16 cannot capture one.
            const char* name = entry.first;
            auto handler = entry.second;
            engine::Transform* button = b.page->transform()->Find(name);
            if (!button) {
                engine::Debug::LogError(std::string("Gdpr: no button ") + name + " on page " + b.page->name);
                continue;
            }
            // The handler tests self at the time of the tap, because the button's registration may
            // outlast this component.
            EventHandle::RegistEvent<EventHandle::Click>(button, [self, handler](engine::GameObject*) {
                if (self) (self.Get()->*handler)();
            });
        }
    }
}

void Gdpr::Show() {
    ARDEO::ZRNative::Instance().HideBanner();
    // A text object's own name is its key: names starting with @ are looked up in GDPRTemplate,
    // and other names keep the text set in the scene.
    for (engine::Text* text : gameObject()->GetComponentsInChildren<engine::Text>(true)) {
        const std::string& key = text->gameObject()->name;
        if (key.empty() || key[0] != '@') continue;
        if (const GDPRTemplate* row = GDPRTemplate::Tem(key))
            text->SetText(row->text);
        else
            engine::Debug::LogWarning("Gdpr: no consent text " + key);
    }

    // The content must be as tall as both lists together. With 10 lines in total the height is
    // |-24 - 30 * 10| = 324; the width stays as it is.
    if (GdprContent) {
        int lines = 0;
        for (const auto* list : {&CommonGdprInfoList, &AndroidGdprInfoList})
            for (const GdprInfo& info : *list) lines += info.LineCount;
        if (auto* content = dynamic_cast<engine::RectTransform*>(GdprContent.Get())) {
            float height = std::fabs(FirstLineY - LineHeight * static_cast<float>(lines));
            content->SetSizeDelta({content->SizeDelta().x, height});
        }
        // Set once for both lists: GenerateItem goes on from where the previous call stopped, so
        // the Android links follow below the common ones.
        CurrentOffsetY = FirstLineY;
        auto line = engine::Resources::Load<engine::Template>(LineTemplate);
        GenerateItem(CommonGdprInfoList, line);
        GenerateItem(AndroidGdprInfoList, line);
    } else {
        engine::Debug::LogError("Gdpr: the link list has no content object");
    }

    SetShown(bg, true);
    // This turns on the chosen page and hides none, so the other pages must be inactive in the
    // scene.
    switch (pageNum) {
        case 1:
            SetShown(firstPage, true);
            break;
        case 2:
            SetShown(secondPage, true);
            break;
        case 3:
            OpenThridPage();
            break;
        case 4:
            SetShown(fourthPage, true);
            break;
        default:
            break;
    }
}

// Places one copy of the line template for each link and moves CurrentOffsetY down past it. From
// -24, a link of two lines puts the next one at -84, and a link of one line after that the next at
// -114. A copy that could not be made takes no space.
void Gdpr::GenerateItem(const std::vector<GdprInfo>& list, const std::shared_ptr<engine::Template>& line) {
    if (!line || !GdprContent) return;
    for (const GdprInfo& info : list) {
        engine::GameObject* go = engine::Instantiate(line, GdprContent.Get());
        if (!go) continue;
        engine::Transform* t = go->transform();
        t->SetLocalScale(engine::Vector3::One());
        // Only the vertical position is set; the template's own x is kept.
        if (auto* rect = dynamic_cast<engine::RectTransform*>(t))
            rect->SetAnchoredPosition({rect->AnchoredPosition().x, CurrentOffsetY});
        else
            t->SetLocalPosition({t->LocalPosition().x, CurrentOffsetY, t->LocalPosition().z});
        if (GdprItem* item = go->GetComponent<GdprItem>())
            item->SetUrl(info.Url);
        else
            engine::Debug::LogError("Gdpr: the link line template has no GdprItem");
        CurrentOffsetY -= LineHeight * static_cast<float>(info.LineCount);
    }
}

// The switches are set from the stored answers each time the page opens, so a choice made on the
// page must be saved before leaving it, or it is lost on return.
void Gdpr::OpenThridPage() {
    SetShown(thirdPage, true);
    if (switchbutton1) switchbutton1->SetIson(GetChoose(ANALYTICS));
    if (switchbutton2) switchbutton2->SetIson(GetChoose(ADVERTISING));
}

void Gdpr::FirstPageAccept() {
    // Saving comes first: it turns both switches on, and NewDoYk reads the event type from them.
    SaveChoose(true, true);
    JustStartGame();
    NewDoYk();
}

void Gdpr::FirstPageNext() {
    SetShown(firstPage, false);
    SetShown(secondPage, true);
}

void Gdpr::SecondPageAccept() {
    FirstPageAccept();
}

void Gdpr::SecondPageNext() {
    SetShown(secondPage, false);
    OpenThridPage();
}

void Gdpr::ThirdPageAccept() {
    // Only two consents end the dialogue here. With either one refused, the answer is stored
    // without telling the native side, and page 4 asks the player to confirm; FourthPageNext then
    // passes it on.
    if (AnalyticsOn() && AdvertisingOn()) {
        SaveChoose(true, false);
        JustStartGame();
        NewDoYk();
        return;
    }
    SaveChoose(false, false);
    SetShown(thirdPage, false);
    SetShown(fourthPage, true);
}

void Gdpr::ThirdPageNext() {
    // Stored before going back, so that SecondPageNext shows the same switch positions again.
    SaveChoose(false, false);
    SetShown(secondPage, true);
    SetShown(thirdPage, false);
}

void Gdpr::FourthPageAccept() {
    // The refusal is not final yet: the player returns to the switches, which show what
    // ThirdPageAccept stored.
    OpenThridPage();
    SetShown(fourthPage, false);
}

void Gdpr::FourthPageNext() {
    // A player who comes from page 3 has the answer stored already, so only the native side still
    // has to hear of it.
    PostGDPRCallback();
    JustStartGame();
    NewDoYk();
}

void Gdpr::SaveChoose(bool postGDPRCallback, bool isAllopen) {
    SaveSetting(postGDPRCallback, isAllopen);
}

void Gdpr::SaveSetting(bool postCallback, bool isAllopen) {
    // The switches are moved before they are read below, so accepting all writes 0 under both
    // names. Without isAllopen, analytics on and advertising off are stored as 0 and 1.
    if (isAllopen) {
        if (switchbutton1) switchbutton1->SetIson(true);
        if (switchbutton2) switchbutton2->SetIson(true);
    }
    // Stored inverted: 0 is the consent given.
    engine::PlayerPrefs::SetInt(ANALYTICS, AnalyticsOn() ? 0 : 1);
    engine::PlayerPrefs::SetInt(ADVERTISING, AdvertisingOn() ? 0 : 1);
    engine::PlayerPrefs::Save();
    if (postCallback) PostGDPRCallback();
}

void Gdpr::PostGDPRCallback() {
    // Reads the stored value and not the switch, so SaveSetting calls this after writing. The
    // native side gets the advertising consent alone.
    ARDEO::ZRNative::Instance().SetGDPRAdsConsent(GetChoose(ADVERTISING));
}

void Gdpr::JustStartGame() {
    if (StartGame) engine::Debug::LogError("错误！！！！！！！！！");
    MiniFramework::API::StartGame();
    // Together with both consents, this flag keeps GdprInit from opening the page again at the
    // next boot.
    engine::PlayerPrefs::SetInt(USER_CHOOSE, 1);
    engine::PlayerPrefs::Save();
}

void Gdpr::NewDoYk() {
    const bool analytics = AnalyticsOn();
    // When analytics was off at the start or is on now, the flag is set before the event, so an
    // answer that turns tracking on is reported with tracking already on.
    if (!isStartYkOpen || analytics) {
        PellwickHelper::isGdprYKOpen = analytics;
        DoYK();
    } else {
        // The refusal itself still goes out while tracking is on.
        DoYK();
        PellwickHelper::isGdprYKOpen = false;
    }
}

void Gdpr::DoYK() {
    if (!GDPR_YK) return;
    // The type comes from the switches as they stand now, so both consents give 3 with its
    // matching text. Without a callback nothing is sent.
    const int type = EventType(AnalyticsOn(), AdvertisingOn());
    GDPR_YK(type, EventText(type));
}

bool Gdpr::AnalyticsOn() const {
    // Without its switch the stored answer stands in, so saving writes back the same value.
    if (!switchbutton1) return GetChoose(ANALYTICS);
    return switchbutton1->Ison;
}

bool Gdpr::AdvertisingOn() const {
    if (!switchbutton2) return GetChoose(ADVERTISING);
    return switchbutton2->Ison;
}

void Gdpr::SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    // Tolerates an object that the scene does not supply, so page changes need no checks of their
    // own.
    if (go) go->SetActive(shown);
}
