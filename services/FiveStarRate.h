#pragma once
// A panel that offers coins for a store review. The coins are paid when the player comes back at least
// REWARD_TIME seconds after leaving for the store page; a quicker return is a failed review, and one
// within gapTimeNoDispose is only an interruption that keeps the visit pending.
#include <optional>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "services/RewardModel.h"

namespace engine {
class FieldVisitor;
class Transform;
}  // namespace engine

class FiveStarRate : public engine::MonoBehaviour {
    ENGINE_COMPONENT(FiveStarRate)
public:
    static constexpr int RewardNum = 300;
    static constexpr const char* RATE_KEY = "Is_Reviewed_Store";
    static constexpr const char* RATE_TIME_KEY = "FiveStartRewardTime";
    static constexpr int REWARD_TIME = 5;
    static constexpr double gapTimeNoDispose = 1.5;
    static constexpr const char* NoNetworkText = "网络未连接";
    static constexpr const char* ReviewFailedText = "评论失败，请完成五星好评后领取！";

    // The panel was closed in this run.
    static inline bool HasClose = false;
    static void ResetStatics() { HasClose = false; }

    engine::Ref<engine::Transform> close;
    engine::Ref<engine::Transform> open;
    std::optional<RewardModel> data;
    // The player went to the store page and has not been judged yet.
    bool isopen = false;

    // Asks the native side whether the panel may show (and keeps its answer in data).
    bool IsShowRate();
    void OnFinishRate();
    void OnOpenClick();
    void OnCloseClick();

    // The store's address for this app, opened in the store application.
    static std::string StoreUrl();
    // The stored time text for a local time (seconds since 1970), and back; none for a bad text.
    static std::string FormatLocalTime(int64_t localUnixSeconds);
    static std::optional<int64_t> ParseLocalTime(const std::string& text);

    void OnEnable() override;
    void OnApplicationPause(bool paused) override;
    void Fields(engine::FieldVisitor& f);

private:
    engine::Routine ShowPanel();
    // After the panel has grown: the review button, then the close button after the countdown.
    engine::Routine OfferReview();
    // Seconds since the stored leave time, or none when nothing readable is stored.
    static std::optional<double> SecondsSinceLeave();

    bool closing = false;
};
